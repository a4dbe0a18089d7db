#!/usr/bin/env bash
# Installs what is missing, checks the house conventions (formatting, the
# layer rules of includes, clang-tidy), then builds and runs the whole test
# suite twice: a normal build and one under AddressSanitizer and
# UndefinedBehaviorSanitizer, both with warnings treated as errors.
# Between the two builds, checks an install into a scratch prefix and builds
# the Debian package.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
quelvane_install_packages "${QUELVANE_BUILD_PACKAGES[@]}" "${QUELVANE_TEST_PACKAGES[@]}"

jobs="$(nproc)"

mapfile -t cxx_files < <(find src tests bench tools \( -name '*.h' -o -name '*.cpp' \) | sort)
if ! clang-format --dry-run --Werror "${cxx_files[@]}"; then
    echo "test.sh: the lines above do not follow .clang-format;" \
        "run 'clang-format -i FILE' on each file named and commit the result." >&2
    exit 1
fi
tools/check-includes.sh

# libstdc++ checks every container index and iterator in the normal build too.
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELVANE_WERROR=ON -DCMAKE_CXX_FLAGS=-D_GLIBCXX_ASSERTIONS
cmake --build build/test -j"$jobs"
ctest --test-dir build/test --output-on-failure -j"$jobs"
# The installed game, its desktop files and the Debian package.
bash tools/install-test.sh build/test

# The checks and their reasons are in .clang-tidy; the build above wrote the
# compile_commands.json it reads.
# run-clang-tidy always colours its output; the log is kept plain.
if ! run-clang-tidy -p build/test -j"$jobs" -quiet "$PWD/(src|tools)/" 2>&1 |
    sed 's/\x1b\[[0-9;]*m//g' >build/test/clang-tidy.log; then
    grep -E -A3 'error:|warning:' build/test/clang-tidy.log >&2 || cat build/test/clang-tidy.log >&2
    echo "test.sh: clang-tidy found the problems above (full log: build/test/clang-tidy.log);" \
        "fix the code, or disable the check in .clang-tidy with a one-line reason." >&2
    exit 1
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELVANE_WERROR=ON -DQUELVANE_SANITIZE=ON -DQUELVANE_BENCHMARKS=OFF
cmake --build build/sanitize -j"$jobs"
ctest --test-dir build/sanitize --output-on-failure -j"$jobs"
