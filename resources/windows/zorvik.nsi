; The Windows installer of Zorvik (NSIS 3, built by scripts/package.sh with makensis).
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.0.0.0 -DEXE=path\zorvik.exe -DOUTFILE=setup.exe zorvik.nsi
; It only places files and shortcuts: the program under Program Files with its uninstaller, a
; Start-menu shortcut and, if chosen (off by default), a shortcut in the Startup folder. It writes
; no registry value, so the uninstaller is found in the installation folder; it removes exactly
; what was added. Silent: /S installs the program and the Start-menu shortcut only.
Unicode true
!include "MUI2.nsh"

!ifndef VERSION | EXE | OUTFILE
  !error "define VERSION, EXE and OUTFILE"
!endif

Name "Zorvik"
OutFile "${OUTFILE}"
; The program is 32-bit: on 64-bit Windows this is "Program Files (x86)".
InstallDir "$PROGRAMFILES\Zorvik"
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
VIAddVersionKey /LANG=0 "CompanyName" "Tamblo网"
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
SectionEnd
