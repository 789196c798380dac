#!/bin/sh
# Checks that the two front ends stay on top: cli/ (orvalenctl) and src/app/
# (the window) are included by nothing below them, and not by each other.
# What both use lives in a src/<area>/ folder. Prints each include that runs
# back up and fails when there is one; ctest runs it as "layering".
#
#   scripts/check-layering.sh [source folder]   (default: this checkout)
set -eu
root="${1:-$(dirname "$0")/..}"
cd "$root"

# "folder pattern" pairs: no file under the folder may include a header whose
# path matches the pattern.
found=0
check() {
    folder="$1"
    pattern="$2"
    hits="$(grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($pattern)/" "$folder" || true)"
    if [ -n "$hits" ]; then
        printf '%s\n' "$hits"
        found=1
    fi
}

for area in src/*/; do
    area="${area%/}"
    [ "$area" = src/app ] && check "$area" cli && continue
    check "$area" 'cli|app'
done
check sim 'cli|app'
check cli app

if [ "$found" -ne 0 ]; then
    echo "check-layering: the includes above reach up into a front end (cli/ or app/);" >&2
    echo "check-layering: move what both need into a src/<area>/ folder without Qt and without words." >&2
    exit 1
fi
echo "check-layering: nothing below the front ends includes cli/ or app/"
