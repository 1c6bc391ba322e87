; The Windows installer: installs Quorvel for the current user only, with no
; administrator rights, into %LOCALAPPDATA%\Programs\Quorvel, with a
; Start-menu entry and an uninstaller listed in Apps & features.
;
; scripts/package-windows.sh builds it with makensis, defining VERSION (the
; project's version), VI_VERSION (the same as four numbers), STAGE (the
; packaged program folder), LISTS (the folder of install.nsh and
; uninstall.nsh, written from STAGE's files) and OUTFILE.
;
; The uninstaller removes exactly the files the installer wrote. The program's
; work folder (Quorvel\ beside the program, which also holds the shipped
; icons) and the user's cursor themes (Documents\Quorvel\CursorThemes) keep
; everything the user made there.

; A 64-bit installer, as the program is: Wine without 32-bit support runs it too.
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvel"

Name "Quorvel"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Quorvel"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VI_VERSION}"
VIFileVersion "${VI_VERSION}"
VIAddVersionKey /LANG=0 "ProductName" "Quorvel"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "Quorvel ${VERSION} Setup"
VIAddVersionKey /LANG=0 "LegalCopyright" "The Quorvel developers"

!include "MUI2.nsh"
!define MUI_ICON "${STAGE}/Quorvel/ICOFiles/Quorvel.ico"
!define MUI_UNICON "${STAGE}/Quorvel/ICOFiles/Quorvel.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\quorvel.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "English"

Section "Quorvel"
    SetShellVarContext current
    !include /CHARSET=UTF8 "${LISTS}/install.nsh"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Quorvel.lnk" "$INSTDIR\quorvel.exe" "" "$INSTDIR\quorvel.exe" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Quorvel"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Quorvel developers"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quorvel.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    !include /CHARSET=UTF8 "${LISTS}/uninstall.nsh"
    Delete "$SMPROGRAMS\Quorvel.lnk"
    Delete "$INSTDIR\uninstall.exe"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ; Only when empty: the work folder with the user's files stays.
    RMDir "$INSTDIR"
SectionEnd
