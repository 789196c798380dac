#!/bin/sh
# Builds Orvalen and starts the desktop program with a virtual repeater
# attached: the repeater's port is published, so it is in the port list;
# choose it and press Open. The repeater stops when the program ends.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup-debian.sh
. ./scripts/cmake-generator.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target orvalen orvalen-sim orvalenctl

FIFO_DIR="$(mktemp -d)"
mkfifo "$FIFO_DIR/out"
./build/sim/orvalen-sim "$@" > "$FIFO_DIR/out" &
SIM_PID=$!
trap 'kill $SIM_PID 2>/dev/null; rm -rf "$FIFO_DIR"' EXIT INT TERM
read -r PORT < "$FIFO_DIR/out"
cat "$FIFO_DIR/out" > /dev/null &
echo "Virtual repeater on $PORT"
./build/cli/orvalenctl --port "$PORT" identify

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display found: starting the program under Xvfb (set DISPLAY to use your own)."
    xvfb-run -a -s "-screen 0 1280x800x24" ./build/src/app/orvalen
else
    ./build/src/app/orvalen
fi
