#!/bin/sh
# Installs what is missing, builds everything and starts the client.
#   sh scripts/run.sh                 the demo service with a seeded organisation, signed in as its demo user
#   sh scripts/run.sh https://host    the client against that server (as whoever is signed in there)
# Further arguments go to the client. Without a server, the client runs in a
# profile folder of its own that trusts the demo service's CA for this run only;
# closing the client stops the demo service.
# With ZEL_DEMO_SIGN_IN=1 the demo user is not signed in beforehand: the client
# opens its sign-in window, where the demo user signs in as ema@marvask.example
# with the password in ZEL_DEMO_PASSWORD (or the one printed at start).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja
cmake --build "$build"

case "${1:-}" in
  http://* | https://*)
    server=$1
    shift
    exec "$build/zel/app/zel" --server "$server" "$@"
    ;;
esac

profile=$(mktemp -d "${TMPDIR:-/tmp}/zel-run.XXXXXX")
chmod 700 "$profile"
mkdir -p "$profile/config" "$profile/data" "$profile/state" "$profile/runtime" "$profile/service"
chmod 700 "$profile/runtime"
service_pid=""
stop_service() {
  if [ -n "$service_pid" ]; then
    kill "$service_pid" 2>/dev/null || true
    wait "$service_pid" 2>/dev/null || true
  fi
  rm -rf "$profile"
}
trap stop_service EXIT INT TERM

enrol=--enrol
[ "${ZEL_DEMO_SIGN_IN:-}" = 1 ] && enrol=""
# shellcheck disable=SC2086
XDG_CONFIG_HOME="$profile/config" XDG_DATA_HOME="$profile/data" XDG_RUNTIME_DIR="$profile/runtime" \
  "$build/tests/service/zel-demo-service" --folder "$profile/service" $enrol &
service_pid=$!
tries=0
while [ ! -s "$profile/service/base" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ] || ! kill -0 "$service_pid" 2>/dev/null; then
    echo "the demo service did not start" >&2
    exit 1
  fi
  sleep 0.1
done
if [ -z "$enrol" ]; then
  if [ -s "$profile/service/password" ]; then
    echo "sign in as ema@marvask.example with the password $(cat "$profile/service/password")"
  else
    echo "sign in as ema@marvask.example with the password in ZEL_DEMO_PASSWORD"
  fi
fi

status=0
XDG_CONFIG_HOME="$profile/config" XDG_DATA_HOME="$profile/data" XDG_STATE_HOME="$profile/state" \
  XDG_RUNTIME_DIR="$profile/runtime" SSL_CERT_FILE="$profile/service/ca/ca.pem" \
  "$build/zel/app/zel" --server "$(cat "$profile/service/base")" "$@" || status=$?
exit "$status"
