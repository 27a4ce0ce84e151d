; The Moldrake installer (NSIS 3, 64-bit Unicode stub: the 32-bit one does not run under a 64-bit
; only Wine). makensis -DVERSION=... -DSTAGE=<folder of the files> -DOUTFILE=<setup.exe>
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"

Name "Moldrake ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Moldrake"
InstallDirRegKey HKLM "Software\Moldrake" "InstallDir"
BrandingText "Moldrake ${VERSION}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Moldrake"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Moldrake (required)" SecMain
  SectionIn RO
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*.*"
  WriteRegStr HKLM "Software\Moldrake" "InstallDir" "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Moldrake ${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Moldrake"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\moldrake.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; The program works in the folder it is started in (settings.txt, saved libraries): the
  ; Start-menu entry starts it in Documents\Moldrake.
  CreateDirectory "$DOCUMENTS\Moldrake"
  SetOutPath "$DOCUMENTS\Moldrake"
  CreateDirectory "$SMPROGRAMS\Moldrake"
  CreateShortCut "$SMPROGRAMS\Moldrake\Moldrake.lnk" "$INSTDIR\moldrake.exe"
  CreateShortCut "$SMPROGRAMS\Moldrake\Uninstall Moldrake.lnk" "$INSTDIR\uninstall.exe"
  SetOutPath "$INSTDIR"
SectionEnd

Section /o "Open .SHP models with Moldrake" SecShp
  WriteRegStr HKCR ".shp" "" "Moldrake.Model"
  WriteRegStr HKCR "Moldrake.Model" "" "HardWar model"
  WriteRegStr HKCR "Moldrake.Model\DefaultIcon" "" "$INSTDIR\moldrake.exe,0"
  WriteRegStr HKCR "Moldrake.Model\shell\open\command" "" '"$INSTDIR\moldrake.exe" "%1"'
  WriteRegStr HKLM "Software\Moldrake" "OpensShp" "1"
SectionEnd

LangString DESC_SecMain ${LANG_ENGLISH} "The window, moldrake-cli, the README and the licences."
LangString DESC_SecShp ${LANG_ENGLISH} "Double-clicking a .SHP file opens it in Moldrake."
!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecMain} $(DESC_SecMain)
  !insertmacro MUI_DESCRIPTION_TEXT ${SecShp} $(DESC_SecShp)
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Section "Uninstall"
  ReadRegStr $0 HKLM "Software\Moldrake" "OpensShp"
  StrCmp $0 "1" 0 +3
    DeleteRegKey HKCR "Moldrake.Model"
    DeleteRegKey HKCR ".shp"
  Delete "$SMPROGRAMS\Moldrake\Moldrake.lnk"
  Delete "$SMPROGRAMS\Moldrake\Uninstall Moldrake.lnk"
  RMDir "$SMPROGRAMS\Moldrake"
  RMDir /r "$INSTDIR\licenses"
  RMDir /r "$INSTDIR\viewer"
  Delete "$INSTDIR\moldrake.exe"
  Delete "$INSTDIR\moldrake-cli.exe"
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "Software\Moldrake"
SectionEnd
