#!/usr/bin/env bash
# Sets everything up, builds, and starts the game on the default scene.
# Extra arguments go to the game (see `crownhold --help`).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh" "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  limit=(--seconds 60)
  for a in "$@"; do
    case "$a" in --frames|--frames=*|--seconds|--seconds=*) limit=() ;; esac
  done
  echo "crownhold: no display found; running headless${limit:+ for 60 seconds of game time}"
  exec "$here/build/crownhold" --headless "${limit[@]}" "$@"
fi
exec "$here/build/crownhold" "$@"
