; The Windows installer of Zorvik (NSIS 3, built by scripts/package.sh with makensis).
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.0.0.0 -DEXE=path\zorvik.exe -DHOME_SITE=m.example.org
;            -DWINDOW_CLASS=ZorvikMainWindow -DOUTFILE=setup.exe zorvik.nsi
; It places the program under Program Files with its uninstaller, a Start-menu shortcut and, if
; chosen (off by default), a shortcut in the Startup folder, and registers the program in the
; system's list of installed programs (the uninstall key below), from where Windows runs the
; uninstaller. The uninstaller removes exactly what was added, the key too. Installing again over
; an installed copy goes to the folder the key names and overwrites the same files, shortcut and
; key; a Startup shortcut of an earlier install goes unless chosen again. Silent: /S installs the
; program and the Start-menu shortcut only. The program itself reads and writes no registry value;
; only this installer does.
; Before a file is replaced or removed, running copies of the program are closed
; (running_copies.nsh); the finish page starts the program as the user, not as this elevated
; process (start_as_user.nsh). A file that cannot be replaced or removed ends the setup with a
; message, or silently with a non-zero exit code, never with a mixed installation.
Unicode true
!include "MUI2.nsh"

!ifndef VERSION | EXE | OUTFILE | HOME_SITE | WINDOW_CLASS
  !error "define VERSION, EXE, OUTFILE, HOME_SITE and WINDOW_CLASS"
!endif
!include "FileFunc.nsh"

!define PUBLISHER "Tamblo网"
; A 32-bit installer: on 64-bit Windows this lands in the 32-bit view (WOW6432Node), which the
; list of installed programs reads as well.
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zorvik"

Name "Zorvik"
OutFile "${OUTFILE}"
; The program is 32-bit: on 64-bit Windows this is "Program Files (x86)".
InstallDir "$PROGRAMFILES\Zorvik"
; An installed copy is upgraded where it is.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
; A file that cannot be written stops the setup (Retry/Cancel; silently: aborted, non-zero), as
; an ignored one would leave the old program beside the new uninstaller and entry.
AllowSkipFiles off
ShowInstDetails show
ShowUninstDetails show
BrandingText "Zorvik ${VERSION}"

VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=0 "ProductName" "Zorvik"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "Zorvik Setup"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Zorvik developers"

!define MUI_ICON "${NSISDIR}\Contrib\Graphics\Icons\modern-install.ico"
!define MUI_UNICON "${NSISDIR}\Contrib\Graphics\Icons\modern-uninstall.ico"
!define MUI_COMPONENTSPAGE_NODESC
; "Run Zorvik": through the shell, as the user (start_as_user.nsh).
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartProgramAsUser
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The first language is the default; Windows in English gets the English pages.
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "English"

LangString ProgramSection ${LANG_SIMPCHINESE} "Zorvik 程序和开始菜单快捷方式"
LangString ProgramSection ${LANG_ENGLISH} "Zorvik and its Start-menu shortcut"
LangString StartupSection ${LANG_SIMPCHINESE} "开机时启动 Zorvik"
LangString StartupSection ${LANG_ENGLISH} "Start Zorvik with Windows"
LangString RunningAsk ${LANG_SIMPCHINESE} "Zorvik 正在运行。$\r$\n$\r$\n点“确定”关闭它并继续，点“取消”不做任何更改并退出。"
LangString RunningAsk ${LANG_ENGLISH} "Zorvik is running.$\r$\n$\r$\nClick OK to close it and continue, or Cancel to stop without changing anything."
LangString RunningStays ${LANG_SIMPCHINESE} "Zorvik 没有退出。请用托盘图标菜单中的“退出”关闭它，然后点“重试”；点“取消”不做任何更改并退出。"
LangString RunningStays ${LANG_ENGLISH} "Zorvik did not close. Close it with “退出” in its tray icon's menu, then click Retry; or click Cancel to stop without changing anything."
LangString ProgramFileBusy ${LANG_SIMPCHINESE} "$INSTDIR\zorvik.exe 正被另一个程序使用，无法替换或删除。请关闭该程序后点“重试”；点“取消”不做任何更改并退出。"
LangString ProgramFileBusy ${LANG_ENGLISH} "$INSTDIR\zorvik.exe is in use by another program and cannot be replaced or removed. Close that program, then click Retry; or click Cancel to stop without changing anything."

