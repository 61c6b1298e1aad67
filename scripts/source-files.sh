#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Lists the project's own sources, one per line, relative to the top folder:
#   scripts/source-files.sh cpp     C++ sources and headers
#   scripts/source-files.sh script  CMake files and shell scripts
# Only files git knows are listed, so build folders never count.
set -euo pipefail
cd "$(dirname "$0")/.."

case ${1:-cpp} in
    cpp) git ls-files -- '*.cpp' '*.h' ;;
    script) git ls-files -- '*CMakeLists.txt' '*.cmake' '*.sh' '.ci/run' ;;
    *)
        echo "usage: $0 [cpp|script]" >&2
        exit 2
        ;;
esac
