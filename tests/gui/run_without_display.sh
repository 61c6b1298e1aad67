#!/bin/sh
# SPDX-License-Identifier: MIT
# zorvane with no display at all: one line on standard error that says a display
# is needed and that zorvane-cli works without one, nothing on standard output,
# exit status 1; with file arguments too.
program=$1
scratch=$(mktemp -d) || exit 2
trap 'rm -rf "$scratch"' EXIT
for arguments in "" "$scratch"; do
    # shellcheck disable=SC2086
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$scratch" XDG_DATA_HOME="$scratch" \
        "$program" $arguments >"$scratch/out" 2>"$scratch/err"
    status=$?
    if [ "$status" -ne 1 ]; then
        echo "exit status $status, expected 1 (arguments: '$arguments')"; cat "$scratch/err"; exit 1
    fi
    if [ -s "$scratch/out" ] || [ "$(wc -l <"$scratch/err")" -ne 1 ]; then
        echo "expected one line on standard error only (arguments: '$arguments'):"
        cat "$scratch/out" "$scratch/err"; exit 1
    fi
    grep -q 'display' "$scratch/err" && grep -q 'zorvane-cli works without one' "$scratch/err" || {
        echo "the line does not say what is needed:"; cat "$scratch/err"; exit 1
    }
done
echo "ok: $(cat "$scratch/err")"
