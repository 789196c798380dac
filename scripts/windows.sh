#!/bin/sh
# The Windows build, tested under Wine: Qt for Windows from the cache (or
# built into it by scripts/windows-qt.sh), then orvalen.exe, orvalenctl.exe
# and the Windows tests cross-built with MinGW-w64 into build-win, run under
# Wine against the Linux orvalen-sim: each virtual repeater's pseudo-terminal
# becomes a COM port of a throw-away Wine prefix (COM5 answers normally, COM6
# stays silent to the identification). Last the installer is made and tried
# (scripts/windows-installer.sh). Fails on the first mismatch.
#
#   scripts/windows.sh                          build and test
#   JOBS=4 scripts/windows.sh                   build with 4 jobs (default: all cores)
#   ORVALEN_WINDOWS_WINDOW=0 scripts/windows.sh orvalenctl.exe and the link
#                                               alone: no Qt, window or installer
set -eu
cd "$(dirname "$0")/.."
ROOT="$(pwd)"
JOBS="${JOBS:-$(nproc)}"
WITH_WINDOW="${ORVALEN_WINDOWS_WINDOW:-1}"

# --- tools -------------------------------------------------------------------

./scripts/setup-debian.sh
. ./scripts/cmake-generator.sh
./scripts/need-packages.sh g++-mingw-w64-x86-64 wine64

# --- Qt for Windows ----------------------------------------------------------

QT=""
[ "$WITH_WINDOW" = 0 ] || QT="$(JOBS="$JOBS" ./scripts/windows-qt.sh | tail -n 1)"

# --- builds ------------------------------------------------------------------

# The Linux repeater and the Windows icon (the cross-build cannot run its own
# programs) come from the normal build folder; configured only when it has
# never been.
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$JOBS" --target orvalen-sim
SIM="$ROOT/build/sim/orvalen-sim"
if [ "$WITH_WINDOW" = 0 ]; then
    cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
        -DCMAKE_BUILD_TYPE=Release -DORVALEN_WITH_GUI=OFF -DORVALEN_BUILD_BENCH=OFF
    cmake --build build-win -j "$JOBS" --target orvalenctl link_tests_windows config_tests console_tests_windows
else
    cmake --build build -j "$JOBS" --target orvalen_windows_icon
    mkdir -p build-win
    ./build/orvalen_windows_icon build-win/orvalen.ico 16 20 24 32 40 48 64 256
    cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
        -DCMAKE_BUILD_TYPE=Release -DORVALEN_WITH_GUI=ON -DORVALEN_BUILD_BENCH=OFF \
        -DORVALEN_WINDOWS_QT="$QT" -DCMAKE_PREFIX_PATH="$QT" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DORVALEN_WINDOWS_ICON="$ROOT/build-win/orvalen.ico"
    cmake --build build-win -j "$JOBS" --target orvalen orvalenctl link_tests_windows config_tests \
        console_tests_windows window_tests_windows window_screenshot
fi
CTL="$ROOT/build-win/cli/orvalenctl.exe"

# The window and its tests find Qt's DLLs (and through them its plugins) and
# the MinGW runtime DLLs on Wine's search path.
MINGW_CXX=x86_64-w64-mingw32-g++-posix
runtime_dirs=""
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    runtime_dirs="$runtime_dirs;Z:$(dirname "$(readlink -f "$($MINGW_CXX -print-file-name=$dll)")")"
done
[ "$WITH_WINDOW" = 0 ] || export WINEPATH="Z:$QT/bin$runtime_dirs"

# --- Wine prefix and virtual repeaters --------------------------------------

. ./scripts/wine-com-ports.sh
start_sim
PTY_OK="$PTY"
start_sim --fault 0x2B:silence:0
PTY_SILENT="$PTY"
echo "Creating the Wine prefix $WINEPREFIX"
make_com_prefix COM5="$PTY_OK" COM6="$PTY_SILENT"
# orvalenctl's text on a console. Wine makes a console only for a program
# that has a display, and its background processes keep what the run that
# started them had; so this runs before the server below stays up.
xvfb-run -a "$WINE" "$ROOT/build-win/tests/windows/console_tests_windows.exe"
"$WINESERVER" -w
# The server stays up between the many short Wine runs below. The first run
# starts Wine's own background processes, which would hold on to the output
# pipe of whoever ran it (ctest's test discovery waits for that pipe to close);
# so a first run with its output in a file starts them.
"$WINESERVER" -p > /dev/null 2>&1
"$WINE" reg query 'HKLM\HARDWARE\DEVICEMAP\SERIALCOMM' > "$WORK/serialcomm.txt" 2>&1
echo "COM5 -> $PTY_OK (answers), COM6 -> $PTY_SILENT (silent to 0x2B); the system list:"
tr -d '\r' < "$WORK/serialcomm.txt" | grep COM

# --- Windows tests -----------------------------------------------------------

WINDOWS_FACES_TEST=EveryFixedTextHasItsRoomInBothLanguages

