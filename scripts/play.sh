#!/usr/bin/env bash
# Sets everything up, builds, and starts the game on the default scene.
# Extra arguments go to the game (see `crownhold --help`).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh" "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "crownhold: no display found; running the default scene headless for 60 seconds"
  exec "$here/build/crownhold" --headless --seconds 60 "$@"
fi
exec "$here/build/crownhold" "$@"
