#!/bin/bash
# Builds the Debian package from a build tree, unpacks it into a scratch root
# (as dpkg would lay it out) and checks that everything the desktop entry,
# the metainfo, the man pages and the completion name is where they name it.
#   check_package.sh BUILD_DIR SCRATCH_DIR APP_ID VERSION
set -u
build=$1 scratch=$2 app_id=$3 version=$4
programs="orvalen orvalenctl orvalen-sim"
icon_sizes="16 24 32 48 64 128 256"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

rm -rf "$scratch"
mkdir -p "$scratch"
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log"
    echo "FAIL: cpack could not build the package"
    exit 1
fi
deb=$(ls "$scratch"/out/orvalen_"$version"_*.deb 2>/dev/null)
if [ ! -f "$deb" ]; then
    echo "FAIL: no orvalen_${version}_*.deb in $scratch/out"
    exit 1
fi
root=$scratch/root
dpkg -x "$deb" "$root"
dpkg-deb -e "$deb" "$scratch/control"
echo "Package $deb unpacked into $root"

# --- control: dependencies, the dialout note --------------------------------
depends=$(dpkg-deb -f "$deb" Depends)
case $depends in *"fonts-nanum | fonts-noto-cjk"*) ;; *) fail "Depends lacks the Hangul font: $depends" ;; esac
case $depends in *libqt6widgets6*) ;; *) fail "Depends lacks Qt's widgets library: $depends" ;; esac
dpkg-deb -f "$deb" Description | grep -q dialout || fail "the description does not mention dialout"
[ -x "$scratch/control/postinst" ] || fail "no executable postinst"
grep -q dialout "$scratch/control/postinst" || fail "postinst does not mention dialout"
for top in "$root"/*; do
    [ "$(basename "$top")" = usr ] || fail "file outside /usr: $top"
done

# --- programs and their man pages -------------------------------------------
for program in $programs; do
    binary=$root/usr/bin/$program
    [ -x "$binary" ] || { fail "$program is not in /usr/bin"; continue; }
    first=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$binary" --version | head -n 1)
    [ "$first" = "$program $version" ] || fail "$program --version says '$first'"
    page=$(man -M "$root/usr/share/man" -w "$program" 2>/dev/null)
    case $page in
        "$root"/*) ;;
        *) fail "man finds no page for $program in the package"; continue ;;
    esac
    zcat "$page" | grep -q "^\.TH \"\?$(echo "$program" | tr a-z A-Z)\"\? \"\?1" || fail "$page is not section 1 of $program"
    # Every page the SEE ALSO section names is in the package.
    for named in $(zcat "$page" | sed -n 's/^\.BR \([a-z-]*\) (1).*/\1/p'); do
        [ -f "$root/usr/share/man/man1/$named.1.gz" ] || fail "$page names $named(1), which is not packed"
    done
done

# --- desktop entry and icons -------------------------------------------------
desktop=$root/usr/share/applications/$app_id.desktop
if [ -f "$desktop" ]; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
    key() { sed -n "s/^$1=//p" "$desktop" | head -n 1; }
    for field in Exec TryExec; do
        command=$(key "$field" | cut -d ' ' -f 1)
        case $command in /*) path=$root$command ;; *) path=$root/usr/bin/$command ;; esac
        [ -x "$path" ] || fail "$field=$command of the desktop entry is not a packed program"
    done
    icon=$(key Icon)
    [ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon.svg"
    for size in $icon_sizes; do
        png=$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
        if [ ! -f "$png" ]; then
            fail "no ${size}x${size} icon $icon.png"
            continue
        fi
        # Width and height from the PNG header, big-endian words at 16 and 20.
        dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }')
        [ "$dims" = "${size}x${size}" ] || fail "$png is $dims"
    done
else
    fail "no desktop entry $app_id.desktop"
fi

# --- AppStream metainfo ------------------------------------------------------
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
if [ -f "$metainfo" ]; then
    appstreamcli validate --no-net "$metainfo" >"$scratch/appstream.log" 2>&1 ||
        { cat "$scratch/appstream.log"; fail "appstreamcli rejects $metainfo"; }
    grep -q "<id>$app_id</id>" "$metainfo" || fail "the metainfo's id is not $app_id"
    launchable=$(sed -n 's/.*<launchable type="desktop-id">\(.*\)<\/launchable>.*/\1/p' "$metainfo")
    [ -f "$root/usr/share/applications/$launchable" ] || fail "the metainfo launches $launchable, not packed"
    for binary in $(sed -n 's/.*<binary>\(.*\)<\/binary>.*/\1/p' "$metainfo"); do
        [ -x "$root/usr/bin/$binary" ] || fail "the metainfo provides $binary, not packed"
    done
    grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo's release is not $version"
