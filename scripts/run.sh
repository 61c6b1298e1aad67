#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j2

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec ./build/ui/zorvane
fi

echo "No display found, so the desktop program cannot open its window here."
echo "Start it on a virtual display with:  xvfb-run -a ./build/ui/zorvane"
echo "Meanwhile, here is the command-line front end over the same engine:"
echo
./build/cli/zorvane-cli --help
echo
bash scripts/demo.sh ./build/cli/zorvane-cli
