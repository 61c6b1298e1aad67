#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the .deb packages (zorvane-cli, zorvane and zorvane-data) from a configured build
# folder, lints them, checks their programs' hardening, and checks what they install:
# - installed on this machine and removed again, when neither is installed: every
#   package and every file under /usr, /etc and /opt is then as it was before;
# - unpacked into a scratch folder and run from there, when zorvane or zorvane-cli is
#   installed already, so that the installed copy stays as it is.
# Installing needs root (or sudo).
# Usage: scripts/check-package.sh [BUILD-FOLDER]   (default: build)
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

scratch="$(mktemp -d "${TMPDIR:-/tmp}/zorvane-package-XXXXXX")"
cleanup() {
    rm -rf "$scratch"
}
trap cleanup EXIT

step "Building the packages"
rm -f "$build"/zorvane_*.deb "$build"/zorvane-cli_*.deb "$build"/zorvane-data_*.deb
(cd "$build" && cpack -G DEB)
one_deb() {
    local debs=("$build/$1"_*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one $1_*.deb in $build"
    echo "$(cd "$(dirname "${debs[0]}")" && pwd)/$(basename "${debs[0]}")"
}
cli_deb="$(one_deb zorvane-cli)"
gui_deb="$(one_deb zorvane)"
data_deb="$(one_deb zorvane-data)"
for deb in "$cli_deb" "$gui_deb" "$data_deb"; do
    echo "$(basename "$deb"):"
    dpkg-deb --field "$deb" Package Version Depends Recommends Installed-Size | sed 's/^/  /'
done

# The command line must not drag the desktop's libraries along.
cli_depends="$(dpkg-deb --field "$cli_deb" Depends)"
for dependency in ${cli_depends//,/ }; do
    case $dependency in
        libc6 | libgcc-s1 | libsodium23 | libstdc++6 | libpng16-16 | libjpeg62-turbo | zorvane-data | "("* | *")" | ">="* | "="*) ;;
        *) fail "zorvane-cli depends on $dependency: only the C and C++ runtimes, libsodium, libpng, libjpeg-turbo and zorvane-data expected" ;;
    esac
done

step "lintian --pedantic -I"
lintian --pedantic -I --fail-on error,warning,info,pedantic "$cli_deb" "$gui_deb" "$data_deb" ||
    fail "lintian reports the tags above"
echo "lintian reports nothing. Its overrides (O:) with their reasons (N:):"
lintian --pedantic -I --show-overrides "$cli_deb" "$gui_deb" "$data_deb" | grep '^[ON]: '

step "Unpacking the packages into $scratch/root"
for deb in "$cli_deb" "$gui_deb" "$data_deb"; do
    dpkg-deb -x "$deb" "$scratch/root"
done

step "Hardening of the programs"
for program in "$scratch"/root/usr/bin/zorvane-cli "$scratch"/root/usr/bin/zorvane; do
    bash "$scripts/check-hardening.sh" "$program"
done

# Whether either package is installed, and installing, checking and removing them,
# is one step for every checkout on this machine.
exec 9>>"${TMPDIR:-/tmp}/zorvane-package-check.lock"
flock 9

# The checks below run against PREFIX: /usr when the packages are installed here,
# the scratch root's usr otherwise.
installed_any=""
for package in zorvane zorvane-cli; do
    if dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null | grep -q '^.[^n]'; then
        installed_any+=" $package"
    fi
done

snapshot() {
    dpkg-query -W -f='${binary:Package} ${Version} ${db:Status-Abbrev}\n' | sort >"$1.packages"
    find /usr /etc /opt -xdev 2>/dev/null | sort >"$1.files"
}

if [ -n "$installed_any" ]; then
    step "Installed already:$installed_any; checking the unpacked packages instead"
    dpkg-query -W zorvane zorvane-cli 2>/dev/null || true
    prefix="$scratch/root/usr"
