#!/bin/sh
# Builds everything and runs every test: the normal build (desktop program
# included, GUI tests on Qt's offscreen platform), then the link, model and
# simulator tests under AddressSanitizer + UBSan, then the update worker under
# ThreadSanitizer, and last the Windows link tests and orvalenctl.exe under Wine.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup-debian.sh

JOBS="${JOBS:-$(nproc)}"
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$JOBS"
ctest --test-dir build -j 6 --output-on-failure --timeout 300

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DORVALEN_WITH_GUI=OFF -DORVALEN_SANITIZE=ON -DORVALEN_BUILD_BENCH=OFF
cmake --build build-asan -j "$JOBS"
ctest --test-dir build-asan -j 6 --output-on-failure --timeout 300

cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DORVALEN_WITH_GUI=OFF -DORVALEN_TSAN=ON -DORVALEN_BUILD_BENCH=OFF
cmake --build build-tsan -j "$JOBS" --target update_tests
ctest --test-dir build-tsan -j 6 --output-on-failure --timeout 300 -L update

# The Windows build of the device link and orvalenctl, run under Wine against
# the virtual repeater.
./scripts/windows.sh

# The libFuzzer targets (clang, ASan + UBSan) over their seed corpora, each
# for a short bounded time; scripts/fuzz.sh SECONDS fuzzes longer.
./scripts/fuzz.sh "${FUZZ_SECONDS:-20}"
