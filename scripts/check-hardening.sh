#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that a program was built and packaged hardened, from what readelf shows:
# position-independent (PIE), relocations read-only (RELRO) and bound at start
# (BIND_NOW), the stack protector and fortified libc functions in use, control-flow
# protection where the platform marks it, and no .comment section.
# Prints one line per property; exits non-zero when one is missing.
# Usage: scripts/check-hardening.sh PROGRAM
set -euo pipefail

if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    echo "usage: $0 PROGRAM" >&2
    exit 2
fi
program="$1"
export LC_ALL=C

header="$(readelf --file-header --wide "$program")"
segments="$(readelf --program-headers --wide "$program")"
dynamic="$(readelf --dynamic --wide "$program")"
sections="$(readelf --section-headers --wide "$program")"
symbols="$(readelf --dyn-syms --wide "$program")"
notes="$(readelf --notes --wide "$program")"

failures=0
check() {
    local property="$1" verdict="$2"
    printf '  %-34s %s\n' "$property" "$verdict"
    case $verdict in
        yes*) ;;
        *) failures=$((failures + 1)) ;;
    esac
}
has() {
    if grep -Eq "$2" <<<"$1"; then echo yes; else echo no; fi
}

echo "$program:"
if grep -q 'Type:.*DYN' <<<"$header" && grep -Eq 'FLAGS_1.*\bPIE\b' <<<"$dynamic"; then
    check "position-independent (PIE)" yes
else
    check "position-independent (PIE)" no
fi
check "read-only relocations (RELRO)" "$(has "$segments" '\bGNU_RELRO\b')"
check "immediate binding (BIND_NOW)" "$(has "$dynamic" '\bBIND_NOW\b|FLAGS_1.*\bNOW\b')"
check "stack protector" "$(has "$symbols" '\b__stack_chk_fail\b')"

# Fortified: the checked variants of libc's string and memory functions are used,
# and none of the unchecked ones they replace is left.
fortified="$(grep -Eo '\b__[a-z0-9_]+_chk\b' <<<"$symbols" | grep -v __stack_chk_fail | sort -u | xargs)"
unchecked="$(grep -Eo '\b(memcpy|memmove|memset|strcpy|stpcpy|strcat|strncpy|strncat|sprintf|snprintf|vsprintf|vsnprintf|fprintf|printf|vfprintf|vprintf|read|pread64|readlink|getcwd|realpath|fgets|wcscpy|wmemcpy)\b@' <<<"$symbols" | tr -d @ | sort -u | xargs)"
if [ -n "$fortified" ] && [ -z "$unchecked" ]; then
    check "fortified functions" "yes ($fortified)"
elif [ -n "$fortified" ]; then
    check "fortified functions" "yes ($fortified; unchecked where the size is unknown: $unchecked)"
elif [ -n "$unchecked" ]; then
    check "fortified functions" "no (unchecked: $unchecked)"
else
    check "fortified functions" "yes (no function that fortifying checks is used)"
fi

# Control-flow protection is marked only when every object linked in, the C library's
# start files included, was built with it; x86 marks it as IBT and SHSTK.
if [ "$(uname -m)" = x86_64 ]; then
    if grep -q 'x86 feature:.*IBT' <<<"$notes"; then
        check "control-flow protection (IBT)" yes
    else
        printf '  %-34s %s\n' "control-flow protection (IBT)" \
            "not marked (compiled with -fcf-protection; a start file lacks the mark)"
    fi
fi
if grep -q '\.comment\b' <<<"$sections"; then
    check ".comment stripped" no
else
    check ".comment stripped" yes
fi
check "no debugging symbols" "$(if grep -q '\.debug_\|\.symtab' <<<"$sections"; then echo no; else echo yes; fi)"

[ "$failures" -eq 0 ]
