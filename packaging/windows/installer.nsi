; The VELKORA installer: the game in Program Files, a Start-menu entry under its icon and
; an uninstaller that Windows' "Apps" list knows. The player's best score, replays and
; settings live in %APPDATA%\velkora, which the game makes; the uninstaller leaves them.
; Built by scripts/build-windows, which passes VERSION, SOURCE, ICON and OUTFILE.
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
!define MUI_FINISHPAGE_RUN "$INSTDIR\velkora.exe"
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

; Only what the installer put there goes: the player's files in %APPDATA%\velkora stay.
Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\VELKORA.lnk"
  RMDir /r "$INSTDIR\data"
  Delete "$INSTDIR\velkora.exe"
  Delete "$INSTDIR\LICENSE.txt"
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
