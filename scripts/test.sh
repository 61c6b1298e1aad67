#!/usr/bin/env bash
# Installs what is missing, builds everything (benchmarks included, so that they keep
# compiling), runs the whole test suite headless, then builds the .deb and checks it
# installed on this machine.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVANE_BUILD_BENCH=ON
cmake --build build -j2
# GUI tests need no display: they set QT_QPA_PLATFORM=offscreen themselves.
ctest --test-dir build --output-on-failure -j2
bash scripts/check-package.sh build
