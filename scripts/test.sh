#!/bin/sh
# Installs what is missing, builds everything and runs every test.
#   scripts/test.sh                  RelWithDebInfo build in build/
#   scripts/test.sh --asan           AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
#   scripts/test.sh --asan readers   the same over the reading libraries, the client's secrets and
#                                    files and the fuzz seeds only, in build-asan-readers/ (CI's run)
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
  if [ "${2:-}" = "readers" ]; then
    build="$root/build-asan-readers"
    flags="$flags -DZEL_ONLY=lib/base;lib/json;lib/logging;lib/platform;core/i18n;core/markup;core/identity;core/client;zel/model;scrivlane/doc;scrivlane/proof;scrivlane/docx;scrivlane/engine;tests/fuzz"
  fi
  # What is kept on purpose is named, with its reason, in lsan.supp; everything else is a leak.
  LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
  export LSAN_OPTIONS UBSAN_OPTIONS
fi
# shellcheck disable=SC2086
cmake -S "$root" -B "$build" -G Ninja $flags
cmake --build "$build"
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 900
