#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole test suite twice:
# a normal build and one under AddressSanitizer and UndefinedBehaviorSanitizer,
# both with warnings treated as errors.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
quelvane_install_packages "${QUELVANE_BUILD_PACKAGES[@]}" "${QUELVANE_TEST_PACKAGES[@]}"

jobs="$(nproc)"

cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELVANE_WERROR=ON
cmake --build build/test -j"$jobs"
ctest --test-dir build/test --output-on-failure -j"$jobs"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELVANE_WERROR=ON -DQUELVANE_SANITIZE=ON -DQUELVANE_BENCHMARKS=OFF
cmake --build build/sanitize -j"$jobs"
ctest --test-dir build/sanitize --output-on-failure -j"$jobs"
