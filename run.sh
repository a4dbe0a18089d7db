#!/usr/bin/env bash
# Installs what is missing, builds the game in release mode and starts it
# with the arguments given, which name files from where run.sh was started;
# the build says what it does on the standard error stream.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
(
    cd "$root"
    source tools/setup.sh
    quelvane_install_packages "${QUELVANE_BUILD_PACKAGES[@]}"
    cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DQUELVANE_TESTS=OFF -DQUELVANE_BENCHMARKS=OFF
    cmake --build build/release -j"$(nproc)" --target quelvane
) >&2
QUELVANE_DATA_DIR="${QUELVANE_DATA_DIR:-$root/content}" exec "$root/build/release/quelvane" "$@"
