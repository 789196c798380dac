#!/bin/sh
# Pictures of every window in both languages, at 1x and 2x, in a light and a
# dark palette, to look at for clipped, overlapping or unreadable texts:
#
#   scripts/screenshots.sh [FOLDER]      default: build/screenshots
#
# Uses the normal build folder (built here when the programs are missing);
# runs on Qt's offscreen platform, so no display is needed.
set -eu
cd "$(dirname "$0")/.."
OUT="${1:-build/screenshots}"
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "${JOBS:-$(nproc)}" --target language_screenshots counter_view_screenshots
mkdir -p "$OUT"
export QT_QPA_PLATFORM=offscreen
for scale in 1 2; do
    for language in ko en; do
        for palette in light dark; do
            QT_SCALE_FACTOR=$scale build/tests/app/language_screenshots "$OUT" "$language" "$palette" > /dev/null
        done
    done
done
# The counter view at work, both languages, light and dark (1x), as README shows it.
build/tests/app/counter_view_screenshots "$OUT" > /dev/null
echo "$(ls "$OUT" | wc -l) pictures in $OUT"
