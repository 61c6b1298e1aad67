#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian 12 packages that Zorvane needs, in sets:
#   runtime  what the two programs need to run (window system plugins included)
#   build    compilers, CMake and the development files of the libraries
#   test     the test suite, the benchmarks, the fuzz targets, the package checks and
#            the checks by eye (screen-reader tree, dark scheme, window manager)
# Usage: scripts/install-deps.sh [SET...]   (no SET: all of them)
# Runs apt-get update once and installs only the packages that are missing.
set -euo pipefail

runtime=(
    libqt6svg6 qt6-qpa-plugins qt6-wayland libsodium23 libpng16-16 libjpeg62-turbo
)
build=(
    build-essential cmake ninja-build pkg-config clang-format
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
    libsimpleini-dev libsodium-dev libpng-dev libjpeg62-turbo-dev help2man
)
test=(
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth imagemagick trayer
    at-spi2-core python3-gi gir1.2-atspi-2.0 orca xdotool qt6ct openbox
    desktop-file-utils appstream lintian man-db bash-completion
    clang-16 libclang-rt-16-dev
)

sets=("$@")
if [ ${#sets[@]} -eq 0 ]; then
    sets=(runtime build test)
fi
packages=()
for set in "${sets[@]}"; do
    case $set in
        runtime) packages+=("${runtime[@]}") ;;
        build) packages+=("${build[@]}") ;;
        test) packages+=("${test[@]}") ;;
        *)
            echo "unknown package set '$set' (runtime, build, test)" >&2
            exit 2
            ;;
    esac
done

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
