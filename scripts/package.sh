#!/bin/sh
# Builds the Debian package build-package/orvalen_<version>_<arch>.deb from a
# Release build of the three programs alone (no tests, no benchmarks). Install
# it with: sudo apt-get install ./build-package/orvalen_*.deb
set -eu
cd "$(dirname "$0")/.."
./scripts/setup-debian.sh
. ./scripts/cmake-generator.sh

cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DORVALEN_BUILD_TESTS=OFF -DORVALEN_BUILD_BENCH=OFF
cmake --build build-package -j "$(nproc)"
(cd build-package && cpack -G DEB)
ls -1 build-package/orvalen_*.deb
