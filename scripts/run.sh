#!/usr/bin/env bash
# Installs what Davav needs on a fresh Debian 12 machine, builds the program and starts
# it from its program directory (build/bin/), which holds the bundled games and cards.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target davav
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run.sh: no display to show the window on (DISPLAY is not set);" \
         "on a machine without one: xvfb-run bash scripts/run.sh" >&2
    exit 1
fi
exec build/bin/davav
