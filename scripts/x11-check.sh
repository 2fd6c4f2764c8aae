#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the built program on a virtual X11 screen of 1280 x 1024 in full-screen
# mode (the surface shown at twice its size) and opens each dialog of the
# menu in turn. While a dialog is open, everything of the menu outside the
# dialog must stay exactly as it was: the menu behind is never repainted at
# another scale. Pictures of each step go to BUILD_DIR/screenshots/x11-*.png.
# Usage: x11-check.sh [BUILD_DIR] [DISPLAY]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/x11-lib.sh
x11_folders "${1:-build}"
display=${2:-:$((90 + RANDOM % 9))}
trap x11_cleanup EXIT
x11_start_server
x11_program_home
# The splash and the logo at a hundredth of their length: the check is about
# the menu behind the dialogs.
(cd "$build/bin" && HOME="$work/home" XDG_RUNTIME_DIR="$work" SDL_AUDIODRIVER=dummy QUILO_START_SCREEN_PERCENT=1 \
  exec ./quilo) \
  >"$work/quilo.log" 2>&1 &
program=$!

capture() { xwd -root -silent | xwdtopnm 2>/dev/null >"$1"; }
window_count() { xdotool search --onlyvisible --name . 2>/dev/null | wc -l; }

xdotool search --sync --onlyvisible --name '^Quilo' >/dev/null
sleep 3
start_pointer=$(xdotool getmouselocation | awk '{sub("x:", "", $1); sub("y:", "", $2); print $1, $2}')
base=$(window_count)
capture "$work/menu.ppm"
pnmtopng "$work/menu.ppm" >"$shots/x11-menu.png"

failed=0
check_dialog() { # NAME, then the xdotool arguments that open the dialog
  local name=$1
  shift
  xdotool "$@"
  for _ in $(seq 100); do [ "$(window_count)" -gt "$base" ] && break; sleep 0.05; done
  sleep 1.5
  local dialog
  dialog=$(xdotool search --onlyvisible --name . | while read -r w; do
    geometry=$(xwininfo -id "$w" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
      /Width/{w=$2} /Height/{h=$2} END{print x, y, w, h}')
    set -- $geometry
    if [ "$3" -lt 1280 ] && [ "$3" -gt 50 ]; then echo "$geometry"; fi
  done | head -1)
  capture "$work/$name.ppm"
  pnmtopng "$work/$name.ppm" >"$shots/x11-$name.png"
  xdotool key Escape
  sleep 1
  if [ -z "$dialog" ]; then
    echo "FAIL $name: no dialog appeared"
    failed=1
    return
  fi
  if ! python3 - "$work/menu.ppm" "$work/$name.ppm" $dialog <<'PY'; then failed=1; fi
import sys

def read_ppm(path):
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:]

w, h, before = read_ppm(sys.argv[1])
_, _, during = read_ppm(sys.argv[2])
x, y, dw, dh = map(int, sys.argv[3:7])
changed = 0
for row in range(h):
    inside_rows = y <= row < y + dh
    for col in range(0, w, 1):
        if inside_rows and x <= col < x + dw:
            continue
        i = (row * w + col) * 3
        if before[i:i + 3] != during[i:i + 3]:
            changed += 1
name = sys.argv[2].rsplit("/", 1)[-1]
if changed:
    print(f"FAIL {name}: {changed} pixels of the menu changed outside the dialog at {x},{y} {dw}x{dh}")
    sys.exit(1)
print(f"ok   {name}: the menu around the dialog at {x},{y} {dw}x{dh} is unchanged")
PY
}

check_dialog settings key ctrl+F1
check_dialog exit key F10
check_dialog sound mousemove 490 960 click 1
check_dialog teacher-options mousemove 160 960 click 1

# Back to where the pointer started, so no button is left under it; on a busy
# machine the last repaint may take a while, so give it up to ten seconds.
xdotool mousemove $start_pointer
settled=0
for _ in $(seq 20); do
  sleep 0.5
  capture "$work/after.ppm"
  if cmp -s "$work/menu.ppm" "$work/after.ppm"; then
    settled=1
    break
  fi
done
if [ $settled = 0 ]; then
  pnmtopng "$work/after.ppm" >"$shots/x11-after.png"
  python3 - "$work/menu.ppm" "$work/after.ppm" <<'PY'
import re, sys
def pixels(path):
    data = open(path, "rb").read()
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+\d+\s", data)
    return int(header.group(1)), data[header.end():]
w, a = pixels(sys.argv[1])
_, b = pixels(sys.argv[2])
changed = [i // 3 for i in range(0, min(len(a), len(b)), 3) if a[i:i + 3] != b[i:i + 3]]
xs = [i % w for i in changed]
ys = [i // w for i in changed]
print(f"FAIL the menu differs after the dialogs closed: {len(changed)} pixels in "
      f"x {min(xs)}..{max(xs)}, y {min(ys)}..{max(ys)} (see x11-after.png)")
PY
  failed=1
fi
exit $failed
