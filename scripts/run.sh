#!/bin/sh
# Installs what is missing, builds everything and starts the client.
# With no server given, the client talks to the local stand-in of the service.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja
cmake --build "$root/build"
if [ -x "$root/build/zel/app/zel" ]; then
  exec "$root/build/zel/app/zel" "$@"
fi
echo "built everything; the client's start-up (the zel program) is not built yet" >&2
