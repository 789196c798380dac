#!/bin/sh
# Checks that the C++ lines changed by the last commit(s) follow .clang-format
# (clang-format 14); the rest of the tree is left as it is. Prints the wanted
# formatting and fails when a changed line differs from it.
#
#   scripts/check-format.sh            lines changed since the merge base with
#                                      main (on main itself: by the last commit)
#   scripts/check-format.sh <commit>   lines changed since <commit>
#
# To format your own changed lines: git clang-format-14 <commit>
set -eu
cd "$(dirname "$0")/.."

for p in clang-format-14 git; do
    command -v "$p" > /dev/null || { echo "check-format: $p is missing (scripts/setup-debian.sh installs it)" >&2; exit 2; }
done

head="$(git rev-parse HEAD)"
base="${1:-}"
if [ -z "$base" ]; then
    for ref in origin/main main; do
        git rev-parse -q --verify "$ref^{commit}" > /dev/null || continue
        merge_base="$(git merge-base HEAD "$ref")"
        if [ "$merge_base" != "$head" ]; then
            base="$merge_base"
            break
        fi
    done
fi
if [ -z "$base" ]; then
    # On main: the last commit (all of a merged branch when it is a merge).
    if git rev-parse -q --verify HEAD~1 > /dev/null; then
        base="HEAD~1"
    else
        base="$(git hash-object -t tree /dev/null)" # the first commit: every line
    fi
fi

out="$(git clang-format-14 --binary clang-format-14 --extensions cpp,h --diff "$base" "$head" 2>&1)" || {
    echo "$out" >&2
    exit 2
}
if printf '%s\n' "$out" | grep -q '^diff '; then
    printf '%s\n' "$out"
    echo "check-format: lines changed since $(git rev-parse --short "$base") are not formatted as .clang-format says;" >&2
    echo "check-format: run 'git clang-format-14 $(git rev-parse --short "$base")' and commit the result." >&2
    exit 1
fi
echo "check-format: the lines changed since $(git rev-parse --short "$base") are formatted"
