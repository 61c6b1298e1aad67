#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the man pages zorvane(1) and zorvane-cli(1) under PREFIX: man reads them
# without a warning (and finds them by name when PREFIX is /usr), zorvane-cli(1) has
# the sections a reader looks for, and its OPTIONS list every option that CLI's usage
# texts name, each once.
# Usage: scripts/check-manuals.sh PREFIX path/to/zorvane-cli
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 PREFIX path/to/zorvane-cli" >&2
    exit 2
fi
prefix="$1"
cli="$2"
fail() {
    echo "check-manuals: $*" >&2
    exit 1
}

render() {
    LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$1" 2>/dev/null | col -bx
}

for page in zorvane zorvane-cli; do
    file="$prefix/share/man/man1/$page.1.gz"
    [ -f "$file" ] || fail "$file is missing"
    if [ "$prefix" = /usr ]; then
        [ "$(man -w "$page")" = "$file" ] || fail "man finds '$(man -w "$page")' for $page"
    fi
    warnings="$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
        man --warnings -E UTF-8 -l "$file" 2>&1 >/dev/null)"
    [ -z "$warnings" ] || fail "man reports for $file: $warnings"
    echo "$file"
done

page="$(render "$prefix/share/man/man1/zorvane-cli.1.gz")"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" ENVIRONMENT FILES EXAMPLES \
    "SEE ALSO"; do
    grep -qx "$section" <<<"$page" || fail "zorvane-cli(1) has no $section section"
done
options_section="$(awk '/^OPTIONS$/ { inside = 1; next } /^[A-Z]/ { inside = 0 } inside' <<<"$page")"

# Every long option that the general usage or a command's usage shows.
usage_texts="$("$cli" --help)"
commands="$(awk '/^Commands:/ { inside = 1; next } /^$/ { inside = 0 }
    inside && /^  [a-z]/ { print $1 }' <<<"$usage_texts" | sort -u)"
for command in $commands; do
    [ "$command" = help ] && continue
    usage_texts+=$'\n'"$("$cli" "$command" --help)"
done
options="$(grep -Eo '^  (-[a-zA-Z], )?--[a-z][a-z-]*' <<<"$usage_texts" | grep -Eo -- '--[a-z-]+' | sort -u)"
[ -n "$options" ] || fail "no options found in zorvane-cli's usage texts"
for option in $options; do
    count="$(grep -Ec -- "^ {7}(-[a-zA-Z], )?$option( |$)" <<<"$options_section" || true)"
    [ "$count" -eq 1 ] || fail "zorvane-cli(1) lists $option $count times in OPTIONS"
done
echo "zorvane-cli(1) has every section and lists each of its options once:" $options
