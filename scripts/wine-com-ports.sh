# Sourced (not run) by the scripts that try the Windows programs under Wine
# against virtual repeaters, windows.sh and bench/windows_update_bench.sh: a
# throw-away Wine prefix in $WORK, repeaters started with start_sim, and their
# pseudo-terminals made COM ports of the prefix with make_com_prefix. Needs
# SIM (the normal build's orvalen-sim); sets WINE, WINESERVER, WORK and
# WINEPREFIX, and takes everything down again when the script exits.
WINE="$(command -v wine64 || echo /usr/lib/wine/wine64)"
WINESERVER="$(command -v wineserver || echo /usr/lib/wine/wineserver)"
WORK="$(mktemp -d)"
SIM_PIDS=""
export WINEPREFIX="$WORK/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine_com_cleanup() {
    for pid in $SIM_PIDS; do kill "$pid" 2>/dev/null || true; done
    [ -d "$WINEPREFIX" ] && "$WINESERVER" -k 2>/dev/null || true
    rm -rf "$WORK"
}
trap wine_com_cleanup EXIT
trap 'exit 1' INT TERM

# Starts a repeater with the given options; its pseudo-terminal goes to $PTY.
start_sim() {
    out="$WORK/sim-$(echo $SIM_PIDS | wc -w).out"
    "$SIM" --no-publish "$@" > "$out" 2>&1 &
    SIM_PIDS="$SIM_PIDS $!"
    for _ in $(seq 100); do
        PTY="$(head -n 1 "$out")"
        [ -n "$PTY" ] && return 0
        sleep 0.05
    done
    echo "orvalen-sim did not start:" >&2
    cat "$out" >&2
    exit 1
}

# make_com_prefix COM5=/dev/pts/3 ...: the prefix, with each pseudo-terminal
# as the COM port named. Wine's mount manager makes a COM port, its dosdevices
# link and its line in HKLM\HARDWARE\DEVICEMAP\SERIALCOMM from each value of
# the Ports key when the prefix starts; so the prefix is started once more
# after the key is set. No Wine process is left running.
make_com_prefix() {
    mkdir -p "$WINEPREFIX"
    "$WINE" wineboot -i > /dev/null 2>&1
    for port in "$@"; do
        "$WINE" reg add 'HKLM\Software\Wine\Ports' /v "${port%%=*}" /t REG_SZ /d "${port#*=}" /f > /dev/null 2>&1
    done
    "$WINESERVER" -w
    for port in "$@"; do
        ln -sfn "${port#*=}" "$WINEPREFIX/dosdevices/$(echo "${port%%=*}" | tr 'A-Z' 'a-z')"
    done
}
