#!/bin/sh
# Pictures of the window as Windows draws it, in both languages, for the
# README: docs/main-window-windows-ko.png and docs/main-window-windows-en.png.
# Needs what `ORVALEN_WINDOWS_WINDOW=1 scripts/windows.sh` built. The window
# runs under Wine on Xvfb with Qt's windows platform, in a Wine desktop of its
# own (Wine then draws the window frames itself), polling orvalen-sim on COM5.
#
#   scripts/windows-screenshots.sh
set -eu
cd "$(dirname "$0")/.."
ROOT="$(pwd)"
./scripts/need-packages.sh xvfb x11-apps imagemagick
QT="$(./scripts/windows-qt.sh | tail -n 1)"
SHOT="$ROOT/build-win/tests/windows/window_screenshot.exe"
[ -f "$SHOT" ] || { echo "$SHOT is missing: run ORVALEN_WINDOWS_WINDOW=1 scripts/windows.sh first" >&2; exit 1; }

MINGW_CXX=x86_64-w64-mingw32-g++-posix
runtime_dirs=""
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    runtime_dirs="$runtime_dirs;Z:$(dirname "$(readlink -f "$($MINGW_CXX -print-file-name=$dll)")")"
done
export WINEPATH="Z:$QT/bin$runtime_dirs"

. ./scripts/wine-screen-session.sh

for language in ko en; do
    out="$ROOT/docs/main-window-windows-$language.png"
    geometry="$WORK/geometry-$language"
    WINEQT_QPA_PLATFORM=windows "$WINE" explorer /desktop=Orvalen,1100x800 "$SHOT" "Z:$geometry" "$language" COM5 &
    shot_pid=$!
    for _ in $(seq 600); do
        [ -s "$geometry" ] && break
        sleep 0.1
    done
    [ -s "$geometry" ] || { echo "the window did not come up ($language)" >&2; exit 1; }
    sleep 0.5
    # Wine's virtual desktop is the one X window, at the screen's corner, so
    # the window's place on it is its place on the screen.
    read -r x y width height < "$geometry"
    xwd -root -silent > "$WORK/screen.xwd"
    convert "$WORK/screen.xwd" -crop "${width}x${height}+${x}+${y}" +repage "$out"
    wait "$shot_pid"
    "$WINESERVER" -w
    [ -s "$out" ] || { echo "no picture in $out" >&2; exit 1; }
    echo "$out"
done
