#!/usr/bin/env bash
# Walks zorvane-cli through a whole round in a temporary folder: hide a text file
# in a picture, unhide it, change the password, unhide again, clean the picture.
# Checks that every step gives back the original bytes; exits non-zero otherwise.
# Usage: scripts/demo.sh path/to/zorvane-cli
set -euo pipefail

if [ $# -ne 1 ] || [ ! -x "$1" ]; then
    echo "usage: $0 path/to/zorvane-cli" >&2
    exit 2
fi
cli="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"

demo="$(mktemp -d "${TMPDIR:-/tmp}/zorvane-demo-XXXXXX")"
trap 'rm -rf "$demo"' EXIT
cd "$demo"
mkdir work

step() {
    printf '\n== %s\n' "$*"
}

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

step "Making a picture and a secret in $demo"
write_bmp picture.bmp
printf 'Meet at the old mill at noon.\nBring the map.\n' >secret.txt
printf 'hunter22\n' >first.pw
printf 'swordfish\n' >second.pw
ls -l picture.bmp secret.txt

step "zorvane-cli hide secret.txt picture.bmp hidden"
"$cli" --work-dir work hide secret.txt picture.bmp hidden --password-file first.pw
cmp -n "$(stat -c %s picture.bmp)" picture.bmp hidden.bmp
echo "hidden.bmp starts with the picture's bytes and has $(($(stat -c %s hidden.bmp) - $(stat -c %s picture.bmp))) bytes more"

step "zorvane-cli unhide hidden.bmp"
"$cli" --work-dir work unhide hidden.bmp --password-file first.pw
cmp secret.txt '!secret.txt'
echo "!secret.txt equals secret.txt"

step "zorvane-cli passwd hidden.bmp"
"$cli" --work-dir work passwd hidden.bmp --password-file first.pw --new-password-file second.pw

step "zorvane-cli unhide hidden.bmp with the old password (must fail with status 1)"
status=0
"$cli" --work-dir work unhide hidden.bmp --password-file first.pw || status=$?
if [ "$status" -ne 1 ]; then
    echo "expected status 1, got $status" >&2
    exit 1
fi

step "zorvane-cli unhide hidden.bmp with the new password"
rm -- '!secret.txt'
"$cli" --work-dir work unhide hidden.bmp --password-stdin <second.pw
cmp secret.txt '!secret.txt'
echo "!secret.txt equals secret.txt"

step "zorvane-cli clean hidden.bmp"
"$cli" --work-dir work clean hidden.bmp --password-file second.pw
cmp picture.bmp hidden.bmp
echo "hidden.bmp equals picture.bmp again"

if [ -n "$(ls -A work)" ]; then
    echo "work files were left behind" >&2
    exit 1
fi

step "All steps gave back the original bytes."
