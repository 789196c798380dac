#!/bin/sh
# Builds everything and runs every test: the normal build (desktop program
# included, GUI tests on Qt's offscreen platform), then all of them again under
# AddressSanitizer + UBSan (window tests included), then the update worker
# under ThreadSanitizer, then the Windows build under Wine (Qt for Windows
# built into its cache on the first run, the window's and the link's tests,
# orvalenctl.exe, the installer), and last the fuzz targets.
#
#   scripts/test.sh              everything
#   JOBS=4 scripts/test.sh       build with 4 jobs (default: all cores)
set -eu
cd "$(dirname "$0")/.."
./scripts/setup-debian.sh
. ./scripts/cmake-generator.sh

JOBS="${JOBS:-$(nproc)}"
# Most tests wait on a serial line or a time-out, not on the processor.
TEST_JOBS="${TEST_JOBS:-6}"
export QT_QPA_PLATFORM=offscreen

# The cases run in batches, a process per batch (cmake/test_batches.cmake):
# starting and ending a test process costs more than most cases, above all
# under the sanitizers, so those take larger batches.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVALEN_TEST_BATCH=8
cmake --build build -j "$JOBS"
ctest --test-dir build -j "$TEST_JOBS" --output-on-failure --timeout 300

# The sanitizer builds keep line tables only (-g1): enough for their reports,
# and much less to compile and link than full debug information.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DORVALEN_SANITIZE=ON \
    -DORVALEN_BUILD_BENCH=OFF -DORVALEN_TEST_BATCH=16
cmake --build build-asan -j "$JOBS"
# The package is checked from the normal build above: it never holds
# sanitizer programs, and packing them holds up every other test.
ctest --test-dir build-asan -j "$TEST_JOBS" --output-on-failure --timeout 300 -LE package

cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DORVALEN_WITH_GUI=OFF -DORVALEN_TSAN=ON \
    -DORVALEN_BUILD_BENCH=OFF -DORVALEN_TEST_BATCH=16
cmake --build build-tsan -j "$JOBS" --target update_tests
ctest --test-dir build-tsan -j "$TEST_JOBS" --output-on-failure --timeout 300 -L update

# The Windows build (window, link, orvalenctl and installer), run under Wine
# against the virtual repeater.
./scripts/windows.sh

# The libFuzzer targets (clang, ASan + UBSan) over their seed corpora, each
# for a short bounded time; scripts/fuzz.sh SECONDS fuzzes longer.
./scripts/fuzz.sh "${FUZZ_SECONDS:-20}"
