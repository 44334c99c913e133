; The VELKORA installer: the game in Program Files, a Start-menu entry under its icon and
; an uninstaller that Windows' "Apps" list knows. The player's best score, replays and
; settings live in %APPDATA%\velkora, which the game makes; the uninstaller leaves them.
; Built by packaging/windows/pack.sh, which passes VERSION, SOURCE (the folder to install),
; ICON, UNINSTALL_LIST (the uninstaller's Delete and RMDir lines for exactly what SOURCE
; holds) and OUTFILE.
Unicode true
; A 64-bit stub: the game is 64-bit, and a 32-bit installer would land in the 32-bit
; Program Files.
Target amd64-unicode
!include "MUI2.nsh"
!include "x64.nsh"

!define APPKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\VELKORA"

Name "VELKORA"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\VELKORA"
InstallDirRegKey HKLM "Software\VELKORA" "InstallDir"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "VELKORA"
VIAddVersionKey "FileDescription" "VELKORA installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "The VELKORA developers"
VIAddVersionKey "LegalCopyright" "The VELKORA developers"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_LICENSE "${SOURCE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; No "Run VELKORA" box: the installer runs as an administrator, and a game it started would
; too, with the administrator's %APPDATA% and no drag and drop from Explorer. Windows offers
; no sure way to start it as the player instead, so the player starts it from the Start menu.
!define MUI_FINISHPAGE_TEXT "VELKORA is installed on your computer.$\r$\n$\r$\nStart it from the Start menu.$\r$\n$\r$\nClick Finish to close Setup."
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "VELKORA"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "${SOURCE}\velkora.exe"
  File "${SOURCE}\LICENSE.txt"
  SetOutPath "$INSTDIR\data"
  File /r "${SOURCE}\data\resources"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\VELKORA.lnk" "$INSTDIR\velkora.exe" "" "$INSTDIR\velkora.exe" 0
  WriteRegStr HKLM "Software\VELKORA" "InstallDir" "$INSTDIR"
  WriteRegStr HKLM "${APPKEY}" "DisplayName" "VELKORA"
  WriteRegStr HKLM "${APPKEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${APPKEY}" "Publisher" "The VELKORA developers"
  WriteRegStr HKLM "${APPKEY}" "DisplayIcon" "$INSTDIR\velkora.exe"
  WriteRegStr HKLM "${APPKEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${APPKEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${APPKEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${APPKEY}" "NoModify" 1
  WriteRegDWORD HKLM "${APPKEY}" "NoRepair" 1
SectionEnd

; Only what the installer put there goes, each file by name, and a folder only when that
; leaves it empty: the directory page takes any folder, which may hold the player's own files
; (a data folder too). The player's files in %APPDATA%\velkora stay as well.
Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\VELKORA.lnk"
!include "${UNINSTALL_LIST}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${APPKEY}"
  DeleteRegKey HKLM "Software\VELKORA"
SectionEnd

Function .onInit
  SetRegView 64
FunctionEnd
Function un.onInit
  SetRegView 64
FunctionEnd
