#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the .deb from a configured build folder, checks it with lintian, installs it
# on this machine, checks the installed programs and files, and removes it again.
# Needs root (or sudo). Usage: scripts/check-package.sh [BUILD-FOLDER]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
scripts="$(pwd)/scripts"

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
apt_get() {
    "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get -y -qq -o DPkg::Lock::Timeout=600 "$@"
}
fail() {
    echo "check-package: $*" >&2
    exit 1
}
step() {
    printf '\n== %s\n' "$*"
}

step "Building the package"
rm -f "$build"/zorvane_*.deb
(cd "$build" && cpack -G DEB)
debs=("$build"/zorvane_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one zorvane_*.deb in $build"
deb="$(cd "$(dirname "${debs[0]}")" && pwd)/$(basename "${debs[0]}")"
dpkg-deb --field "$deb" Package Version Section Depends Recommends

step "lintian $(basename "$deb")"
lintian --fail-on error --info "$deb" || fail "lintian found errors"

# Installing, checking and removing the one system-wide package is one step for
# every checkout on this machine.
exec 9>>"${TMPDIR:-/tmp}/zorvane-package-check.lock"
flock 9

step "Installing it"
trap 'apt_get remove zorvane >/dev/null' EXIT
apt_get install --reinstall "$deb"
dpkg -L zorvane | sort

step "The installed zorvane-cli, a whole round"
cli="$(command -v zorvane-cli)"
[ "$cli" = /usr/bin/zorvane-cli ] || fail "zorvane-cli is not /usr/bin/zorvane-cli but '$cli'"
bash "$scripts/demo.sh" "$cli"

step "The installed zorvane --version and --help without a display"
version="$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen zorvane --version)"
[ "$version" = "zorvane 1.1.0" ] || fail "zorvane --version printed '$version'"
echo "$version"
usage="$(env -u DISPLAY -u WAYLAND_DISPLAY zorvane --help)"
[[ $usage == "Usage: zorvane "* ]] || fail "zorvane --help shows no usage without a display"

step "Help documents where the program looks for them (beside its folder)"
for document in zrvhelp.html zrvlicense.html; do
    path="$(dirname "$(readlink -f /usr/bin/zorvane)")/../share/zorvane/$document"
    [ -f "$path" ] || fail "$path is missing"
    echo "$(readlink -f "$path")"
done

step "Man pages"
for page in zorvane zorvane-cli; do
    file="$(man -w "$page")" || fail "man finds no page for $page"
    warnings="$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
        man --warnings -E UTF-8 -l "$file" 2>&1 >/dev/null)"
    [ -z "$warnings" ] || fail "man reports for $file: $warnings"
    echo "$file"
done

step "Desktop file and AppStream metainfo"
desktop-file-validate /usr/share/applications/org.example.zorvane.desktop ||
    fail "desktop-file-validate failed"
grep -qx 'Exec=zorvane %F' /usr/share/applications/org.example.zorvane.desktop ||
    fail "the .desktop file does not start zorvane with %F"
appstreamcli validate --no-net /usr/share/metainfo/org.example.zorvane.metainfo.xml ||
    fail "appstreamcli validate failed"

step "Bash completion of zorvane-cli"
bash "$scripts/check-completion.sh"

step "Removing it"
trap - EXIT
apt_get remove zorvane
for path in /usr/bin/zorvane /usr/bin/zorvane-cli /usr/share/zorvane; do
    [ ! -e "$path" ] || fail "$path is still there after removal"
done
echo "The package installs, works and uninstalls cleanly."
