; Starts the installed program as the signed-in user, never as the elevated installer.
; Zorvik shows a web page that anyone on the network path can rewrite; run from the installer it
; would inherit the installer's administrator token and keep it for as long as it sits in the tray.
; So the finish page's "run Zorvik" asks the desktop shell (Explorer, which runs with the user's
; own token) to open the program, as a double click on it would: the desktop's shell view gives
; its Shell.Application object (IShellDispatch2), whose ShellExecute runs in Explorer's process.
; Only stock NSIS: the System plugin's COM calls, by vtable index (32-bit installer).
; If the desktop shell is not there to ask, the program is handed to explorer.exe instead, which
; passes it to the running shell; it is never started from this process.

!define /ifndef CLSID_ShellWindows "{9BA05972-F6A8-11CF-A442-00A0C90A8F39}"
!define /ifndef IID_IShellWindows "{85CB6900-4D95-11CF-960C-0080C7F4EE85}"
!define /ifndef IID_IServiceProvider "{6D5140C1-7436-11CE-8034-00AA006009FA}"
!define /ifndef SID_STopLevelBrowser "{4C96BE40-915C-11CF-99D3-00AA004AE837}"
!define /ifndef IID_IShellBrowser "{000214E2-0000-0000-C000-000000000046}"
!define /ifndef IID_IDispatch "{00020400-0000-0000-C000-000000000046}"
!define /ifndef IID_IShellDispatch2 "{A4C6892C-3BA9-11D2-9DEA-00C04FB16162}"

; Opens $0 (a full path) through the desktop shell. $0 on return: "ok" or "failed".
Function StartThroughShell
  Push $1
  Push $2
  Push $3
  Push $4
  Push $5
  Push $6
  Push $7
  Push $8
  Push $9
  Push $R0
  Push $R1
  Push $R2
  Push $R3
  StrCpy $R0 $0
  StrCpy $0 "failed"
  StrCpy $1 0
  StrCpy $5 0
  StrCpy $6 0
  StrCpy $7 0
  StrCpy $8 0
  StrCpy $9 0
  StrCpy $R1 0
  StrCpy $R2 0
  System::Call "ole32::CoInitialize(p 0) i .R3"
  ; CLSCTX_ALL: the shell windows object lives in Explorer's process.
  System::Call "ole32::CoCreateInstance(g '${CLSID_ShellWindows}', p 0, i 0x17, g '${IID_IShellWindows}', *p .r1) i .r2"
  IntCmp $2 0 0 release release
  ; FindWindowSW(location = CSIDL_DESKTOP as a VT_I4 variant, root = empty, SWC_DESKTOP,
  ; &hwnd, SWFO_NEEDDISPATCH, &dispatch): the desktop's browser.
  System::Call "*(i 3, i 0, i 0, i 0) p .r2"
  System::Call "*(i 0, i 0, i 0, i 0) p .r3"
  System::Call "$1->15(p r2, p r3, i 8, *i .r4, i 1, *p .r5) i .r4"
  System::Free $2
  System::Free $3
  IntCmp $4 0 0 release release
  StrCmp $5 0 release
  System::Call "$5->0(g '${IID_IServiceProvider}', *p .r6) i .r4"
  IntCmp $4 0 0 release release
  ; QueryService(SID_STopLevelBrowser, IID_IShellBrowser), then its QueryActiveShellView.
  System::Call "$6->3(g '${SID_STopLevelBrowser}', g '${IID_IShellBrowser}', *p .r7) i .r4"
  IntCmp $4 0 0 release release
  System::Call "$7->15(*p .r8) i .r4"
  IntCmp $4 0 0 release release
  ; The view's background object (SVGIO_BACKGROUND) as IDispatch: IShellFolderViewDual, whose
  ; Application is the shell's IShellDispatch.
  System::Call "$8->15(i 0, g '${IID_IDispatch}', *p .r9) i .r4"
  IntCmp $4 0 0 release release
  System::Call "$9->7(*p .R1) i .r4"
  IntCmp $4 0 0 release release
  System::Call "$R1->0(g '${IID_IShellDispatch2}', *p .R2) i .r4"
  IntCmp $4 0 0 release release
  ; ShellExecute(file, args, dir, verb, show): the four VARIANTs go by value, 16 bytes each;
  ; empty ones for the arguments, folder and verb (the default verb), VT_I4 SW_SHOWNORMAL.
  System::Call "oleaut32::SysAllocString(w R0) p .r2"
  System::Call "$R2->31(p r2, i 0, i 0, i 0, i 0, i 0, i 0, i 0, i 0, i 0, i 0, i 0, i 0, i 3, i 0, i 1, i 0) i .r4"
  System::Call "oleaut32::SysFreeString(p r2)"
  IntCmp $4 0 0 release release
  StrCpy $0 "ok"

  release:
  StrCmp $R2 0 +2
    System::Call "$R2->2()"
  StrCmp $R1 0 +2
    System::Call "$R1->2()"
  StrCmp $9 0 +2
    System::Call "$9->2()"
  StrCmp $8 0 +2
    System::Call "$8->2()"
  StrCmp $7 0 +2
    System::Call "$7->2()"
  StrCmp $6 0 +2
    System::Call "$6->2()"
  StrCmp $5 0 +2
    System::Call "$5->2()"
  StrCmp $1 0 +2
    System::Call "$1->2()"
  ; Only a successful CoInitialize (S_OK, S_FALSE) is paired with CoUninitialize.
  IntCmp $R3 0 0 +2
    System::Call "ole32::CoUninitialize()"
  Pop $R3
  Pop $R2
  Pop $R1
  Pop $R0
  Pop $9
  Pop $8
  Pop $7
  Pop $6
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
FunctionEnd

; The finish page's "run Zorvik".
Function StartProgramAsUser
  Push $0
  StrCpy $0 "$INSTDIR\zorvik.exe"
  Call StartThroughShell
  StrCmp $0 "ok" started
  ; explorer.exe hands a file it is given to the running shell and ends.
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\zorvik.exe"'
  started:
  Pop $0
FunctionEnd
