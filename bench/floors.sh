#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times each zorvane-cli operation beside the plain copy that moves the same bytes (its
# floor), on a 1 GiB carrier with a 1 MiB and a 128 MiB secret, and prints a Markdown
# table of medians over several rounds, with the peak resident memory of each operation.
#
#   bench/floors.sh <zorvane-cli> [engine_bench] [rounds, default 5]
#
# Floors (the same bytes in, the same bytes out):
#   hide    cat CARRIER SECRET > OUT
#   unhide  tail -c S+90 TARGET > OUT
#   passwd  cp TARGET OUT
#   clean   cp CARRIER OUT         (the bytes of the cleaned file)
# Every operation flushes its result to disk before it gives it its name, then flushes
# the folder, and passwd replaces the old file, whose blocks the kernel then frees. So
# each floor is timed twice: as is, and made durable the same way: followed by
# `sync OUT` (an fsync of that one file), for passwd and clean `mv OUT TARGET` over the
# old file, and `sync .` (an fsync of the folder, which makes the name durable).
# Clean cuts the hidden block off in place, so it has a second floor of its own:
#   clean   truncate -s C COPY     (a copy of the target, cut to the carrier's length)
# as is and followed by `sync COPY`. Its copy floors show what cleaning by copying cost.
# With engine_bench, the XOR kernel is compared with memcpy of the same 256 KiB buffer.
#
# Needs about 4 GiB free in $TMPDIR (or /tmp). Files are read from the page cache.
set -euo pipefail

cli=$(realpath "${1:?usage: floors.sh <zorvane-cli> [engine_bench] [rounds]}")
bench=${2:+$(realpath "$2")}
rounds=${3:-5}
carrier_mib=${CARRIER_MIB:-1024}

folder=$(mktemp -d "${TMPDIR:-/tmp}/zorvane-floors-XXXXXX")
trap 'rm -rf "$folder"' EXIT
cd "$folder"
mkdir work
printf 'hunter22\n' > old-password
printf 'swordfish\n' > new-password

head -c "$((carrier_mib * 1024 * 1024))" /dev/urandom > carrier.bmp

# Runs a command with its standard output into OUT and prints "seconds peak-KiB", the
# time to the microsecond. The clock is read by the shell itself, so that starting a
# clock program is not timed too, and a plain floor runs without a shell around it.
measure_into() {
    local out=$1 start end
    shift
    start=${EPOCHREALTIME/[.,]/}
    /usr/bin/time -f '%M' -o time.txt "$@" > "$out"
    end=${EPOCHREALTIME/[.,]/}
    awk -v us="$((end - start))" -v kib="$(cat time.txt)" 'BEGIN { printf "%.4f %s\n", us / 1e6, kib }'
}

