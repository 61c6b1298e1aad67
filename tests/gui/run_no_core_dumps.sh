#!/bin/sh
# SPDX-License-Identifier: MIT
# The running desktop program can leave no core dump: its core size limits, soft and
# hard, are 0 (the soft one often is anyway), so a crash cannot write the passwords
# and keys in its memory to disk.
program=$1
scratch=$(mktemp -d) || exit 2
env HOME="$scratch" XDG_DATA_HOME="$scratch" QT_QPA_PLATFORM=offscreen "$program" \
    >"$scratch/out" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -rf "$scratch"' EXIT
# The limit is set at start; wait until the window's settings file shows it is up.
tries=0
until [ -e "$scratch/zorvane/zorvane.ini" ] || [ $tries -ge 100 ]; do
    sleep 0.1
    tries=$((tries + 1))
done
kill -0 "$pid" 2>/dev/null || { echo "zorvane ended early:"; cat "$scratch/out"; exit 1; }
limits=$(grep '^Max core file size' "/proc/$pid/limits")
case $limits in
    *" 0 "*" 0 "*) echo "ok: $limits" ;;
    *) echo "core dumps allowed: $limits"; exit 1 ;;
esac
