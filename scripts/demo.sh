#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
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
scripts="$(cd "$(dirname "$0")" && pwd)"

demo="$(mktemp -d "${TMPDIR:-/tmp}/zorvane-demo-XXXXXX")"
trap 'rm -rf "$demo"' EXIT
cd "$demo"
mkdir work

step() {
    printf '\n== %s\n' "$*"
}

step "Making a picture and a secret in $demo"
bash "$scripts/sample-files.sh" .
mv password.txt first.pw
head -c 18 /dev/urandom | base64 >second.pw # a password nobody has printed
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
