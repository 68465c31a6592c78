; The Windows installer of Zorvik (NSIS 3, built by scripts/package.sh with makensis).
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.0.0.0 -DEXE=path\zorvik.exe -DHOME_SITE=m.example.org
;            -DOUTFILE=setup.exe zorvik.nsi
; It places the program under Program Files with its uninstaller, a Start-menu shortcut and, if
; chosen (off by default), a shortcut in the Startup folder, and registers the program in the
; system's list of installed programs (the uninstall key below), from where Windows runs the
; uninstaller. The uninstaller removes exactly what was added, the key too. Installing again over
; an installed copy goes to the folder the key names and overwrites the same files, shortcut and
; key. Silent: /S installs the program and the Start-menu shortcut only. The program itself reads
; and writes no registry value; only this installer does.
Unicode true
!include "MUI2.nsh"

!ifndef VERSION | EXE | OUTFILE | HOME_SITE
  !error "define VERSION, EXE, OUTFILE and HOME_SITE"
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
!define MUI_FINISHPAGE_RUN "$INSTDIR\zorvik.exe"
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
  SetOutPath "$INSTDIR"
  File "/oname=zorvik.exe" "${EXE}"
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
  Delete "$SMSTARTUP\Zorvik.lnk"
  Delete "$SMPROGRAMS\Zorvik.lnk"
  Delete "$INSTDIR\zorvik.exe"
  Delete "$INSTDIR\uninstall.exe"
  ; Only if empty: whatever else someone put there stays.
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
