#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a C++ source is not as clang-format would write it, or when a
# source file lacks its licence line. scripts/add-spdx.sh adds missing lines;
# `clang-format -i FILE` formats a file.
set -euo pipefail
cd "$(dirname "$0")/.."
tag='SPDX-License-Identifier: MIT'
status=0

if ! scripts/source-files.sh cpp | xargs clang-format --dry-run -Werror; then
    echo "check-format: format the files above with clang-format -i" >&2
    status=1
fi
missing=$( (scripts/source-files.sh cpp; scripts/source-files.sh script) | xargs grep -L "$tag" || true)
if [ -n "$missing" ]; then
    printf 'check-format: no licence line in:\n%s\n' "$missing" >&2
    status=1
fi
exit $status