measure() {
    measure_into /dev/null "$@"
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Appends "op secret operation-seconds peak-KiB floor-seconds floor+sync-seconds".
record() {
    echo "$@" >> results.txt
}

carrier_bytes=$(stat -c %s carrier.bmp)

for secret_mib in 1 128; do
    head -c "$((secret_mib * 1024 * 1024))" /dev/urandom > "secret$secret_mib.txt"
    secret="secret$secret_mib.txt"
    tail_bytes=$((secret_mib * 1024 * 1024 + 90))
    for round in $(seq "$rounds"); do
        rm -f target.bmp floor.out
        read -r t m < <(measure "$cli" --work-dir "$folder/work" hide --ordinary "$secret" carrier.bmp target.bmp --password-file old-password)
        read -r f _ < <(measure_into floor.out cat carrier.bmp "$secret")
        rm -f floor.out
        read -r s _ < <(measure sh -c "cat carrier.bmp $secret > floor.out && sync floor.out .")
        record hide "$secret_mib" "$t" "$m" "$f" "$s"

        rm -f "!$secret" floor.out
        read -r t m < <(measure "$cli" --work-dir "$folder/work" unhide target.bmp --password-file old-password)
        read -r f _ < <(measure_into floor.out tail -c "$tail_bytes" target.bmp)
        rm -f floor.out
        read -r s _ < <(measure sh -c "tail -c $tail_bytes target.bmp > floor.out && sync floor.out .")
        record unhide "$secret_mib" "$t" "$m" "$f" "$s"

        rm -f floor.out
        read -r t m < <(measure "$cli" --work-dir "$folder/work" passwd target.bmp --password-file old-password --new-password-file new-password)
        read -r f _ < <(measure cp target.bmp floor.out)
        rm -f floor.out
        read -r s _ < <(measure sh -c "cp target.bmp floor.out && sync floor.out && mv floor.out target.bmp && sync .")
        record passwd "$secret_mib" "$t" "$m" "$f" "$s"

        rm -f floor.out
        # Two copies of the hidden target for the truncate floors, made and flushed
        # before anything is timed, so that no run pays for another's dirty pages.
        cp target.bmp cut-plain.bmp
        cp target.bmp cut-synced.bmp
        sync
        read -r t m < <(measure "$cli" --work-dir "$folder/work" clean target.bmp --password-file new-password)
        cmp -s target.bmp carrier.bmp || { echo "FAIL: the cleaned carrier differs" >&2; exit 1; }
        read -r tf _ < <(measure truncate -s "$carrier_bytes" cut-plain.bmp)
        read -r ts _ < <(measure sh -c "truncate -s $carrier_bytes cut-synced.bmp && sync cut-synced.bmp")
        rm -f cut-plain.bmp cut-synced.bmp
        read -r f _ < <(measure cp carrier.bmp floor.out)
        rm -f floor.out
        read -r s _ < <(measure sh -c "cp carrier.bmp floor.out && sync floor.out && mv floor.out target.bmp && sync .")
        record clean "$secret_mib" "$t" "$m" "$f" "$s"
        echo "$secret_mib $t $tf $ts $s" >> truncate-results.txt
    done
    rm -f "$secret" "!$secret"
done

if [ -n "$(ls -A work)" ]; then
    echo "FAIL: files were left in the work folder" >&2
    exit 1
fi

echo "Carrier ${carrier_mib} MiB, median of ${rounds} rounds; times in seconds."
echo
echo "| operation | secret | zorvane-cli | floor | ratio | durable floor | ratio | peak RSS |"
echo "| --- | --- | --- | --- | --- | --- | --- | --- |"
for op in hide unhide passwd clean; do
    for secret_mib in 1 128; do
        column() { awk -v op="$op" -v s="$secret_mib" -v c="$1" '$1 == op && $2 == s { print $c }' results.txt | median; }
        t=$(column 3)
        m=$(column 4)
        f=$(column 5)
        s=$(column 6)
        awk -v op="$op" -v sm="$secret_mib" -v t="$t" -v m="$m" -v f="$f" -v s="$s" 'BEGIN {
            printf "| %s | %d MiB | %.3f | %.3f | %.2fx | %.3f | %.2fx | %.1f MiB |\n",
                op, sm, t, f, (f > 0 ? t / f : 0), s, (s > 0 ? t / s : 0), m / 1024 }'
    done
done

echo
echo "Clean against cutting a copy of the target with truncate, and against copying."
echo
echo "| secret | zorvane-cli clean | truncate | ratio | truncate + sync | ratio | durable copy floor | ratio |"
echo "| --- | --- | --- | --- | --- | --- | --- | --- |"
for secret_mib in 1 128; do
    column() { awk -v s="$secret_mib" -v c="$1" '$1 == s { print $c }' truncate-results.txt | median; }
    t=$(column 2)
    tf=$(column 3)
    ts=$(column 4)
    s=$(column 5)
    awk -v sm="$secret_mib" -v t="$t" -v tf="$tf" -v ts="$ts" -v s="$s" 'BEGIN {
        printf "| %d MiB | %.4f | %.4f | %.2fx | %.4f | %.2fx | %.3f | %.3fx |\n",
            sm, t, tf, (tf > 0 ? t / tf : 0), ts, (ts > 0 ? t / ts : 0), s, (s > 0 ? t / s : 0) }'
done

if [ -n "$bench" ]; then
    echo
    "$bench" --benchmark_filter='BM_(RepeatingKeyXor|Memcpy)Block' --benchmark_repetitions=3 \
        --benchmark_report_aggregates_only=true 2>/dev/null | grep -E 'median|Benchmark'
fi
