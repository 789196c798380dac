#!/bin/sh
# Makes the Windows installer from build-win (made by scripts/windows.sh) and
# tries it under Wine: build-win/Orvalen-<version>-setup.exe and its .sha256
# beside it; then a silent install into a fresh Wine prefix, both programs'
# --version from the installed folder, the installed window identifying
# orvalen-sim on COM5 (on Xvfb with the windows platform, as a user sees it),
# an upgrade and an uninstall refused while the window runs, and a silent
# uninstall that must leave no file or registry key of ours (nor Qt's
# file-dialog key).
#
#   scripts/windows-installer.sh QT_FOLDER    (as scripts/windows-qt.sh prints it)
set -eu
cd "$(dirname "$0")/.."
ROOT="$(pwd)"
QT="$1"

# --- tools -------------------------------------------------------------------

./scripts/need-packages.sh nsis xvfb
MINGW_CXX=x86_64-w64-mingw32-g++-posix

VERSION="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-win/CMakeCache.txt)"
OUT="$ROOT/build-win/installer"
STAGE="$OUT/stage"
SETUP="Orvalen-$VERSION-setup.exe"

# --- the installed folder, laid out ------------------------------------------

rm -rf "$OUT"
mkdir -p "$STAGE/platforms" "$STAGE/styles" "$STAGE/licenses"
cp build-win/src/app/orvalen.exe build-win/cli/orvalenctl.exe build-win/orvalen.ico "$STAGE/"
for dll in Qt6Core Qt6Gui Qt6Widgets Qt6Network; do
    cp "$QT/bin/$dll.dll" "$STAGE/"
done
# Qt looks for its plugins beside the program too.
cp "$QT/plugins/platforms/qwindows.dll" "$STAGE/platforms/"
cp "$QT/plugins/styles/qwindowsvistastyle.dll" "$STAGE/styles/"
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    cp "$(readlink -f "$($MINGW_CXX -print-file-name=$dll)")" "$STAGE/"
done
# Debian's MinGW runtime DLLs carry their debugging symbols (libstdc++ alone
# is 23 MB with them), Qt's DLLs their symbol tables: a user needs neither.
for file in "$STAGE"/*.exe "$STAGE"/*.dll "$STAGE"/*/*.dll; do
    x86_64-w64-mingw32-strip --strip-unneeded "$file"
done
cp LICENSE "$STAGE/LICENSE.txt"
cp THIRD_PARTY_NOTICES.md "$STAGE/THIRD_PARTY_NOTICES.txt"
cp dist/windows-qt-notice.txt "$STAGE/QT_NOTICE.txt"
cp "$QT"/licenses/* "$STAGE/licenses/"
cp /usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright "$STAGE/licenses/gcc-runtime-copyright.txt"
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$STAGE/licenses/mingw-w64-copyright.txt"

# Every DLL a shipped file imports is shipped or is Windows' own.
for file in "$STAGE"/*.exe "$STAGE"/*.dll "$STAGE"/*/*.dll; do
    x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\tDLL Name: //p'
done | sort -u | while read -r dll; do
    case "$dll" in
    Qt6* | lib*) [ -f "$STAGE/$dll" ] || { echo "$dll is imported but not shipped" >&2; exit 1; } ;;
    esac
done

# The uninstaller removes the files listed here and then the folders, deepest
# first, each only once empty.
(
    cd "$STAGE"
    find . -type f | sed 's#^\./##' | sort | tr '/' '\\' | sed 's#.*#  Delete "$INSTDIR\\&"#'
    find . -mindepth 1 -type d | sed 's#^\./##' | sort -r | tr '/' '\\' | sed 's#.*#  RMDir "$INSTDIR\\&"#'
) > "$OUT/uninstall-list.nsh"

makensis -V2 -DVERSION="$VERSION" -DSTAGE="$STAGE" -DUNINSTALL_LIST="$OUT/uninstall-list.nsh" \
    -DOUTFILE="$ROOT/build-win/$SETUP" -DSIZE_KB="$(du -sk "$STAGE" | cut -f1)" dist/orvalen.nsi
(cd build-win && sha256sum "$SETUP" > "$SETUP.sha256")
echo "build-win/$SETUP: $(du -h "build-win/$SETUP" | cut -f1)"

# --- install, run, uninstall in a fresh prefix ------------------------------

. ./scripts/wine-screen-session.sh
FAILED=0
fail() {
    echo "FAIL installer: $1" >&2
    FAILED=$((FAILED + 1))
}

find "$WINEPREFIX/drive_c" -type f | sort > "$WORK/files-before"

START="$(date +%s%N)"
"$WINE" "$ROOT/build-win/$SETUP" /S > /dev/null 2>&1 || fail "the silent install ended with status $?"
"$WINESERVER" -w
echo "Silent install: $(( ($(date +%s%N) - START) / 1000000 )) ms"
INSTALLED="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/Programs/Orvalen"
for file in orvalen.exe orvalenctl.exe uninstall.exe Qt6Core.dll platforms/qwindows.dll QT_NOTICE.txt; do
    [ -f "$INSTALLED/$file" ] || fail "$file is not in $INSTALLED"
done
[ -f "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Orvalen.lnk" ] ||
    fail "no Start-menu entry"
"$WINE" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvalen' /v UninstallString \
    > "$WORK/reg.out" 2>&1 || fail "no entry in Apps & features"

