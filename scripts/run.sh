#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what building and running need, builds the two programs in build-run/ and
# starts the desktop program; without a display, says how to see it and shows
# zorvane-cli at work instead.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh runtime build
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZORVANE_BUILD_TESTS=OFF -DZORVANE_BUILD_BENCH=OFF
cmake --build build-run -j2 --target zorvane zorvane-cli

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    # Qt tries X first unless the session says otherwise; with only Wayland, ask for it.
    if [ -z "${DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
        export QT_QPA_PLATFORM=wayland
    fi
    exec ./build-run/ui/zorvane
fi

here="$(pwd)"
try="$here/build-run/try"
rm -rf "$try"
bash scripts/sample-files.sh "$try"

cat <<TEXT
No display found (DISPLAY and WAYLAND_DISPLAY are unset), so the desktop program
cannot open its window here. Two ways to see it from your own computer:

  * X forwarding: log in with  ssh -X $(id -un)@THIS-MACHINE  (the machine needs
    the xauth package) and run  bash scripts/run.sh  again.

  * Qt's VNC platform plugin through an ssh tunnel: here, run
        QT_QPA_PLATFORM=vnc:size=1024x768 $here/build-run/ui/zorvane
    then on your computer open the tunnel and point a VNC viewer at it:
        ssh -N -L 5900:localhost:5900 $(id -un)@THIS-MACHINE
        vncviewer localhost:5900
    The plugin asks for no password and listens on port 5900 of every network
    interface, so use it only where a firewall keeps that port closed to others.

Meanwhile, the command-line front end over the same engine:

TEXT
bash scripts/demo.sh ./build-run/cli/zorvane-cli

cat <<TEXT

Files to try it yourself are in $try (the password is in password.txt).
Paste these lines to hide the secret in the picture, look at it, and unhide it:

cd '$try'
'$here/build-run/cli/zorvane-cli' hide secret.txt picture.bmp hidden.bmp --password-file password.txt
'$here/build-run/cli/zorvane-cli' info hidden.bmp --password-file password.txt
'$here/build-run/cli/zorvane-cli' unhide hidden.bmp -o - --password-file password.txt
'$here/build-run/cli/zorvane-cli' unhide hidden.bmp --password-file password.txt
cmp secret.txt '!secret.txt' && echo "the unhidden file is the secret"
TEXT
