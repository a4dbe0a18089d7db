#!/usr/bin/env bash
# Installs what is missing, builds the game in release mode and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
quelvane_install_packages "${QUELVANE_BUILD_PACKAGES[@]}"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DQUELVANE_TESTS=OFF -DQUELVANE_BENCHMARKS=OFF
cmake --build build/release -j"$(nproc)" --target quelvane
exec ./build/release/quelvane
