#!/bin/sh
# Installs what is missing, builds everything and runs every test.
#   scripts/test.sh          RelWithDebInfo build in build/
#   scripts/test.sh --asan   AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" --tests
sh "$root/scripts/format.sh" --check
build="$root/build"
# Paths relative to the checkout, so clones in other folders share the compiler cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}" CCACHE_NOHASHDIR=1
flags=""
if [ "${1:-}" = "--asan" ]; then
  build="$root/build-asan"
  flags="-DZEL_SANITIZE=ON -DZEL_BENCHMARKS=OFF"
  LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  export LSAN_OPTIONS
fi
# shellcheck disable=SC2086
cmake -S "$root" -B "$build" -G Ninja $flags
cmake --build "$build"
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 900
