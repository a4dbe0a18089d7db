#!/usr/bin/env bash
# Builds the game's threaded parts under ThreadSanitizer into build/tsan and
# runs what exercises their threads: the route tests (test_routes), the
# planet-screen tests (test_screens), whose routes and charts run on a thread
# of their own, and a short autoplay through the real loop. Any report of a
# data race fails the run. Usage: tools/tsan.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${1:-2}"

cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELVANE_WERROR=ON \
    -DQUELVANE_TSAN=ON -DQUELVANE_BENCHMARKS=OFF
cmake --build build/tsan -j"$jobs" --target test_routes test_screens autoplay
built=$SECONDS

# Nothing is suppressed: SDL's libraries are not built with ThreadSanitizer,
# but their locks are still seen, and leaving out what they call would hide
# those and report races that are none.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
build/tsan/test_routes
build/tsan/test_screens --gtest_filter='PlanetScreen*:Quota*:Refusal*:Stranding*'
build/tsan/autoplay --games 1 --planets 2 --seed 3
echo "tsan.sh: no data race found (built in ${built} s, ran in $((SECONDS - built)) s)"
