#!/bin/sh
# Builds the libFuzzer targets (clang, ASan + UBSan) into build-fuzz and runs
# each for SECONDS (default 60), as many at once as there are jobs (JOBS,
# default: all cores), starting from its seed corpus in fuzz/corpus/<target>.
# New inputs go to build-fuzz/corpus/<target>, so longer runs build on earlier
# ones; the tree's seeds stay as they are.
# A failing input is kept as build-fuzz/crash-<target>-*; rerun it with
#   build-fuzz/fuzz/<target> build-fuzz/crash-<target>-...
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -eu
cd "$(dirname "$0")/.."

SECONDS_EACH="${1:-60}"
[ $# -gt 0 ] && shift
JOBS="${JOBS:-$(nproc)}"
TARGETS="${*:-link_answers_fuzz update_sequence_fuzz settings_json_fuzz profile_numbers_fuzz image_loader_fuzz intel_hex_fuzz s_record_fuzz elf_image_fuzz sim_options_fuzz sim_requests_fuzz}"

if ! command -v clang++-14 >/dev/null 2>&1 || ! ls /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
    ./scripts/setup-debian.sh
fi
. ./scripts/cmake-generator.sh

LAUNCHER=""
command -v ccache >/dev/null 2>&1 && LAUNCHER="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
cmake -S . -B build-fuzz -DORVALEN_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++-14 $LAUNCHER >/dev/null
cmake --build build-fuzz -j "$JOBS" --target $TARGETS

# Each target fuzzes on one processor: the targets run in as many lanes as
# there are jobs, each lane taking every JOBS-th target in turn.
fuzz_one() {
    target=$1
    mkdir -p "build-fuzz/corpus/$target"
    # -rss_limit_mb keeps a runaway allocation a finding rather than a stall.
    if "build-fuzz/fuzz/$target" "build-fuzz/corpus/$target" "fuzz/corpus/$target" \
        -max_total_time="$SECONDS_EACH" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="build-fuzz/crash-$target-" >"build-fuzz/$target.log" 2>&1; then
        echo ok > "build-fuzz/$target.status"
    else
        echo failed > "build-fuzz/$target.status"
    fi
}
echo "Fuzzing each target for $SECONDS_EACH s, $JOBS at a time"
for target in $TARGETS; do rm -f "build-fuzz/$target.status"; done
lane=0
while [ "$lane" -lt "$JOBS" ]; do
    (
        index=0
        for target in $TARGETS; do
            [ $((index % JOBS)) -eq "$lane" ] && fuzz_one "$target"
            index=$((index + 1))
        done
    ) &
    lane=$((lane + 1))
done
wait

status=0
for target in $TARGETS; do
    if [ "$(cat "build-fuzz/$target.status" 2>/dev/null)" != ok ]; then
        echo "$target FAILED; its log: build-fuzz/$target.log"
        tail -n 30 "build-fuzz/$target.log"
        status=1
    else
        printf '%s: ' "$target"
        grep -E "^stat::number_of_executed_units|^Done" "build-fuzz/$target.log" | tr '\n' ' '
        echo
    fi
done
exit $status
