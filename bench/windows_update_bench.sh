#!/bin/sh
# The Windows build against the Linux build in one run, each against its own
# orvalen-sim paced at 115200 bit/s: the full update of the largest image
# (239 616 bytes) through orvalenctl flash, alternating Linux and Windows
# (under Wine) `ROUNDS` times, then pause_bench on both (polls per exchange,
# the shortest pause, the CPU of a silent line). Uses build (Linux) and
# build-win (Windows, configured here without Qt, with the benchmarks).
#
#   bench/windows_update_bench.sh            one round
#   ROUNDS=3 bench/windows_update_bench.sh   three, alternating
#   BEFORE=DIR bench/windows_update_bench.sh also DIR/orvalenctl.exe and
#                                            DIR/pause_bench.exe (another
#                                            build, for a before/after)
set -eu
cd "$(dirname "$0")/.."
ROOT="$(pwd)"
ROUNDS="${ROUNDS:-1}"
BEFORE="${BEFORE:-}"
JOBS="${JOBS:-2}"
. ./scripts/cmake-generator.sh

[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$JOBS" --target orvalen-sim orvalenctl pause_bench
cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DORVALEN_WITH_GUI=OFF -DORVALEN_BUILD_BENCH=ON > /dev/null
cmake --build build-win -j "$JOBS" --target orvalenctl pause_bench
SIM="$ROOT/build/sim/orvalen-sim"

. ./scripts/wine-com-ports.sh
start_sim --pace 115200
PTY_LINUX="$PTY"
start_sim --pace 115200
PTY_WINE="$PTY"

# The largest image: noise behind a stack pointer into RAM.
python3 -c '
import random, sys
random.seed(42)
sys.stdout.buffer.write(bytes([0x00, 0x50, 0x00, 0x20]) + bytes(random.getrandbits(8) for _ in range(239616 - 4)))
' > "$WORK/app.bin"

make_com_prefix COM5="$PTY_WINE"
"$WINESERVER" -p > /dev/null 2>&1
"$WINE" cmd /c exit > /dev/null 2>&1

# The update's own time from its JSON, without the start of the program.
seconds() { sed -n 's/.*"seconds":\([0-9.]*\).*/\1/p' "$1"; }
ratio() { echo "scale=3; $1 / $2" | bc; }
# orvalenctl.exe $1 flashes COM5 into $2.
wine_flash() {
    (cd "$WORK" && "$WINE" "$1" --json -q flash app.bin --port COM5 2> /dev/null | tr -d '\r' > "$2")
    [ -n "$(seconds "$WORK/$2")" ] || { echo "an update under Wine failed:" >&2; cat "$WORK/$2" >&2; exit 1; }
}

echo "full update, 239616 bytes, orvalen-sim paced at 115200 bit/s (seconds as orvalenctl reports them)"
for round in $(seq "$ROUNDS"); do
    (cd "$WORK" && "$ROOT/build/cli/orvalenctl" --json -q flash app.bin --port "$PTY_LINUX" > linux.json)
    [ -n "$(seconds "$WORK/linux.json")" ] || { echo "the Linux update failed:" >&2; cat "$WORK/linux.json" >&2; exit 1; }
    wine_flash "$ROOT/build-win/cli/orvalenctl.exe" wine.json
    LINUX_S="$(seconds "$WORK/linux.json")"
    WINE_S="$(seconds "$WORK/wine.json")"
    line="round $round: Linux $LINUX_S s, Windows under Wine $WINE_S s (x $(ratio "$WINE_S" "$LINUX_S"))"
    if [ -n "$BEFORE" ]; then
        wine_flash "$BEFORE/orvalenctl.exe" before.json
        BEFORE_S="$(seconds "$WORK/before.json")"
        line="$line, before $BEFORE_S s (x $(ratio "$BEFORE_S" "$LINUX_S"))"
    fi
    echo "$line"
done

echo "pause_bench, Linux:"
"$ROOT/build/bench/pause_bench" "$PTY_LINUX"
echo "pause_bench, Windows under Wine:"
"$WINE" "$ROOT/build-win/bench/pause_bench.exe" COM5 2> /dev/null | tr -d '\r'
if [ -n "$BEFORE" ]; then
    echo "pause_bench, Windows under Wine, before:"
    "$WINE" "$BEFORE/pause_bench.exe" COM5 2> /dev/null | tr -d '\r'
fi
