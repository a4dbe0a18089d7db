#!/usr/bin/env bash
# Builds the Debian package into build/deb/: a release build laid out as
# Debian's games are (/usr/games/quelvane, its data in /usr/share/games/quelvane),
# whose dependencies dpkg-shlibdeps works out. Prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/deb -DCMAKE_BUILD_TYPE=Release -DQUELVANE_TESTS=OFF -DQUELVANE_BENCHMARKS=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
    -DQUELVANE_INSTALL_DATADIR=share/games/quelvane >&2
cmake --build build/deb -j"$(nproc)" >&2
rm -f build/deb/quelvane_*.deb
(cd build/deb && cpack -G DEB >&2)
ls "$PWD"/build/deb/quelvane_*.deb
