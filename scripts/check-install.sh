#!/usr/bin/env bash
# Checks that a built tree installs and runs like a desktop program, reusing
# the build folder (nothing is compiled again):
#  - installs into a temporary prefix and starts the installed program,
#    headless, from another folder until its first paint; the program folder
#    must be unchanged afterwards;
#  - compares the installed and the packaged data files with the list of
#    what the data tool made (data-files.sha256 in the build folder), naming
#    every file that differs, is missing or was not made by it;
#  - validates the desktop entry and the AppStream metadata;
#  - makes the Debian package with CPack, runs lintian on it (errors fail,
#    warnings are shown), unpacks it with dpkg -x and starts that program the
#    same way.
# Usage: check-install.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$(realpath "${1:-build}")
app_id=com.kestrova.quilo
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "check-install: $*" >&2
  exit 1
}

# Starts PROGRAM from a folder of its own with a fresh home, headless, until
# the main menu has been painted once.
start_until_first_paint() {
  local program=$1 name=$2
  local home="$work/home-$name" elsewhere="$work/elsewhere-$name"
  mkdir -p "$home/runtime" "$elsewhere"
  chmod 700 "$home/runtime"
  local output
  if ! output=$(cd "$elsewhere" && env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
    XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
    QUILO_EXIT_AFTER_FIRST_PAINT=1 timeout 120 "$program" 2>&1); then
    echo "$output" >&2
    fail "$program ended with an error"
  fi
  grep -q "quilo: first paint" <<<"$output" || { echo "$output" >&2; fail "$program showed no menu"; }
  echo "check-install: $program painted its menu"
}

# The program folder holds the program and exactly the data files the data
# tool made: nothing a test or a run wrote into the build may be shipped.
same_as_made() {
  cmake -DMODE=check -DFOLDER="$1" -DLIST="$dir/data-files.sha256" -DPROGRAMS=quilo -P cmake/DataFileList.cmake ||
    fail "the data files in $1 are not those the data tool made"
  echo "check-install: the data files in $1 are those the data tool made"
}

# Name, size and time of every file below a folder, to see that nothing changed.
listing() { find "$1" -printf '%P %s %T@ %m\n' | sort; }

prefix="$work/prefix"
cmake --install "$dir" --prefix "$prefix" >/dev/null
for path in bin/quilo lib/quilo/quilo lib/quilo/Files/default.ksf lib/quilo/Data/Pictures.zip \
  "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
  "share/icons/hicolor/scalable/apps/$app_id.svg" "share/icons/hicolor/48x48/apps/$app_id.png" \
  share/doc/quilo/copyright; do
  [ -e "$prefix/$path" ] || fail "the installation lacks $path"
done
[ -L "$prefix/bin/quilo" ] || fail "bin/quilo is not a link"
same_as_made "$prefix/lib/quilo"
before=$(listing "$prefix/lib/quilo")
start_until_first_paint "$prefix/bin/quilo" installed
[ "$before" = "$(listing "$prefix/lib/quilo")" ] || fail "the program changed its installed folder"

desktop-file-validate "$prefix/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml"

(cd "$dir" && cpack -G DEB -B "$work/package" >/dev/null)
deb=$(find "$work/package" -maxdepth 1 -name 'quilo_*.deb' | head -n 1)
[ -n "$deb" ] || fail "cpack made no package"
dpkg-deb --field "$deb" Package Version Depends
dpkg-deb --control "$deb" "$work/control"
for script in preinst postinst prerm postrm config; do
  [ ! -e "$work/control/$script" ] || fail "the package has a maintainer script: $script"
done
# Errors fail the check; warnings and notes are shown for the record.
lintian --fail-on error --display-info "$deb" || fail "lintian found errors"

dpkg -x "$deb" "$work/unpacked"
same_as_made "$work/unpacked/usr/lib/quilo"
start_until_first_paint "$work/unpacked/usr/bin/quilo" unpacked
echo "check-install: all good"
