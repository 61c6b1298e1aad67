#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds everything (benchmarks included, so that they keep
# compiling), runs the whole test suite headless, links everything once more where two
# definitions of one name fail, fuzzes the parsers, then builds the two .deb packages
# and checks them installed on this machine (or unpacked, when a copy is installed
# already).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
# Every source as clang-format writes it, with its licence line.
bash scripts/check-format.sh
# Includes that cross the layers (docs/architecture.md).
bash scripts/check-layers.sh
cmake --preset dev
cmake --build --preset dev -j2
# GUI tests need no display: they set QT_QPA_PLATFORM=offscreen themselves.
ctest --preset dev -j2

# Second build: everything linked once with link-time optimisation, unoptimised, where
# two different definitions of one name (a class, its destructor) fail the link
# instead of leaving the linker to keep either; the desktop tests run once more there,
# as an unoptimised build would run them.
cmake --preset odr
cmake --build --preset odr -j2
ctest --preset odr -j2

# Third build: the engine and zorvane-cli with their tests under AddressSanitizer and
# UndefinedBehaviorSanitizer (gcc; clang 14 cannot read libstdc++ 12's <expected>).
cmake --preset sanitize
cmake --build --preset sanitize -j2
ctest --preset sanitize -j2

# Fourth build: the libFuzzer targets of the parsers (clang 16, in build-fuzz/); each
# committed corpus is replayed, then each target fuzzed for a minute.
bash scripts/fuzz.sh
bash scripts/check-package.sh build
