#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when an include crosses the layers the way CONTRIBUTING.md forbids: the
# front ends reach the engine through engine/zorvane/ alone, the engine and the
# settings know no Qt, zorvane-cli knows nothing of the desktop, and the flows
# never reach into the windows.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0

# Fails, saying why ($3), when a file under $1 (of the kinds $4, all sources by
# default) includes a header that matches the pattern $2.
check() {
    local folder=$1 pattern=$2 why=$3 kinds=${4:-'*.h *.cpp'}
    local found kind
    local globs=()
    for kind in $kinds; do globs+=(--include="$kind"); done
    found=$(grep -rnE "${globs[@]}" "^#include [\"<]$pattern" "$folder" || true)
    if [ -n "$found" ]; then
        printf 'check-layers: %s\n%s\n' "$why" "$found" >&2
        status=1
    fi
}

for front in cli flows ui platform report settings; do
    check "$front" 'engine/(operations|format|io|memory|password|work)/' \
        "$front/ includes the engine's inner headers; include engine/zorvane/ instead:"
done
check engine/zorvane 'engine/(operations|format|io|memory|password|work)/' \
    "a public engine header includes an inner one:" '*.h'
check engine 'Q[A-Za-z]' "the engine includes Qt:"
check settings 'Q[A-Za-z]' "the settings helpers include Qt:"
check cli '(flows|ui|platform|report|settings)/' "zorvane-cli includes desktop code:"
check flows 'ui/' "a flow includes a window:"
exit $status
