#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command on a private virtual display that has a notification area
# (Xvfb with trayer), so that the real tray icon can be tested; the offscreen
# platform of the other GUI tests has none.
set -euo pipefail

for tool in Xvfb trayer; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is not installed; run scripts/install-deps.sh" >&2
        exit 1
    fi
done

work=$(mktemp -d)
trayer_pid=""
cleanup() {
    [ -n "$trayer_pid" ] && kill "$trayer_pid" 2>/dev/null
    kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
# Xvfb writes the display number it picked to fd 3, so parallel runs never clash.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
trap cleanup EXIT

for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"

trayer --edge bottom --align right --widthtype request >/dev/null 2>&1 &
trayer_pid=$!
# trayer owns the tray selection within a moment of starting.
sleep 1

QT_QPA_PLATFORM=xcb "$@"