for program in orvalen orvalenctl; do
    "$WINE" "$INSTALLED/$program.exe" --version > "$WORK/version.out" 2>&1 || true
    tr -d '\r' < "$WORK/version.out" | grep -q "^$program $VERSION" ||
        fail "$program.exe --version says: $(cat "$WORK/version.out")"
done

# The window test program, run from the installed folder so it uses the
# installed Qt, plugins and runtime, identifies the repeater through the
# window; it and the Qt Test DLL it needs leave the folder again before the
# uninstall.
cp "$ROOT/build-win/tests/windows/window_tests_windows.exe" "$QT/bin/Qt6Test.dll" "$INSTALLED/"
WINEQT_QPA_PLATFORM=windows ORVALEN_TEST_COM=COM5 "$WINE" "$INSTALLED/window_tests_windows.exe" \
    --gtest_filter='*OpenIdentifies*' > "$WORK/window.out" 2>&1 ||
    { fail "the installed window did not identify the repeater"; cat "$WORK/window.out" >&2; }
rm -f "$INSTALLED/window_tests_windows.exe" "$INSTALLED/Qt6Test.dll"
grep -q "PASSED.*1 test" "$WORK/window.out" || fail "the window test ran no case"
# orvalen.exe itself starts and stays up until asked to close.
"$WINE" "$INSTALLED/orvalen.exe" > /dev/null 2>&1 &
WINDOW_PID=$!
sleep 5
if kill -0 "$WINDOW_PID" 2>/dev/null; then
    # While it runs, an upgrade and an uninstall find it and change nothing.
    # (Under Wine a file in use could be overwritten; Windows would refuse.)
    # The uninstaller runs in place (_?=) so that its own status is seen.
    find "$INSTALLED" -type f -exec sha256sum {} + | sort > "$WORK/installed-before"
    STATUS=0
    "$WINE" "$ROOT/build-win/$SETUP" /S > /dev/null 2>&1 || STATUS=$?
    [ "$STATUS" -eq 3 ] || fail "an upgrade over the running window ended with status $STATUS, not 3"
    STATUS=0
    "$WINE" "$INSTALLED/uninstall.exe" /S "_?=C:\\users\\$(id -un)\\AppData\\Local\\Programs\\Orvalen" \
        > /dev/null 2>&1 || STATUS=$?
    [ "$STATUS" -eq 3 ] || fail "an uninstall while the window runs ended with status $STATUS, not 3"
    find "$INSTALLED" -type f -exec sha256sum {} + | sort > "$WORK/installed-after"
    cmp -s "$WORK/installed-before" "$WORK/installed-after" ||
        fail "the installed files changed while the window ran: $(diff "$WORK/installed-before" "$WORK/installed-after" | head -5)"
    "$WINE" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvalen' > /dev/null 2>&1 ||
        fail "the uninstall entry went while the window ran"
    # Asked as the close box asks (WM_CLOSE), it must end by itself.
    "$WINE" taskkill /IM orvalen.exe > /dev/null 2>&1 || true
    for _ in $(seq 60); do
        kill -0 "$WINDOW_PID" 2>/dev/null || break
        sleep 0.5
    done
    if kill -0 "$WINDOW_PID" 2>/dev/null; then
        fail "orvalen.exe did not end when asked to close"
        "$WINE" taskkill /F /IM orvalen.exe > /dev/null 2>&1 || true
    fi
    wait "$WINDOW_PID" || true
else
    fail "orvalen.exe ended at once"
fi
"$WINESERVER" -w

# What Qt's file dialogs leave behind once a file was chosen in the window.
"$WINE" reg add 'HKCU\Software\QtProject\OrganizationDefaults\FileDialog' /v lastVisited /t REG_SZ \
    /d 'file:///C:/users' /f > /dev/null 2>&1

START="$(date +%s%N)"
"$WINE" "$INSTALLED/uninstall.exe" /S > /dev/null 2>&1 || fail "the silent uninstall ended with status $?"
# The uninstaller runs on from a copy of itself; the server ends with it.
"$WINESERVER" -w
echo "Silent uninstall: $(( ($(date +%s%N) - START) / 1000000 )) ms"
# That copy in %TEMP% is deleted when Windows next starts, as Wine's restart
# does here. Left are at most empty folders: %LOCALAPPDATA%\Programs, which
# Windows keeps for every per-user program, and the copy's own.
"$WINE" wineboot -r > /dev/null 2>&1
"$WINESERVER" -w
find "$WINEPREFIX/drive_c" -type f | sort > "$WORK/files-after"
# (Wine's own files under C:\windows come and go as it runs programs.)
LEFT="$(comm -13 "$WORK/files-before" "$WORK/files-after" | grep -v "^$WINEPREFIX/drive_c/windows/" || true)"
[ -z "$LEFT" ] || fail "the uninstall left: $LEFT"
LEFT="$(find "$WINEPREFIX/drive_c" -iname '*orvalen*')"
[ -z "$LEFT" ] || fail "the uninstall left: $LEFT"
LEFT="$(grep -i -l 'orvalen\|QtProject' "$WINEPREFIX"/*.reg || true)"
[ -z "$LEFT" ] || fail "the uninstall left registry entries in: $LEFT ($(grep -i orvalen "$WINEPREFIX"/*.reg | head -5))"

if [ "$FAILED" -ne 0 ]; then
    echo "$FAILED installer check(s) failed under Wine" >&2
    exit 1
fi
echo "Installer under Wine: all checks passed"
