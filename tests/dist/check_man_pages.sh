#!/bin/bash
# The man pages as the build writes them: help2man runs in the C locale, so
# a page must carry no character it could not write ("???"), and SEE ALSO
# names the other programs' pages, not the page itself.
# Usage: check_man_pages.sh MAN_FOLDER PROGRAM...
set -u
folder=$1
shift
status=0
fail() { echo "FAIL: $*" >&2; status=1; }
for program in "$@"; do
    page=$folder/$program.1.gz
    [ -f "$page" ] || { fail "no page $page"; continue; }
    text=$(zcat "$page")
    grep -q '???' <<<"$text" && fail "$page holds '???' where help2man met a character it could not write"
    LC_ALL=C grep -q '[^[:print:][:space:]]' <<<"$text" && fail "$page holds characters outside ASCII"
    named=$(sed -n '/^\.SH "\?SEE ALSO"\?/,/^\.SH/s/^\.BR \([a-z-]*\) (1).*/\1/p' <<<"$text")
    [ -n "$named" ] || fail "$page names no other page under SEE ALSO"
    for other in $named; do
        [ "$other" != "$program" ] || fail "$page names itself under SEE ALSO"
    done
done
exit $status
