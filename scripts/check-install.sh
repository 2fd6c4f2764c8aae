#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that a built tree installs and runs like a desktop program, reusing
# the build folder (nothing is compiled again):
#  - installs into a temporary prefix: the program alone in lib/quilo, its
#    data in share/quilo, the machine-wide attributes in etc/xdg, the manual
#    page in every language of po/packaging/LINGUAS;
#  - compares the installed and the packaged data files with the list of
#    what the data tool made (data-files.sha256 in the build folder), naming
#    every file that differs, is missing or was not made by it;
#  - starts the installed program as an ordinary user (a user of its own
#    when run as the administrator), headless, from another folder until its
#    first paint: the installation must be unchanged afterwards, and nothing
#    of the user's may be left running or in the shared temporary folders;
#  - validates the desktop entry, and the AppStream metadata with and
#    without the network check;
#  - makes the Debian package with CPack, runs lintian --pedantic on it
#    (errors and warnings fail), unpacks it with dpkg -x and starts that
#    program the same way, once finding its data beside its lib/quilo and
#    once, with the data moved, through the package's attributes.
# Usage: check-install.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$(realpath "${1:-build}")
app_id=com.kestrova.quilo
screenshots="screenshots/main-menu.png;screenshots/colouring-after-a-model.png"
mapfile -t languages < <(grep -v '^#' po/packaging/LINGUAS)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "check-install: $*" >&2
  exit 1
}

# The program runs as an ordinary user: the administrator may write where
# users may not, which would hide a program writing into its installation.
if [ "$(id -u)" -eq 0 ]; then
  runner=quilo-check
  id "$runner" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$runner"
  as_user=(setpriv --reuid="$runner" --regid="$runner" --init-groups --)
else
  runner=$(id -un)
  as_user=()
fi
chmod 755 "$work"

