#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Hides the same payloads with zorvane-cli, steghide and outguess in the same photos
# and recordings, runs the published targeted attacks on every result and on the
# untouched carriers, and times each tool on a 12-megapixel picture and a 10-minute
# WAV. See bench/README.md.
#
#   bench/stego/run.sh [--install] [--zorvane PATH/zorvane-cli] [--work DIR]
#
# --install  apt-get installs what is missing (root only): the peers steghide and
#            outguess, the Python and sound tools, and the packages whose photos and
#            recordings become the carriers. Without it a missing peer is skipped
#            and named, and anything else missing stops the run with the command
#            that installs it.
# --zorvane  a zorvane-cli that has `hide --embed`; without it zorvane's rows are
#            left out.
# --work     where carriers, outputs and results go (default: a new folder in
#            $TMPDIR or /tmp, kept for a look afterwards). About 300 MiB.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
install=0
zorvane=""
work=""
while [ $# -gt 0 ]; do
    case "$1" in
        --install) install=1 ;;
        --zorvane) zorvane=$(realpath "$2"); shift ;;
        --work) work=$2; shift ;;
        *) echo "usage: run.sh [--install] [--zorvane PATH] [--work DIR]" >&2; exit 2 ;;
    esac
    shift
done

# Debian's interpreter: its numpy, scipy and Pillow come from Debian packages.
python=/usr/bin/python3
needed=(python3-numpy python3-scipy python3-pil sox libjpeg62-turbo-dev gcc
        lomiri-wallpapers-16.04 alsa-utils)
peers=(steghide outguess)

missing=()
for package in "${needed[@]}" "${peers[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ] && [ "$install" = 1 ]; then
    echo "installing: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
    missing=()
fi
for package in "${missing[@]}"; do
    case " ${peers[*]} " in
        *" $package "*) echo "skipped: $package is not installed (apt-get install $package, or run with --install)" ;;
        *) echo "missing: $package; run: apt-get install ${missing[*]} (or run.sh --install)" >&2; exit 2 ;;
    esac
done
if [ -n "$zorvane" ] && ! grep -q -- '--embed' <<< "$("$zorvane" hide --help 2>&1)"; then
    echo "skipped: zorvane ($zorvane has no hide --embed)"
    zorvane=""
fi
[ -n "$zorvane" ] || echo "skipped: zorvane (give --zorvane PATH to a zorvane-cli with hide --embed)"

work=${work:-$(mktemp -d "${TMPDIR:-/tmp}/zorvane-stego-XXXXXX")}
mkdir -p "$work/bin"
cc -O2 -Wall -Wextra -o "$work/bin/jpeg_coefficients" "$here/jpeg_coefficients.c" -ljpeg
export ZORVANE_JPEG_COEFFICIENTS="$work/bin/jpeg_coefficients"
echo "work folder: $work"

[ -d "$work/carriers" ] || "$python" "$here/carriers.py" "$work/carriers"

echo "== the attacks on known cases"
"$python" "$here/validate.py" "$work/carriers"

echo "== speed and capacity"
"$python" "$here/speed.py" "$work/carriers" "$work/speed" ${zorvane:+--zorvane "$zorvane"}

echo "== the attacks on every tool's files"
"$python" "$here/compare.py" "$work/carriers" "$work/compare" ${zorvane:+--zorvane "$zorvane"}
