#!/bin/sh
# Installs the Debian packages the build and the tests need. Each library keeps
# its own list in scripts/deps/*.txt; apt-get runs only when something is missing.
# With --tests it also installs the peers that only tests and benchmarks run
# (scripts/deps/tests/*.txt), which the client itself never needs.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
lists="$here/deps/*.txt"
[ "${1:-}" = "--tests" ] && lists="$lists $here/deps/tests/*.txt"
# shellcheck disable=SC2086
wanted=$(cat $lists | sed -e 's/#.*//' | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)
missing=""
for p in $wanted; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0
echo "installing:$missing"
export DEBIAN_FRONTEND=noninteractive
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
$SUDO apt-get update -q
# shellcheck disable=SC2086
$SUDO apt-get install -y -q --no-install-recommends $missing
