#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Hides a 1 GiB secret in the ordinary format and sealed, and unhides it again, with
# the engine driver under /usr/bin/time -v. Prints the time and throughput of each and
# their peak memory. Fails when an unhidden file differs from the secret, or when
# memory grows with the file: the ordinary format must stay under 64 MiB, sealing
# under that plus the 256 MiB Argon2id takes per password check.
#
#   bench/seal_throughput.sh <path to engine_seal_throughput> [size in MiB, default 1024]
#
# Needs about four times the size free in $TMPDIR (or /tmp).
set -euo pipefail

driver=${1:?usage: seal_throughput.sh <path to engine_seal_throughput> [size in MiB]}
size_mib=${2:-1024}

folder=$(mktemp -d "${TMPDIR:-/tmp}/zorvane-seal-XXXXXX")
trap 'rm -rf "$folder"' EXIT

head -c "$((size_mib * 1024 * 1024))" /dev/urandom > "$folder/secret.bin"
echo "secret:             ${size_mib} MiB"

status=0
for mode in ordinary sealed; do
    limit_kib=$((64 * 1024))
    [ "$mode" = sealed ] && limit_kib=$(((64 + 256) * 1024))
    /usr/bin/time -v "$driver" "$mode" "$folder/secret.bin" "$folder/$mode" \
        >"$folder/$mode.txt" 2>"$folder/time.txt" || {
        cat "$folder/time.txt" >&2
        exit 1
    }
    cat "$folder/$mode.txt"
    max_rss_kib=$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$folder/time.txt")
    echo "$mode max resident set: ${max_rss_kib} KiB (limit ${limit_kib} KiB)"
    if [ "$max_rss_kib" -ge "$limit_kib" ]; then
        echo "FAIL: $mode memory grew with the file size" >&2
        status=1
    fi
    if ! cmp -s "$folder/secret.bin" "$folder/$mode/!secret.bin"; then
        echo "FAIL: the $mode unhidden file differs from the secret" >&2
        status=1
    fi
    rm -rf "${folder:?}/$mode"
done
exit "$status"
