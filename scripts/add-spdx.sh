#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Puts the licence line at the top of every source file that lacks it (after the
# #! line of a script). Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."
tag='SPDX-License-Identifier: MIT'

add_line() { # FILE COMMENT-PREFIX
    local file=$1 line="$2 $tag"
    grep -q "$tag" "$file" && return 0
    if head -n1 "$file" | grep -q '^#!'; then
        sed -i "1a $line" "$file"
    else
        sed -i "1i $line" "$file"
    fi
}

scripts/source-files.sh cpp | while read -r f; do add_line "$f" '//'; done
scripts/source-files.sh script | while read -r f; do add_line "$f" '#'; done