!include "running_copies.nsh"
!include "start_as_user.nsh"
!insertmacro ZORVIK_RUNNING_COPIES ""
!insertmacro ZORVIK_RUNNING_COPIES "un."

Function .onInit
  ; $PROGRAMFILES is read from the registry as it is stored. Where ProgramFilesDir is kept as an
  ; unexpanded "%SystemDrive%\..." (Wine's 64-bit prefixes do so for 32-bit programs), expand it,
  ; or the files would go to a folder literally named "%SystemDrive%".
  ExpandEnvStrings $INSTDIR $INSTDIR
FunctionEnd

Section "!$(ProgramSection)" SectionProgram
  SectionIn RO
  ; Shortcuts for every user, as the program folder is shared by all.
  SetShellVarContext all
  ; Nothing is changed before every copy has ended and the program file is free.
  Call EndRunningCopies
  ; The highest folder of $INSTDIR that does not exist yet ($1, or none): made by this install, so
  ; the uninstaller may remove it again when it is left empty.
  StrCpy $0 "$INSTDIR"
  StrCpy $1 ""
  findMade:
    IfFileExists "$0\*.*" foundMade
    StrCpy $1 "$0"
    ${GetParent} "$0" $0
    StrCmp $0 "" foundMade findMade
  foundMade:
  SetOutPath "$INSTDIR"
  File "/oname=zorvik.exe" "${EXE}"
  ; The Startup shortcut is there only when chosen this time (the next section adds it back).
  Delete "$SMSTARTUP\Zorvik.lnk"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Zorvik.lnk" "$INSTDIR\zorvik.exe"

  ; The entry of the list of installed programs ("Apps & features").
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Zorvik"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zorvik.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "http://${HOME_SITE}/"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "HelpLink" "http://${HOME_SITE}/"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; Only a folder above the program's own: an upgrade (nothing made) keeps what the first
  ; install recorded.
  StrCmp $1 "" madeRecorded
  StrCmp $1 "$INSTDIR" madeRecorded
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallerMadeFolder" "$1"
  madeRecorded:
  ; In KB, of the two files placed in the folder.
  ${GetSize} "$INSTDIR" "/M=zorvik.exe /S=0K /G=0" $0 $1 $2
  ${GetSize} "$INSTDIR" "/M=uninstall.exe /S=0K /G=0" $1 $2 $3
  IntOp $0 $0 + $1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section /o "$(StartupSection)" SectionStartup
  SetShellVarContext all
  CreateShortcut "$SMSTARTUP\Zorvik.lnk" "$INSTDIR\zorvik.exe"
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Call un.EndRunningCopies
  ; The program first: if it cannot go, nothing else does.
  ClearErrors
  Delete "$INSTDIR\zorvik.exe"
  IfErrors 0 programRemoved
    DetailPrint "$(ProgramFileBusy)"
    IfSilent +2
      MessageBox MB_OK|MB_ICONSTOP "$(ProgramFileBusy)"
    SetErrorLevel 2
    Quit
  programRemoved:
  Delete "$SMSTARTUP\Zorvik.lnk"
  Delete "$SMPROGRAMS\Zorvik.lnk"
  Delete "$INSTDIR\uninstall.exe"
  ; Only if empty: whatever else someone put there stays.
  RMDir "$INSTDIR"
  ; The folders above it that the first install made, up to the highest, each only if empty.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallerMadeFolder"
  StrCmp $0 "" madeRemoved
  StrLen $2 $0
  StrCpy $1 "$INSTDIR"
  removeMade:
    ${un.GetParent} "$1" $1
    StrCpy $3 "$1" $2
    StrCmp $3 $0 0 madeRemoved
    RMDir "$1"
    StrCmp $1 $0 madeRemoved removeMade
  madeRemoved:
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