else
    fail "no metainfo $app_id.metainfo.xml"
fi

# --- bash completion: every verb and option --help shows is offered ---------
completion=$root/usr/share/bash-completion/completions/orvalenctl
complete_line() {
    PATH="$root/usr/bin:$PATH" bash -c '
        source /usr/share/bash-completion/bash_completion
        source "$1"
        COMP_LINE=$2
        COMP_POINT=${#COMP_LINE}
        read -r -a COMP_WORDS <<<"$COMP_LINE"
        [[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        _orvalenctl orvalenctl "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" "$1"
}
help_verbs() { "$root/usr/bin/orvalenctl" "$@" --help | sed -n '/^Subcommands:/,/^$/s/^  \([a-z-]*\) .*/\1/p'; }
help_options() { "$root/usr/bin/orvalenctl" "$@" --help | sed -n '/^Options:/,/^$/p' | grep -o -- '--[a-z-]*'; }
expect_offered() { # LINE WORD...
    local line=$1 offered
    shift
    offered=$(complete_line "$line")
    for word in "$@"; do
        grep -qx -- "$word" <<<"$offered" || fail "'$line<TAB>' does not offer $word"
    done
}
if [ -f "$completion" ]; then
    bash -n "$completion" || fail "$completion is not valid bash"
    expect_offered "orvalenctl " $(help_verbs)
    expect_offered "orvalenctl --" $(help_options)
    expect_offered "orvalenctl settings " $(help_verbs settings)
    for verb in $(help_verbs); do
        expect_offered "orvalenctl --port /dev/ttyS0 $verb --" $(help_options "$verb")
        expect_offered "orvalenctl -p /dev/ttyS0 $verb --" $(help_options "$verb")
    done
else
    fail "no bash completion for orvalenctl"
fi

# --- licence and history ------------------------------------------------------
doc=$root/usr/share/doc/orvalen
for file in LICENSE THIRD_PARTY_NOTICES.md copyright changelog.gz; do
    [ -f "$doc/$file" ] || fail "no /usr/share/doc/orvalen/$file"
done
if [ -f "$doc/copyright" ]; then
    head -n 1 "$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
        fail "the copyright file is not machine-readable"
    # Every licence a program carries: ours, what is compiled in or embedded,
    # and the Qt libraries it links.
    for licence in Expat BSD-3-clause "GPL-3 with Qt-1.0 exception" LGPL-3; do
        grep -qx "License: $licence" "$doc/copyright" || fail "the copyright file has no licence paragraph $licence"
    done
fi
if [ -f "$doc/changelog.gz" ]; then
    top=$(zcat "$doc/changelog.gz" | head -n 1)
    case $top in "orvalen ($version) "*) ;; *) fail "the changelog starts with '$top', not version $version" ;; esac
fi

# --- the desktop program's own page and metainfo ----------------------------
orvalen_page=$root/usr/share/man/man1/orvalen.1.gz
for section in KEYS "FIRMWARE IMAGE" FILES; do
    zcat "$orvalen_page" | grep -q "^\.SH \"\?$section\"\?" || fail "the page of orvalen has no $section section"
done
zcat "$orvalen_page" | grep -q 239616 || fail "the page of orvalen does not give the image's size limits"
if [ -f "$metainfo" ]; then
    grep -q '<url type="homepage">' "$metainfo" || fail "the metainfo names no homepage"
    grep -q '<screenshot type="default">' "$metainfo" || fail "the metainfo shows no screenshot"
    grep -qi 'counter view' "$metainfo" || fail "the metainfo does not describe the counter view"
fi

# --- Debian's own checks: errors and warnings fail ---------------------------
if command -v lintian >/dev/null; then
    lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1 ||
        { cat "$scratch/lintian.log"; fail "lintian finds errors or warnings in $deb"; }
    grep -E '^(E|W): ' "$scratch/lintian.log" && fail "lintian reports the lines above"
    # desktop-file-validate and appstreamcli validate ran above.
else
    fail "lintian is not installed (scripts/setup-debian.sh installs it)"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "Package checks passed"
