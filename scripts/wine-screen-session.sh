# Sourced (not run) by the scripts that try the Windows programs on a screen
# under Wine, windows-installer.sh and windows-screenshots.sh: a throw-away
# Wine prefix in $WORK, one orvalen-sim whose pseudo-terminal is COM5 there,
# and an Xvfb screen. The screen exists before the first Wine program, as a
# user's does: Wine's desktop process, started by the prefix's first program,
# keeps the display it found then. Needs ROOT and the normal build's
# orvalen-sim; sets WINE, WINESERVER, WORK, WINEPREFIX, DISPLAY and PTY, and
# takes everything down again when the script exits.
WINE="$(command -v wine64 || echo /usr/lib/wine/wine64)"
WINESERVER="$(command -v wineserver || echo /usr/lib/wine/wineserver)"
WORK="$(mktemp -d)"
SIM_PID=""
XVFB_PID=""
# A prefix of its own (one that ran headless before keeps a small screen),
# and no menu entries of the host's desktop for the programs' shortcuts.
export WINEPREFIX="$WORK/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine_screen_cleanup() {
    [ -n "$SIM_PID" ] && kill "$SIM_PID" 2>/dev/null || true
    [ -d "$WINEPREFIX" ] && "$WINESERVER" -k 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap wine_screen_cleanup EXIT
trap 'exit 1' INT TERM

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$WORK/display" 2> /dev/null &
XVFB_PID=$!
for _ in $(seq 100); do
    [ -s "$WORK/display" ] && break
    sleep 0.05
done
export DISPLAY=":$(cat "$WORK/display")"

"$ROOT/build/sim/orvalen-sim" --no-publish > "$WORK/sim.out" 2>&1 &
SIM_PID=$!
PTY=""
for _ in $(seq 100); do
    PTY="$(head -n 1 "$WORK/sim.out")"
    [ -n "$PTY" ] && break
    sleep 0.05
done
[ -n "$PTY" ] || { echo "orvalen-sim did not start" >&2; exit 1; }

mkdir -p "$WINEPREFIX"
"$WINE" wineboot -i > /dev/null 2>&1
"$WINE" reg add 'HKLM\Software\Wine\Ports' /v COM5 /t REG_SZ /d "$PTY" /f > /dev/null 2>&1
"$WINESERVER" -w
ln -sfn "$PTY" "$WINEPREFIX/dosdevices/com5"