# Starts PROGRAM as the ordinary user from a folder of its own with a fresh
# home, headless, until the main menu has been painted once; extra arguments
# are further variables for its environment.
start_until_first_paint() {
  local program=$1 name=$2
  shift 2
  local home="$work/home-$name" elsewhere="$work/elsewhere-$name"
  mkdir -p "$home/runtime" "$elsewhere"
  chmod 700 "$home/runtime"
  chown -R "$runner:" "$home" "$elsewhere"
  local output
  if ! output=$(cd "$elsewhere" && "${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$home" \
    XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/runtime" "$@" \
    QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy QUILO_EXIT_AFTER_FIRST_PAINT=1 timeout 120 "$program" 2>&1); then
    echo "$output" >&2
    fail "$program ended with an error"
  fi
  grep -q "quilo: first paint" <<<"$output" || { echo "$output" >&2; fail "$program showed no menu"; }
  ! pgrep -u "$runner" >/dev/null || fail "$program left processes of $runner running"
  local left
  left=$(find /tmp /var/tmp /dev/shm -xdev -user "$runner" -not -path "$work/*" 2>/dev/null || true)
  [ -z "$left" ] || fail "$program left files behind: $left"
  [ -f "$home/data/kestrova/Quilo/Files/default.ksf" ] ||
    fail "$program did not give the user a copy of the shipped options"
  echo "check-install: $program painted its menu for $runner"
}

# The data folder holds exactly the data files the data tool made and the
# screenshots: nothing a test or a run wrote into the build may be shipped.
same_as_made() {
  cmake -DMODE=check -DFOLDER="$1" -DLIST="$dir/data-files.sha256" -DPROGRAMS="$screenshots" \
    -P cmake/DataFileList.cmake || fail "the data files in $1 are not those the data tool made"
  echo "check-install: the data files in $1 are those the data tool made"
}

# The installation under ROOT (a prefix, or a package's /usr and /etc).
check_layout() {
  local usr=$1 etc=$2 path
  for path in bin/quilo lib/quilo/quilo share/quilo/Files/default.ksf share/quilo/Data/Pictures.zip \
    "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
    "share/icons/hicolor/scalable/apps/$app_id.svg" "share/icons/hicolor/48x48/apps/$app_id.png" \
    share/doc/quilo/copyright share/doc/quilo/changelog.gz share/man/man1/quilo.1.gz \
    share/quilo/screenshots/main-menu.png; do
    [ -e "$usr/$path" ] || fail "the installation lacks $path"
  done
  for language in "${languages[@]}"; do
    [ -e "$usr/share/man/$language/man1/quilo.1.gz" ] || fail "the installation lacks the manual page in $language"
  done
  [ -L "$usr/bin/quilo" ] || fail "bin/quilo is not a link"
  [ "$(ls -A "$usr/lib/quilo")" = quilo ] || fail "lib/quilo holds more than the program: $(ls -A "$usr/lib/quilo")"
  [ -f "$etc/xdg/kestrova/Quilo/Attributes.conf" ] || fail "the installation lacks its Attributes.conf"
  same_as_made "$usr/share/quilo"
}

# Name, size and time of every file below a folder, to see that nothing changed.
listing() { find "$1" -printf '%P %s %T@ %m\n' | sort; }

prefix="$work/prefix"
cmake --install "$dir" --prefix "$prefix" >/dev/null
check_layout "$prefix" "$prefix/etc"
grep -qx "GenericDataPath=\"$prefix/share/quilo/\"" "$prefix/etc/xdg/kestrova/Quilo/Attributes.conf" ||
  fail "the prefix's attributes do not name its data folder"
before=$(listing "$prefix")
start_until_first_paint "$prefix/bin/quilo" installed
[ "$before" = "$(listing "$prefix")" ] || fail "the program changed its installation"

desktop-file-validate "$prefix/share/applications/$app_id.desktop"
grep -qx "StartupNotify=true" "$prefix/share/applications/$app_id.desktop" || fail "the desktop entry lacks StartupNotify"
appstreamcli validate --pedantic --no-net "$prefix/share/metainfo/$app_id.metainfo.xml"
appstreamcli validate --pedantic "$prefix/share/metainfo/$app_id.metainfo.xml"
for language in "${languages[@]}"; do
  grep -q "<summary xml:lang=\"$language\">" "$prefix/share/metainfo/$app_id.metainfo.xml" ||
    fail "the AppStream metadata has no summary in $language"
  grep -q "^Comment\[$language\]=" "$prefix/share/applications/$app_id.desktop" ||
    fail "the desktop entry has no comment in $language"
done

(cd "$dir" && cpack -G DEB -B "$work/package" >/dev/null)
deb=$(find "$work/package" -maxdepth 1 -name 'quilo_*.deb' | head -n 1)
[ -n "$deb" ] || fail "cpack made no package"
dpkg-deb --field "$deb" Package Version Depends
dpkg-deb --control "$deb" "$work/control"
for script in preinst postinst prerm postrm config; do
  [ ! -e "$work/control/$script" ] || fail "the package has a maintainer script: $script"
done
grep -qx /etc/xdg/kestrova/Quilo/Attributes.conf "$work/control/conffiles" || fail "Attributes.conf is no conffile"
# Errors and warnings fail the check; pedantic notes and infos are shown.
lintian --pedantic --display-info --fail-on error,warning "$deb" || fail "lintian found errors or warnings"

unpacked="$work/unpacked"
dpkg -x "$deb" "$unpacked"
check_layout "$unpacked/usr" "$unpacked/etc"
attributes="$unpacked/etc/xdg/kestrova/Quilo/Attributes.conf"
grep -qx 'GenericDataPath="/usr/share/quilo/"' "$attributes" || fail "the package's attributes name no /usr/share/quilo"
grep -qx 'ExecPathName="/usr/lib/quilo/quilo"' "$attributes" || fail "the package's attributes name no program"
before=$(listing "$unpacked")
start_until_first_paint "$unpacked/usr/bin/quilo" unpacked
[ "$before" = "$(listing "$unpacked")" ] || fail "the program changed its unpacked package"
# The package's own paths, moved: the attributes alone lead to the data.
mv "$unpacked/usr/share/quilo" "$work/moved-data"
sed -e "s|\"/usr/share/quilo/\"|\"$work/moved-data/\"|" -e "s|\"/usr/lib/quilo/quilo\"|\"$unpacked/usr/lib/quilo/quilo\"|" \
  "$attributes" >"$work/attributes.conf"
mv "$work/attributes.conf" "$attributes"
start_until_first_paint "$unpacked/usr/bin/quilo" attributes XDG_CONFIG_DIRS="$unpacked/etc/xdg"
echo "check-install: all good"
