#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Seals and unseals one secret (2 GiB of random bytes by default) with zorvane-cli, with
# the floor (engine_seal_floor: the same work on one thread with libsodium alone), and
# with `age -p` / `age -d` and `gpg --symmetric` / `gpg -d` where they are installed,
# several rounds in one run: in each round every side seals and unseals in turn, the
# sides in the opposite order every other round. Prints the median wall-clock seconds,
# the median of each round's ratio (the sides of one round met the same machine) and
# the peak resident memory as table rows, then every round's times. Fails when an
# unsealed copy differs from the secret.
#
#   bench/seal_vs_peers.sh <zorvane-cli> <engine_seal_floor> [size in MiB] [rounds] [folder]
#
# Defaults: 2048 MiB, 3 rounds, /dev/shm (so that the file work happens in memory).
# ZORVANE_BENCH_REALTIME=1 runs every timed command, of every side alike, under
# `chrt -f 10`, so that other work on a shared machine does not preempt it.
# Needs about three times the size free in the folder: the secret, one sealed copy and
# one unsealed copy at a time.
set -euo pipefail

cli=$(realpath "${1:?usage: seal_vs_peers.sh <zorvane-cli> <engine_seal_floor> [MiB] [rounds] [folder]}")
floor=$(realpath "${2:?usage: seal_vs_peers.sh <zorvane-cli> <engine_seal_floor> [MiB] [rounds] [folder]}")
size_mib=${3:-2048}
rounds=${4:-3}
parent=${5:-/dev/shm}
[ -d "$parent" ] || parent=${TMPDIR:-/tmp}

folder=$(mktemp -d "$parent/zorvane-peers-XXXXXX")
export GNUPGHOME="$folder/gnupg"
cleanup() {
    if command -v gpgconf >/dev/null; then gpgconf --kill gpg-agent 2>/dev/null || true; fi
    rm -rf "$folder"
}
trap cleanup EXIT
cd "$folder"
mkdir -m 700 gnupg work

password='a long enough passphrase for the bench'
printf '%s\n' "$password" > password.txt
head -c "$((size_mib * 1024 * 1024))" /dev/urandom > secret.bin
head -c 102400 /dev/urandom > carrier.bmp

sides=(floor zorvane)
if command -v age >/dev/null && command -v python3 >/dev/null; then
    sides+=(age)
else
    echo "age (or python3, which types its passphrase) is not installed: skipped" >&2
fi
if command -v gpg >/dev/null; then
    sides+=(gpg)
else
    echo "gpg is not installed: skipped" >&2
fi

# age reads its passphrase from the terminal only: this runs it on a pseudo-terminal
# and types the password at each prompt.
cat > type_passphrase.py <<'EOF'
import os, pty, sys
password = open(sys.argv[1], "rb").readline()
pid, terminal = pty.fork()
if pid == 0:
    os.execvp(sys.argv[2], sys.argv[2:])
seen = b""
while True:
    try:
        data = os.read(terminal, 4096)
    except OSError:
        break
    if not data:
        break
    seen += data
    if seen.rstrip().endswith(b":"):
        os.write(terminal, password)
        seen = b""
sys.exit(os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1]))
EOF

realtime=()
if [ "${ZORVANE_BENCH_REALTIME:-0}" = 1 ]; then
    realtime=(chrt -f 10)
fi

