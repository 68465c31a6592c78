; Starts the installed program as the signed-in user, never as the elevated setup.
; Zorvik shows a web page that anyone on the network path can rewrite; started from the setup it
; would inherit the setup's administrator token and keep it for as long as it sits in the tray.
; So the finish page's "run Zorvik" hands the program to explorer.exe, as a double click in
; Explorer would open it: explorer.exe passes a file it is given to the running desktop shell,
; which runs with the user's own token, and ends. The program is never started by this process.
; (Asking the desktop's Shell.Application for ShellExecute through the System plugin's COM calls
; was tried as well: under Wine it brought the 32-bit setup down, so it is not used.)

; The finish page's "run Zorvik".
Function StartProgramAsUser
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\zorvik.exe"'
FunctionEnd
