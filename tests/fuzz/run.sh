#!/bin/sh
# Fuzzes the readers with libFuzzer: builds the clang configuration (coverage, AddressSanitizer
# and UndefinedBehaviorSanitizer over the reading libraries) in build-fuzz/, then runs harnesses.
#   sh tests/fuzz/run.sh                 every harness for 60 seconds
#   sh tests/fuzz/run.sh json 600        one harness for ten minutes
# New inputs go to build-fuzz/corpus/<name>/ (the committed seeds are only read); a crash is
# saved in build-fuzz/ as crash-<hash>, which `build/tests/fuzz/fuzz_seeds <name> <file>` replays.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
clang=""
for version in 19 18 17 16; do
  command -v "clang++-$version" >/dev/null 2>&1 && { clang=$version; break; }
done
if [ -z "$clang" ]; then
  echo "libFuzzer needs clang 16 or later (clang-19 and libclang-rt-19-dev from scripts/deps/tests)" >&2
  exit 1
fi
build="$root/build-fuzz"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}" CCACHE_NOHASHDIR=1
CC="clang-$clang" CXX="clang++-$clang" cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZEL_FUZZ=ON -DZEL_BENCHMARKS=OFF \
  -DZEL_ONLY="lib/base;lib/json;core/i18n;core/markup;zel/model;scrivlane/doc;scrivlane/docx;scrivlane/engine;scrivlane/proof;tests/fuzz" \
  >/dev/null
names=${1:-$(sed -n 's/^zel_fuzz(\([a-z_]*\) .*/\1/p' "$root/tests/fuzz/CMakeLists.txt")}
seconds=${2:-60}
targets=""
for name in $names; do targets="$targets fuzz_$name"; done
# shellcheck disable=SC2086
cmake --build "$build" --parallel "${ZEL_JOBS:-6}" --target fuzz_seeds $targets
cd "$build"
for name in $names; do
  mkdir -p "corpus/$name"
  echo "== $name"
  "./tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
    "corpus/$name" "$root/tests/fuzz/corpus/$name"
done
