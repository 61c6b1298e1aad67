#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets of fuzz/ into build-fuzz/ (clang 16, ASan and UBSan),
# replays each committed seed corpus once (ctest, -runs=0), then fuzzes each target
# for FUZZ_SECONDS seconds (default 60). New inputs a run finds go to a scratch
# folder; a crash, hang or leak fails the script and leaves its reproducer in
# fuzz/corpus/TARGET/, where every later replay tries it again.
# Usage: scripts/fuzz.sh [TARGET...]   (no TARGET: all of them)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(ordinary_unhide sealed_envelope sealed_version3 settings_file cli_arguments)
fi

cmake --preset fuzz
cmake --build --preset fuzz -j2
ctest --preset fuzz -j2

# The targets work in $TMPDIR; memory is fastest, since every operation flushes.
scratch_base=/tmp
if [ -w /dev/shm ]; then
    scratch_base=/dev/shm
fi
scratch="$(mktemp -d "$scratch_base/zorvane-fuzz-run.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
export TMPDIR="$scratch"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1

status=0
for target in "${targets[@]}"; do
    corpus="fuzz/corpus/$target"
    found="$scratch/$target-found"
    log="build-fuzz/fuzz-$target.log"
    mkdir -p "$found"
    echo "fuzzing $target for ${seconds}s (log: $log)"
    if ! "build-fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=20 \
        -artifact_prefix="$corpus/crash-" -print_final_stats=1 \
        "$found" "$corpus" >"$log" 2>&1; then
        echo "fuzz: $target failed; the reproducer is in $corpus/ (see $log)" >&2
        tail -n 40 "$log" >&2
        status=1
    fi
    # The last status line: executions, coverage, features, corpus.
    grep -E '^#[0-9]+' "$log" | tail -n 1 || true
    grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "$log" || true
done
exit $status