# The window tests pick the offscreen platform themselves; WINEQT_ reaches the
# program as QT_ (Wine passes no QT_ variable on), for Qt's messages on error.
# The case that measures the texts' room runs on the windows platform below.
WINEQT_FORCE_STDERR_LOGGING=1 ORVALEN_TEST_COM=COM5 \
    ctest --test-dir build-win -j 2 --output-on-failure --timeout 180 -E "$WINDOWS_FACES_TEST"
if [ "$WITH_WINDOW" != 0 ]; then
    # The offscreen platform has none of Windows' faces: the texts' room is
    # measured as Windows draws them, on the windows platform, with a display.
    WINEQT_QPA_PLATFORM=windows ORVALEN_TEST_COM=COM5 xvfb-run -a "$WINE" \
        "$ROOT/build-win/tests/windows/window_tests_windows.exe" --gtest_filter="*.$WINDOWS_FACES_TEST"
fi

# --- orvalenctl.exe ------------------------------------------------------------

FAILED=0
# Runs orvalenctl.exe in $WORK, so files are named relative to it (on Windows
# CLI11 takes an argument starting with "/" for an option); its output (CR LF
# from the Windows runtime made LF) goes to $WORK/out, its status to $STATUS.
ctl() {
    STATUS=0
    (cd "$WORK" && "$WINE" "$CTL" "$@" > out.raw 2> err.raw) || STATUS=$?
    tr -d '\r' < "$WORK/out.raw" > "$WORK/out"
}
fail() {
    echo "FAIL orvalenctl.exe $1" >&2
    cat "$WORK/out" "$WORK/err.raw" >&2
    FAILED=$((FAILED + 1))
}
# name, expected exit status, and a pattern the output must match (none: any)
check() {
    if [ "$STATUS" -ne "$2" ]; then
        fail "$1: exit status $STATUS, want $2"
    elif [ -n "${3:-}" ] && ! grep -q -- "$3" "$WORK/out"; then
        fail "$1: no line matches $3"
    else
        echo "ok   orvalenctl.exe $1"
    fi
}

ctl ports
check "ports lists COM5" 0 '^COM5$'
check "ports lists COM6" 0 '^COM6$'

# The version record Explorer and installers read (its texts are UTF-16).
strings -el "$CTL" > "$WORK/strings"
if grep -qx 'Orvalen CAN repeater command line' "$WORK/strings" && grep -qx 'orvalenctl.exe' "$WORK/strings"; then
    echo "ok   orvalenctl.exe carries its version record"
else
    fail "carries no version record with its description and file name"
fi

ctl --port COM5 --json identify
check "identify" 0 '^{"ok":true,"exitCode":0,"result":0,"outcome":"app","versionMajor":2,"versionMinor":5,"productCode":193,"firmwareKind":161}$'

ctl -p COM5 --json identify
check "identify with -p" 0 '"outcome":"app"'
export ORVALEN_PORT=COM5
ctl --json identify
unset ORVALEN_PORT
check "identify on ORVALEN_PORT" 0 '"outcome":"app"'
# COM5 is the one listed port where a repeater answers.
ctl --json identify
check "identify finds the repeater itself" 0 '"outcome":"app"'

ctl --port COM5 --json settings read
check "settings read" 0 '"txTimeoutMs":'
sed -e 's/"txTimeoutMs":[0-9]*/"txTimeoutMs":750/' -e 's/"rxBufferCount":[0-9]*/"rxBufferCount":321/' \
    "$WORK/out" > "$WORK/settings.json"
ctl --port COM5 settings write settings.json
check "settings write" 0
ctl --port COM5 --json settings read
check "settings read back" 0 '"rxBufferCount":321'
cmp -s "$WORK/out" "$WORK/settings.json" || fail "settings read back: differs from what was written"
ctl --port COM5 settings diff settings.json
check "settings diff, same" 0 '^The repeater holds the settings of settings.json.$'

ctl --port COM5 --trace trace.txt identify
tr -d '\r' < "$WORK/trace.txt" > "$WORK/out"
check "identify with --trace" 0 '^ *[0-9.]* COM5 <- 01 2B 02 05 C1 A1 [0-9A-F ]* ok$'

ctl --port COM5 --json status
check "status" 0 '^{"ok":true,"exitCode":0,"can0":{"txComplete":[0-9]*,.*},"can1":{.*"crcError":[0-9]*}}$'

START="$(date +%s%N)"
ctl --port COM6 identify
ELAPSED_MS=$(( ($(date +%s%N) - START) / 1000000 ))
check "identify on a silent line" 3
[ "$ELAPSED_MS" -ge 3000 ] || fail "identify on a silent line: gave up after $ELAPSED_MS ms, before its 3000 ms time-out"

# --- paths named in any language -------------------------------------------

# The command line reaches orvalenctl.exe as UTF-16 whatever the system's ANSI
# code page, and every file is the one named: Hangul, "Müller" beside
# "Muller" (which the code page's "best fit" would take for it), "Ω" beside
# "Omega", an emoji. Run in a Korean (code page 949) and an English (1252)
# locale, each in a prefix of its own made in that locale.
for locale in ko_KR en_US; do
    locale -a | grep -qx "$locale.utf8" || localedef -i "$locale" -f UTF-8 "$locale.UTF-8"
