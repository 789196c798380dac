#!/bin/sh
# Installs what Orvalen needs to build, run and test on Debian 12. Only
# packages that are missing are installed; safe to run again.
set -eu

PACKAGES="build-essential cmake ninja-build pkg-config qt6-base-dev qt6-l10n-tools qt6-translations-l10n libqt6opengl6-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev
libcli11-dev nlohmann-json3-dev xvfb xauth fonts-nanum lld clang-format-14 clang-14 libclang-rt-14-dev
help2man dpkg-dev file desktop-file-utils appstream lintian bash-completion man-db"

exec "$(dirname "$0")/need-packages.sh" $PACKAGES
