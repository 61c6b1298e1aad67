#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Hides a 13-byte secret in a 1 GiB carrier and cleans it again with the engine
# driver, under /usr/bin/time -v. Passes when the peak memory stays small (the engine
# streams through a fixed buffer) and the cleaned file equals the carrier.
#
#   bench/large_file.sh <path to engine_large_file> [size in MiB, default 1024]
#
# Needs about twice the size free in $TMPDIR (or /tmp).
set -euo pipefail

driver=${1:?usage: large_file.sh <path to engine_large_file> [size in MiB]}
size_mib=${2:-1024}
limit_kib=$((32 * 1024))

folder=$(mktemp -d "${TMPDIR:-/tmp}/zorvane-large-XXXXXX")
trap 'rm -rf "$folder"' EXIT

# Real bytes rather than a sparse file, so every block is read and written for real.
head -c "$((size_mib * 1024 * 1024))" /dev/urandom > "$folder/carrier.bin"

/usr/bin/time -v "$driver" "$folder/carrier.bin" "$folder/run" 2> "$folder/time.txt"
max_rss_kib=$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$folder/time.txt")
elapsed=$(sed -n 's/^[[:space:]]*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$folder/time.txt")

echo "carrier:            ${size_mib} MiB"
echo "elapsed:            ${elapsed}"
echo "max resident set:   ${max_rss_kib} KiB (limit ${limit_kib} KiB)"

status=0
if [ "$max_rss_kib" -ge "$limit_kib" ]; then
    echo "FAIL: memory grew with the file size" >&2
    status=1
fi
if cmp -s "$folder/carrier.bin" "$folder/run/target.bin"; then
    echo "cleaned file:       equal to the carrier"
else
    echo "FAIL: the cleaned file differs from the carrier" >&2
    status=1
fi
if ls -A "$folder/run" | grep -qvxE 'secret\.txt|target\.bin'; then
    echo "FAIL: files were left beside the target" >&2
    status=1
fi
exit "$status"
