#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the bash completion of zorvane-cli: it completes commands, options and file
# names. Without an argument it checks the installed one, which bash-completion must find
# by the command's name; with one, it loads that file (a package unpacked elsewhere).
# Usage: scripts/check-completion.sh [COMPLETION-FILE]
# bash-completion is not written for set -e; failures are counted instead.
source /usr/share/bash-completion/bash_completion
if [ $# -eq 1 ]; then
    source "$1"
else
    # The loader answers 124 ("try again") once it has loaded a completion.
    _completion_loader zorvane-cli || true
fi
if [[ $(complete -p zorvane-cli) != *"-F _zorvane_cli "* ]]; then
    echo "bash-completion does not load the completion of zorvane-cli" >&2
    exit 1
fi

folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1
touch cat.bmp notes.txt ./-x.bmp
mkdir work

failures=0
# Completes the last word of the given command line and compares the sorted answers.
expect() {
    local expected="$1"
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _zorvane_cli zorvane-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    local actual
    actual="$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | xargs)"
    if [ "$actual" != "$expected" ]; then
        echo "completing '$COMP_LINE': expected '$expected', got '$actual'" >&2
        failures=$((failures + 1))
    fi
}

expect "unhide" zorvane-cli un
expect "clean help hide info passwd unhide" zorvane-cli ""
expect "--password-fd --password-file --password-stdin" zorvane-cli unhide --pass
expect "--new-password-file" zorvane-cli passwd x.bmp --new
expect "--seal" zorvane-cli hide --se
expect "--ordinary" zorvane-cli hide --or
expect "" zorvane-cli unhide --or
expect "--force" zorvane-cli unhide x.bmp --f
expect "--output" zorvane-cli unhide --o
expect "--force" zorvane-cli hide --f
expect "" zorvane-cli clean --f
expect "notes.txt" zorvane-cli unhide -o n
expect "cat.bmp" zorvane-cli hide notes.txt c
expect "cat.bmp" zorvane-cli --password-file pw unhide c
expect "work" zorvane-cli --work-dir w
expect "help hide" zorvane-cli help h
expect "notes.txt" zorvane-cli unhide --password-file n
expect "-x.bmp" zorvane-cli unhide -- -

[ "$failures" -eq 0 ] || exit 1
echo "commands, options and file names complete"
