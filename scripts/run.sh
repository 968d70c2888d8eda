#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it: in a window when a display exists,
# otherwise the headless demo. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target whiskerfield
exe=build/release/apps/whiskerfield/whiskerfield
if [ $# -gt 0 ]; then
  exec "$exe" "$@"
elif [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$exe"
else
  exec "$exe" --headless --seconds 10
fi
