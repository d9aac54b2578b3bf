# SPDX-License-Identifier: MIT
# The Windows installer of the game, made with NSIS (makensis) from the files
# that the zip holds. It installs for the one user who runs it, without
# administrator rights, into their own programs folder, adds a Start-menu
# entry and an entry among the installed apps, and writes an uninstaller that
# removes exactly what was installed: a string.txt the player wrote with F3
# stays, and with it the folder.
#
# packaging/windows/CMakeLists.txt runs makensis with these defines:
#   VERSION   the game's version; VERSION4 the same in four numbers
#   OUTFILE   the installer to write
#   FILES_NSH an .nsh with the macros InstallFiles and UninstallFiles
#   CHANGES_TXT what is new in this version, a text with Windows line ends
#   ICON      the game's icon

Unicode true
Target amd64-unicode
ManifestSupportedOS all
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma
# The files get the time of their installation, not of the build: the
# installer is then the same bytes on every build.
SetDateSave off

!include "MUI2.nsh"
!include "${FILES_NSH}"

!define NAME "Weihnachtsflug"
!define PUBLISHER "Tovald Brennhag"
!define EXE "weihnachtsflug.exe"
!define UNINSTALLER "uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Weihnachtsflug"

Name "${NAME}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${NAME}"
BrandingText "${NAME} ${VERSION}"
VIProductVersion "${VERSION4}"
VIAddVersionKey /LANG=0 "ProductName" "${NAME}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "${NAME} ${VERSION} Setup"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEPAGE_TITLE "$(Title)"
!define MUI_WELCOMEPAGE_TEXT "$(Welcome)"
!insertmacro MUI_PAGE_WELCOME
# What is new, on a page of its own that scrolls (a licence page that asks
# for nothing).
!define MUI_PAGE_HEADER_TEXT "$(ChangesHeader)"
!define MUI_PAGE_HEADER_SUBTEXT "${NAME} ${VERSION}"
!define MUI_LICENSEPAGE_TEXT_TOP "$(Changes)"
!define MUI_LICENSEPAGE_TEXT_BOTTOM " "
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${CHANGES_TXT}"
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE}"
!define MUI_FINISHPAGE_RUN_TEXT "$(Play)"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

# The first language is the one for every system language but these.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"

LangString Title ${LANG_ENGLISH} "${NAME} ${VERSION}"
LangString Title ${LANG_GERMAN} "${NAME} ${VERSION}"
LangString Welcome ${LANG_ENGLISH} "A small Christmas game for one player, played with the keyboard (its texts are German).$\r$\n$\r$\nIt is installed for you alone, without administrator rights, into $INSTDIR, with an entry in the Start menu. Windows' list of installed apps removes it again."
LangString Welcome ${LANG_GERMAN} "Ein kleines Weihnachtsspiel für eine Person, gespielt mit der Tastatur.$\r$\n$\r$\nEs wird nur für Sie installiert, ohne Administratorrechte, in den Ordner $INSTDIR, mit einem Eintrag im Startmenü. Die Liste der installierten Apps von Windows entfernt es wieder."
LangString ChangesHeader ${LANG_ENGLISH} "What is new"
LangString ChangesHeader ${LANG_GERMAN} "Neu in dieser Version"
LangString Changes ${LANG_ENGLISH} "New in this version:"
LangString Changes ${LANG_GERMAN} "Neu in dieser Version (auf Englisch):"
LangString Play ${LANG_ENGLISH} "Play ${NAME} now"
LangString Play ${LANG_GERMAN} "${NAME} jetzt spielen"

Section
  SetOutPath "$INSTDIR"
  !insertmacro InstallFiles
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  # The shortcut starts the game in its folder: F3 writes string.txt there.
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0

  # The entry among the installed apps, for this user.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE},0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  # In KiB, as Windows shows it: the files of this section.
  SectionGetSize 0 $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  !insertmacro UninstallFiles
  Delete "$INSTDIR\${UNINSTALLER}"
  # Only when empty: what the player put there stays, with its folder.
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${NAME}.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
