; The Windows installer: orvalen.exe and orvalenctl.exe with the Qt DLLs and
; plugins and the MinGW runtime DLLs they use, the licences and notices, a
; Start-menu entry and an uninstaller in "Apps & features". It installs for
; the user who runs it, into their own programs folder, without asking for
; administrator rights. scripts/windows-installer.sh lays out the folder
; STAGE and lists its files for the uninstaller (UNINSTALL_LIST), then runs
;   makensis -DVERSION=... -DSTAGE=... -DUNINSTALL_LIST=... -DOUTFILE=... -DSIZE_KB=... orvalen.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!include "MUI2.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvalen"
; The window's profile (QSettings' place for organisation and program Orvalen).
!define PROFILE_KEY "Software\Orvalen"
; Where Qt's file dialogs keep their last folder and history, for every Qt
; program of the user; the window's own last folders are in its profile.
!define QT_KEY "Software\QtProject"
!define QT_FILE_DIALOG_KEY "${QT_KEY}\OrganizationDefaults\FileDialog"
; The named object a running window holds (src/app/running_mark.h).
!define RUNNING_MARK "Local\Orvalen.Window.Running"
; The exit status of a silent run that found the window open and did nothing.
!define EXIT_WINDOW_RUNNING 3

Name "Orvalen ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Orvalen"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1033 "ProductName" "Orvalen"
VIAddVersionKey /LANG=1033 "FileDescription" "Orvalen ${VERSION} setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "MIT License"

!define MUI_ICON "${STAGE}/orvalen.ico"
!define MUI_UNICON "${STAGE}/orvalen.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\orvalen.exe"
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The window's own default language comes first.
!insertmacro MUI_LANGUAGE "Korean"
!insertmacro MUI_LANGUAGE "English"

LangString WINDOW_RUNNING ${LANG_KOREAN} "Orvalen이 실행 중입니다. Orvalen 창을 닫은 뒤 다시 시도를 누르십시오."
LangString WINDOW_RUNNING ${LANG_ENGLISH} "Orvalen is running. Close the Orvalen window, then choose Retry."

; Files in use cannot be replaced, and a window closed after an uninstall
; would write its profile back: both wait until the window is closed. Asked
; again on Retry; Cancel, or a silent run, ends with nothing changed.
!macro WAIT_FOR_WINDOW_CLOSED
  look_again:
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MARK}") p .r0'
    StrCmp $0 0 closed
    System::Call 'kernel32::CloseHandle(p r0)'
    IfSilent stop
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(WINDOW_RUNNING)" IDRETRY look_again
  stop:
    SetErrorLevel ${EXIT_WINDOW_RUNNING}
    Quit
  closed:
!macroend

Function .onInit
  !insertmacro WAIT_FOR_WINDOW_CLOSED
FunctionEnd

Function un.onInit
  !insertmacro WAIT_FOR_WINDOW_CLOSED
FunctionEnd

Section "Orvalen"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File /r "${STAGE}/*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Orvalen.lnk" "$INSTDIR\orvalen.exe" "" "$INSTDIR\orvalen.ico" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Orvalen"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Orvalen"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\orvalen.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  ; Only what the installer put there: a folder chosen by the user may hold
  ; other files, which stay.
  !include "${UNINSTALL_LIST}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Orvalen.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "${PROFILE_KEY}"
  DeleteRegKey HKCU "${QT_FILE_DIALOG_KEY}"
  DeleteRegKey /ifempty HKCU "${QT_KEY}\OrganizationDefaults"
  DeleteRegKey /ifempty HKCU "${QT_KEY}"
SectionEnd
