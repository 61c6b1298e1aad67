#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes files to try Zorvane with into FOLDER: picture.bmp (a 64x64 colour gradient),
# secret.txt and the password file password.txt.
# Usage: scripts/sample-files.sh FOLDER
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 FOLDER" >&2
    exit 2
fi

# Little-endian 32-bit number as printf escapes.
le32() {
    printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) \
        $(($1 >> 16 & 255)) $(($1 >> 24 & 255))
}

# A 64x64 24-bit BMP with a colour gradient: 54 bytes of headers, then rows of
# blue, green, red bytes from the bottom up (192 bytes a row, no padding needed).
write_bmp() {
    local width=64 height=64 pixels=$((64 * 64 * 3)) format x y hex
    format="BM$(le32 $((54 + pixels)))$(le32 0)$(le32 54)"
    format+="$(le32 40)$(le32 $width)$(le32 $height)\\x01\\x00\\x18\\x00"
    format+="$(le32 0)$(le32 $pixels)$(le32 2835)$(le32 2835)$(le32 0)$(le32 0)"
    for ((y = 0; y < height; y++)); do
        for ((x = 0; x < width; x++)); do
            printf -v hex '\\x%02x\\x%02x\\x%02x' $((x * 4)) $((y * 4)) $((255 - x * 2))
            format+="$hex"
        done
    done
    printf "$format" >"$1"
}

# 24 characters from 64 (about 144 bits), one line.
random_password() {
    head -c 18 /dev/urandom | base64 | tr '+/' '-_'
}

mkdir -p "$1"
write_bmp "$1/picture.bmp"
printf 'Meet at the old mill at noon.\nBring the map.\n' >"$1/secret.txt"
# A password drawn afresh each time: one printed here would be public, and a sealed
# file refuses the example passwords of its documents.
random_password >"$1/password.txt"