# Runs the step `$1` of side `$2` once and appends "round side step seconds peak-KiB"
# to times.txt.
run() {
    local step=$1 side=$2 command=()
    case "$side/$step" in
        floor/seal) command=("$floor" seal password.txt secret.bin floor.sealed) ;;
        floor/unseal) command=("$floor" unseal password.txt floor.sealed out.bin) ;;
        zorvane/seal) command=("$cli" --work-dir work --password-file password.txt -q -f
                               hide secret.bin carrier.bmp zorvane.bmp) ;;
        zorvane/unseal) command=("$cli" --work-dir work --password-file password.txt -q
                                 unhide -o out.bin zorvane.bmp) ;;
        age/seal) command=(python3 type_passphrase.py password.txt age -p -o age.sealed
                           secret.bin) ;;
        age/unseal) command=(python3 type_passphrase.py password.txt age -d -o out.bin
                             age.sealed) ;;
        gpg/seal) command=(gpg --batch --yes --quiet --pinentry-mode loopback
                           --passphrase-file password.txt --symmetric -o gpg.sealed
                           secret.bin) ;;
        gpg/unseal) command=(gpg --batch --yes --quiet --pinentry-mode loopback
                             --passphrase-file password.txt -d -o out.bin gpg.sealed) ;;
    esac
    rm -f out.bin
    "${realtime[@]}" /usr/bin/time -f "%e %M" -o time.txt "${command[@]}" >/dev/null 2>log.txt ||
        { cat log.txt >&2; echo "FAIL: $side $step" >&2; exit 1; }
    echo "$round $side $step $(cat time.txt)" >> times.txt
    if [ "$step" = unseal ] && ! cmp -s out.bin secret.bin; then
        echo "FAIL: $side's unsealed copy differs from the secret" >&2
        exit 1
    fi
    rm -f out.bin
}

load=$(cut -d' ' -f1-3 /proc/loadavg)
: > times.txt
for ((round = 0; round < rounds; round++)); do
    # Every other round in the opposite order, so that no side always goes first.
    order=("${sides[@]}")
    if ((round % 2 == 1)); then
        order=()
        for ((i = ${#sides[@]} - 1; i >= 0; i--)); do order+=("${sides[i]}"); done
    fi
    for side in "${order[@]}"; do
        run seal "$side"
        run unseal "$side"
        rm -f floor.sealed zorvane.bmp age.sealed gpg.sealed
    done
done

echo "secret: ${size_mib} MiB in $parent, ${rounds} rounds; load average before the run: $load"
echo
awk -v sides="${sides[*]}" -v rounds="$rounds" '
    { seconds[$2 " " $3 " " $1] = $4; if ($5 > peak[$2 " " $3]) peak[$2 " " $3] = $5 }
    function median(values, n,    i, j, t) {
        for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++)
            if (values[j] < values[i]) { t = values[i]; values[i] = values[j]; values[j] = t }
        return n % 2 ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
    }
    function medianSeconds(side, step,    r, values) {
        for (r = 0; r < rounds; r++) values[r + 1] = seconds[side " " step " " r]
        return median(values, rounds)
    }
    function medianRatio(side, other, step,    r, values) {
        for (r = 0; r < rounds; r++)
            values[r + 1] = seconds[side " " step " " r] / seconds[other " " step " " r]
        return median(values, rounds)
    }
    END {
        n = split(sides, names, " ")
        peer["age seal"] = "age -p"; peer["age unseal"] = "age -d"
        peer["gpg seal"] = "gpg --symmetric"; peer["gpg unseal"] = "gpg -d"
        printf "| step | zorvane-cli (s) | floor (s) | ratio to the floor |"
        for (i = 3; i <= n; i++) printf " %s (s) | ratio |", names[i]
        printf " peak RSS zorvane-cli | peak RSS floor |\n|"
        for (i = 1; i <= 4 + 2 * (n - 2) + 2; i++) printf " --- |"
        printf "\n"
        split("seal unseal", steps, " ")
        for (s = 1; s <= 2; s++) {
            step = steps[s]
            printf "| %s | %.2f | %.2f | %.2fx |", step, medianSeconds("zorvane", step),
                medianSeconds("floor", step), medianRatio("zorvane", "floor", step)
            for (i = 3; i <= n; i++)
                printf " %.2f (`%s`) | %.2fx |", medianSeconds(names[i], step),
                    peer[names[i] " " step], medianRatio("zorvane", names[i], step)
            printf " %d MiB | %d MiB |\n", peak["zorvane " step] / 1024, peak["floor " step] / 1024
        }
    }' times.txt
echo
echo "Every round (round, side, step, seconds, peak KiB):"
sort -k1,1n -k3,3 -k2,2 times.txt
