#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the screenshot that the AppStream metainfo shows, assets/screenshots/main-window.png:
# the main window as it opens, at twice its size, under Xvfb with a fresh settings folder.
# Usage: scripts/make-screenshot.sh path/to/zorvane [OUTPUT.png]
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ] || [ ! -x "$1" ]; then
    echo "usage: $0 path/to/zorvane [OUTPUT.png]" >&2
    exit 2
fi
program="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
output="$(realpath -m "${2:-$(dirname "$0")/../assets/screenshots/main-window.png}")"

if [ -z "${ZORVANE_SCREENSHOT_HOME:-}" ]; then
    # Runs this script again inside Xvfb, with a fresh home for the program.
    home="$(mktemp -d "${TMPDIR:-/tmp}/zorvane-screenshot-XXXXXX")"
    trap 'rm -rf "$home"' EXIT
    ZORVANE_SCREENSHOT_HOME="$home" xvfb-run -a -s '-screen 0 1024x768x24 -nolisten tcp' \
        bash "$0" "$program" "$output"
    echo "$output"
    exit
fi

home="$ZORVANE_SCREENSHOT_HOME"
HOME="$home" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home" QT_SCALE_FACTOR=2 \
    "$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
window=""
for ((tries = 0; tries < 50; tries++)); do
    sleep 0.2
    window="$(xwininfo -root -tree | awk '/"Zorvane [0-9.]+": \(/ { print $1; exit }')"
    [ -z "$window" ] || break
done
[ -n "$window" ] || {
    echo "the main window did not appear" >&2
    exit 1
}
# The window draws its pictures after it first shows.
sleep 1
import -window "$window" "$output"
