#!/bin/sh
# Formats every C++ source of the tree with the repository's .clang-format.
#   scripts/format.sh          rewrites the files in place
#   scripts/format.sh --check  changes nothing; lists the files that differ and fails if any do
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
command -v clang-format >/dev/null 2>&1 || { echo "format: clang-format is not installed" >&2; exit 1; }
files=$(git ls-files '*.h' '*.cpp')
if [ "${1:-}" = "--check" ]; then
  # shellcheck disable=SC2086
  off=$(printf '%s\n' $files | xargs -P "$(nproc)" -n 40 clang-format --style=file --dry-run 2>&1 |
    sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning:.*/\1/p' | sort -u)
  if [ -n "$off" ]; then
    echo "these files differ from .clang-format (run scripts/format.sh):" >&2
    printf '  %s\n' $off >&2
    exit 1
  fi
  exit 0
fi
# shellcheck disable=SC2086
printf '%s\n' $files | xargs -P "$(nproc)" -n 40 clang-format --style=file -i