done
# A valid image (its first word points into RAM), just over the shortest
# allowed, and a file far too short to be one.
make_image() {
    # A stack pointer in RAM, then a reset handler (Thumb) inside the image.
    { printf '\000\020\000\040\001\101\000\010'; head -c 16396 /dev/zero | tr '\0' '\377'; } > "$1"
}
# The checks in one locale ($1: ko_KR, en_US), in a fresh prefix made in it.
path_checks() {
    export LC_ALL="$1.UTF-8"
    ctl_prefix="$WINEPREFIX"
    export WINEPREFIX="$WORK/prefix-$1"
    make_com_prefix COM5="$PTY_OK"
    "$WINESERVER" -p > /dev/null 2>&1
    echo "Paths in the $1 locale (ANSI code page $("$WINE" reg query \
        'HKLM\System\CurrentControlSet\Control\Nls\CodePage' /v ACP 2>/dev/null | tr -d '\r' |
        sed -n 's/.*REG_SZ *//p'))"
    STATUS=0
    "$WINE" "$ROOT/build-win/tests/windows/link_tests_windows.exe" --gtest_filter='Utf8File*:WideText*:SystemText*' \
        > "$WORK/out" 2>&1 || STATUS=$?
    check "$1: files by UTF-8 paths, the system's texts as UTF-8" 0 'PASSED'
    rm -rf "$WORK/files"
    mkdir -p "$WORK/files"
    for folder in "한글 폴더" "Müller" "Muller" "Ωmega" "Omega" "📦 parts"; do
        mkdir -p "$WORK/files/$folder"
        sed -e 's/"txTimeoutMs":[0-9]*/"txTimeoutMs":750/' "$WORK/settings.json" > "$WORK/files/$folder/settings.json"
    done
    sed -e 's/"txTimeoutMs":[0-9]*/"txTimeoutMs":222/' "$WORK/settings.json" > "$WORK/files/Muller/settings.json"
    sed -e 's/"txTimeoutMs":[0-9]*/"txTimeoutMs":333/' "$WORK/settings.json" > "$WORK/files/Omega/settings.json"
    make_image "$WORK/files/한글 폴더/app.bin"
    printf 'short' > "$WORK/files/📦 parts/app.bin"

    for pair in 'Muller:222' 'Müller:750' 'Omega:333' 'Ωmega:750'; do
        folder="${pair%%:*}"
        ctl --port COM5 settings write "files\\$folder\\settings.json"
        check "$1: settings write $folder\\settings.json" 0
        ctl --port COM5 --json settings read
        check "$1: settings read after $folder" 0 "\"txTimeoutMs\":${pair#*:}[,}]"
    done
    for folder in "한글 폴더" "Müller" "Ωmega" "📦 parts"; do
        ctl --port COM5 settings diff "files\\$folder\\settings.json"
        check "$1: settings diff $folder" 0 "^The repeater holds the settings of files.$folder.settings.json.\$"
        ctl --port COM5 --trace "files\\$folder\\trace-ü.txt" identify
        check "$1: --trace into $folder" 0
        grep -q '<- 01 2B 02 05 C1 A1' "$WORK/files/$folder/trace-ü.txt" 2>/dev/null ||
            fail "$1: --trace into $folder: no trace-ü.txt there"
    done
    [ ! -e "$WORK/files/Muller/trace-u.txt" ] || fail "$1: --trace Müller wrote Muller/trace-u.txt"
    ctl --port COM5 --json flash "files\\한글 폴더\\app.bin"
    check "$1: flash from 한글 폴더" 0 '"ok":true'
    ctl --port COM5 --json flash "files\\📦 parts\\app.bin"
    check "$1: flash of a short file in an emoji folder is refused as one" 2 '"kind":"image"'
    ctl --port COM5 provision --settings "files\\Ωmega\\settings.json" --report "files\\한글 폴더\\report.csv"
    check "$1: provision --report into 한글 폴더" 0
    tr -d '\r' < "$WORK/files/한글 폴더/report.csv" 2>/dev/null > "$WORK/out" || true
    STATUS=0
    check "$1: the report names the Ωmega settings file" 0 'files.Ωmega.settings.json'
    "$WINESERVER" -k 2>/dev/null || true
    export WINEPREFIX="$ctl_prefix"
    unset LC_ALL
}
for locale in ko_KR en_US; do
    path_checks "$locale"
done

if [ "$FAILED" -ne 0 ]; then
    echo "$FAILED orvalenctl.exe check(s) failed under Wine" >&2
    exit 1
fi
echo "orvalenctl.exe under Wine: all checks passed"

# --- installer -----------------------------------------------------------------

[ "$WITH_WINDOW" = 0 ] && exit 0
# Its own fresh prefix and repeater: this one's are let go first.
wine_com_cleanup
trap - EXIT
./scripts/windows-installer.sh "$QT"
