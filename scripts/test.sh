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

# Second build: the engine and zorvane-cli with their tests under AddressSanitizer and
# UndefinedBehaviorSanitizer (gcc; clang 14 cannot read libstdc++ 12's <expected>).
# (-Wno-maybe-uninitialized: gcc 12 reports false ones in libstdc++ headers under them.)
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=g++ \
    -DZORVANE_BUILD_GUI=OFF -DZORVANE_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="-O1 -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all -Wno-maybe-uninitialized" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build build-sanitize -j2
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-sanitize --output-on-failure -j2
bash scripts/check-package.sh build