else
    step "Installing both packages"
    snapshot "$scratch/before"
    remove_ours() {
        apt_get purge zorvane zorvane-cli zorvane-data >/dev/null || true
    }
    trap 'remove_ours; cleanup' EXIT
    apt_get install "$cli_deb" "$gui_deb" "$data_deb"
    dpkg -L zorvane-cli zorvane zorvane-data | sort -u
    prefix=/usr
fi
cli="$prefix/bin/zorvane-cli"
gui="$prefix/bin/zorvane"

step "zorvane-cli, a whole round"
bash "$scripts/demo.sh" "$cli"

step "zorvane --version and --help without a display"
version="$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "$gui" --version)"
[ "$version" = "zorvane $(dpkg-deb --field "$gui_deb" Version)" ] ||
    fail "zorvane --version printed '$version'"
echo "$version"
usage="$(env -u DISPLAY -u WAYLAND_DISPLAY "$gui" --help)"
[[ $usage == "Usage: zorvane "* ]] || fail "zorvane --help shows no usage without a display"

step "Help documents where the program looks for them (beside its folder)"
for document in zrvhelp.html zrvlicense.html; do
    path="$(dirname "$(readlink -f "$gui")")/../share/zorvane/$document"
    [ -f "$path" ] || fail "$path is missing"
    readlink -f "$path"
done

step "Man pages"
bash "$scripts/check-manuals.sh" "$prefix" "$cli"

step "Desktop file and AppStream metainfo"
# The application id is the name of the one .desktop file in the package.
desktop_files=("$scratch"/root/usr/share/applications/*.desktop)
[ ${#desktop_files[@]} -eq 1 ] && [ -f "${desktop_files[0]}" ] ||
    fail "expected one .desktop file in zorvane"
app_id="$(basename "${desktop_files[0]}" .desktop)"
desktop_file="$prefix/share/applications/$app_id.desktop"
metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
echo "application id: $app_id"
desktop-file-validate "$desktop_file" || fail "desktop-file-validate failed"
grep -qx 'Exec=zorvane %F' "$desktop_file" || fail "the .desktop file does not start zorvane with %F"
[ -f "$metainfo" ] || fail "no metainfo named after the .desktop file: $metainfo"
appstreamcli validate --pedantic --no-net "$metainfo" || fail "appstreamcli validate failed"
grep -q "<id>$app_id</id>" "$metainfo" || fail "the metainfo's id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $app_id.desktop"
for element in '<url type="homepage">' '<url type="bugtracker">' '<url type="vcs-browser">' \
    '<screenshot type="default">'; do
    grep -qF "$element" "$metainfo" || fail "the metainfo has no $element"
done

step "Bash completion of zorvane-cli"
if [ "$prefix" = /usr ]; then
    bash "$scripts/check-completion.sh"
else
    bash "$scripts/check-completion.sh" "$prefix/share/bash-completion/completions/zorvane-cli"
fi

if [ -n "$installed_any" ]; then
    step "The installed packages are as they were"
    dpkg-query -W zorvane zorvane-cli 2>/dev/null || true
    echo "The packages work; the installed$installed_any stayed as it was."
    exit 0
fi

step "Removing both packages"
trap cleanup EXIT
apt_get purge zorvane zorvane-cli
snapshot "$scratch/after"
# Packages that apt brought in for ours go as well.
added="$(comm -13 <(cut -d' ' -f1 "$scratch/before.packages") <(cut -d' ' -f1 "$scratch/after.packages"))"
if [ -n "$added" ]; then
    echo "Removing what the installation added: $added"
    # shellcheck disable=SC2086 # one word per package
    apt_get purge $added
    snapshot "$scratch/after"
fi
diff "$scratch/before.packages" "$scratch/after.packages" ||
    fail "the machine's packages differ from before (above)"
diff "$scratch/before.files" "$scratch/after.files" ||
    fail "files under /usr, /etc or /opt differ from before (above)"
echo "Both packages install, work and uninstall cleanly; packages and files are as before."
