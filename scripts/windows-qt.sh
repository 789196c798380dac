#!/bin/sh
# Builds the part of Qt the Windows programs need (Core, Gui, Widgets,
# Network, Test; the windows and offscreen platforms) for x86_64-w64-mingw32
# from Debian's qt6-base source, with Debian's own Qt as host tools, and
# installs it into a cache folder outside the tree:
#
#   ${ORVALEN_CACHE:-$HOME/.cache/orvalen}/qt-6.4.2-mingw64-posix
#
# A cache folder holding the marker written last is complete and used as it
# is. The script prints the folder on its last line.
#
#   scripts/windows-qt.sh           build unless cached
#   JOBS=2 scripts/windows-qt.sh    build with 2 jobs (default: all cores)
set -eu
cd "$(dirname "$0")/.."
JOBS="${JOBS:-$(nproc)}"

QT_VERSION=6.4.2
# The source is the one of the host's Qt, so moc, rcc and uic match it.
QT_SOURCE_VERSION=6.4.2+dfsg-10
CACHE="${ORVALEN_CACHE:-$HOME/.cache/orvalen}"
PREFIX="$CACHE/qt-$QT_VERSION-mingw64-posix"
MARKER="$PREFIX/.orvalen-complete"

if [ -f "$MARKER" ]; then
    echo "Qt for Windows: using the cached build"
    echo "$PREFIX"
    exit 0
fi

# --- tools -------------------------------------------------------------------

./scripts/need-packages.sh g++-mingw-w64-x86-64-posix cmake ninja-build dpkg-dev qt6-base-dev qt6-base-dev-tools \
    debian-archive-keyring ca-certificates

# --- source ------------------------------------------------------------------

WORK="$CACHE/qt-$QT_VERSION-mingw64-posix.work"
SRC="$WORK/qtbase"
if [ ! -f "$SRC/.orvalen-unpacked" ]; then
    rm -rf "$WORK"
    mkdir -p "$WORK/apt/lists/partial" "$WORK/apt/archives/partial" "$WORK/fetch"
    # A sources list of our own, with its own package lists and cache: the
    # deb-src entry exists for these two calls only and the system's apt
    # configuration and lists stay as they are.
    cat > "$WORK/apt/sources.list" <<EOF
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
EOF
    set -- -o Dir::Etc::SourceList="$WORK/apt/sources.list" \
        -o Dir::Etc::SourceParts=/nonexistent \
        -o Dir::State::Lists="$WORK/apt/lists" \
        -o Dir::Cache="$WORK/apt" \
        -o Dir::Cache::archives="$WORK/apt/archives" \
        -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= \
        -o APT::Sandbox::User="$(id -un)" \
        -o Debug::NoLocking=1
    apt-get "$@" update -q
    # dpkg-source, run by apt-get source, checks the files against the
    # checksums of the signed source index before it unpacks.
    (cd "$WORK/fetch" && apt-get "$@" source -q "qt6-base=$QT_SOURCE_VERSION")
    mv "$WORK/fetch"/qt6-base-*/ "$SRC"
    rm -rf "$WORK/fetch" "$WORK/apt"
    touch "$SRC/.orvalen-unpacked"
fi

# --- build -------------------------------------------------------------------

# Switches, beyond the modules and tests not built:
# - tabletevent off: Debian's source drops the tablet header the windows
#   platform needs;
# - androiddeployqt off: Debian's cross patch would build it;
# - INPUT_opengl=no: FEATURE_opengl=OFF leaves dynamic GL on;
# - direct2d stays on: without it qwindows.dll does not link;
# - no TLS back end, no image format but PNG (and the built-in BMP, XPM...),
#   no SQL, XML, D-Bus, printing or concurrent: the programs use none.
BUILD="$WORK/build"
mkdir -p "$BUILD"
# The build keeps the toolchain file's path: a copy beside it lets a build
# broken off in one checkout go on from another.
cp cmake/mingw-w64-x86_64.cmake "$WORK/toolchain.cmake"
cmake -S "$SRC" -B "$BUILD" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$WORK/toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DINPUT_opengl=no -DFEATURE_vulkan=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_androiddeployqt=OFF \
    -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF \
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF \
    -DFEATURE_zstd=OFF -DFEATURE_brotli=OFF -DFEATURE_icu=OFF \
    -DFEATURE_ssl=OFF -DFEATURE_openssl=OFF -DFEATURE_schannel=OFF \
    -DFEATURE_png=ON -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF \
    -DFEATURE_system_jpeg=OFF
cmake --build "$BUILD" -j "$JOBS"
rm -rf "$PREFIX"
cmake --install "$BUILD" > /dev/null
# The licences of Qt and of the code compiled into it, for the installer.
mkdir -p "$PREFIX/licenses"
cp "$SRC/LICENSES/LGPL-3.0-only.txt" "$SRC/LICENSES/GPL-3.0-only.txt" "$PREFIX/licenses/"
cp "$SRC/debian/copyright" "$PREFIX/licenses/qtbase-copyright.txt"
for dir in "$SRC"/src/3rdparty/*/; do
    for file in "$dir"LICENSE* "$dir"LICENCE* "$dir"COPYING*; do
        if [ -f "$file" ]; then cp "$file" "$PREFIX/licenses/$(basename "$dir")-$(basename "$file")"; fi
    done
done

touch "$MARKER"
rm -rf "$WORK"
echo "Qt for Windows installed"
echo "$PREFIX"
