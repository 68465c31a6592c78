; Running copies of Zorvik, ended before the installer replaces or the uninstaller removes its
; files. Zorvik lives in the tray, so a copy (or several) is almost always running; Windows will
; not let a running program's file be replaced or deleted, and a half-replaced installation is
; worse than none.
;
; A copy is found by its main window's class, WINDOW_CLASS (package.sh passes the name the program
; registers): a page the program shows can change the window's title, never its class. Each copy
; is asked to close as its close button does (WM_CLOSE to the main window), so it ends by its own
; way out with exit code 0; it is never killed. The wait for the processes to end is bounded
; (CLOSE_WAIT_MS). After that the program file itself must be free: something else may hold it
; (a copy whose window was not found, a virus scanner), and nothing is changed while it is.
;
; Interactive: the user is asked before copies are closed, and told when one did not end or the
; file is still held (Retry/Cancel). Silent (/S): copies are closed without asking; if that does not
; free the file, the installer ends with exit code 2 and has changed nothing. A user's Cancel ends
; it with 1 (NSIS's own code for a cancelled setup).
!ifndef WINDOW_CLASS
  !error "define WINDOW_CLASS, the class name of the program's main window"
!endif
!ifndef CLOSE_WAIT_MS
  !define CLOSE_WAIT_MS 20000
!endif

!define /ifndef WM_CLOSE 0x0010
!define /ifndef SYNCHRONIZE 0x00100000
!define /ifndef WAIT_OBJECT_0 0

; Installer and uninstaller each get their own copy of the function (the uninstaller's names
; start with "un.").
!macro ZORVIK_RUNNING_COPIES UN
; Ends every running copy and makes sure the program file $INSTDIR\zorvik.exe can be replaced.
; Returns only when it can; otherwise quits (exit code 1 after a Cancel, 2 when silent).
; $(RunningAsk), $(RunningStays) and $(ProgramFileBusy) are the messages, in the setup's language.
Function ${UN}EndRunningCopies
  Push $0
  Push $1
  Push $2
  Push $3
  Push $4
  Push $5

  again:
  FindWindow $0 "${WINDOW_CLASS}" "" 0 0
  StrCmp $0 0 copiesGone
  IfSilent closeAll
  MessageBox MB_OKCANCEL|MB_ICONEXCLAMATION "$(RunningAsk)" IDOK closeAll
  SetErrorLevel 1
  Quit

  closeAll:
  ; Every main window of the class, each top-level window after the previous one. A handle to
  ; each copy's process is kept (on the stack, $5 of them) to wait for its end: a closed window
  ; is not yet an ended process, and only an ended process lets go of its file.
  StrCpy $5 0
  StrCpy $1 0
  nextWindow:
    FindWindow $1 "${WINDOW_CLASS}" "" 0 $1
    StrCmp $1 0 waitForAll
    System::Call "user32::GetWindowThreadProcessId(p r1, *i .r2)"
    System::Call "kernel32::OpenProcess(i ${SYNCHRONIZE}, i 0, i r2) p .r3"
    StrCmp $3 0 +3
      Push $3
      IntOp $5 $5 + 1
    System::Call "user32::PostMessage(p r1, i ${WM_CLOSE}, p 0, p 0)"
    Goto nextWindow

  waitForAll:
  ; One deadline for all copies: the whole wait is bounded by CLOSE_WAIT_MS.
  System::Call "kernel32::GetTickCount() i .r2"
  IntOp $2 $2 + ${CLOSE_WAIT_MS}
  StrCpy $4 0
  nextProcess:
    IntCmp $5 0 waited waited
    Pop $3
    IntOp $5 $5 - 1
    System::Call "kernel32::GetTickCount() i .r0"
    IntOp $0 $2 - $0
    IntCmp $0 0 0 0 +2
      StrCpy $0 0
    System::Call "kernel32::WaitForSingleObject(p r3, i r0) i .r0"
    IntCmp $0 ${WAIT_OBJECT_0} +2
      StrCpy $4 1
    System::Call "kernel32::CloseHandle(p r3)"
    Goto nextProcess

  waited:
  FindWindow $0 "${WINDOW_CLASS}" "" 0 0
  StrCmp $0 0 0 +2
  StrCmp $4 0 copiesGone
  IfSilent failSilently
  MessageBox MB_RETRYCANCEL|MB_ICONSTOP "$(RunningStays)" IDRETRY closeAll
  SetErrorLevel 1
  Quit

  copiesGone:
  ; Opening the file for writing is refused while any process runs it or holds it open without
  ; sharing; it is not changed by the test.
  IfFileExists "$INSTDIR\zorvik.exe" 0 done
  ClearErrors
  FileOpen $0 "$INSTDIR\zorvik.exe" a
  IfErrors fileBusy
  FileClose $0
  Goto done

  fileBusy:
  IfSilent failSilently
  MessageBox MB_RETRYCANCEL|MB_ICONSTOP "$(ProgramFileBusy)" IDRETRY again
  SetErrorLevel 1
  Quit

  failSilently:
  DetailPrint "$(ProgramFileBusy)"
  SetErrorLevel 2
  Quit

  done:
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
!macroend
