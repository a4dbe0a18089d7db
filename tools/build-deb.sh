#!/usr/bin/env bash
# Builds the Debian package into build/deb/: a release build laid out as
# Debian's games are (/usr/games/quelvane, its data in /usr/share/games/quelvane),
# whose dependencies dpkg-shlibdeps works out. Prints the package's path.
#
# The game is compiled and linked with Debian's hardening flags, as
# dpkg-buildflags gives them with every hardening feature on (fortified
# functions, stack protector, read-only relocations bound at start); only
# the game is built, since the package holds nothing else. The licences go
# into the copyright file alone, as Debian's policy asks.
set -euo pipefail
cd "$(dirname "$0")/.."
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cxxflags=$(dpkg-buildflags --get CXXFLAGS)
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B build/deb -DCMAKE_BUILD_TYPE=Release -DQUELVANE_TESTS=OFF -DQUELVANE_BENCHMARKS=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
    -DQUELVANE_INSTALL_DATADIR=share/games/quelvane -DQUELVANE_INSTALL_LICENSES=OFF \
    -DCMAKE_CXX_FLAGS="$cppflags $cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >&2
cmake --build build/deb -j"$(nproc)" --target quelvane >&2
# As Debian's own packages are stripped: without the compilers' notes either.
strip --remove-section=.comment --remove-section=.note build/deb/quelvane
rm -f build/deb/quelvane_*.deb
(cd build/deb && cpack -G DEB >&2)
ls "$PWD"/build/deb/quelvane_*.deb
