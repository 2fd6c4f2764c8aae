#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays the built program on a virtual X11 screen of 1280 x 1024 (full screen,
# the surface at twice its size) with keys alone, sent with xdotool to the
# window under the pointer: on the menu Tab shows the focus ring on an
# activity, on the picture list and on Start, then the keys choose an
# activity and start it, and in it the ring goes to a pot and a region that
# Space paints. Each language given is played once; the ring must
# show its yellow where it marks. Pictures go to BUILD_DIR/screenshots/x11-keys-*.png.
# Usage: x11-keys.sh [BUILD_DIR] [DISPLAY] [LANGUAGES, e.g. "nl fr en"]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/x11-lib.sh
x11_folders "${1:-build}"
display=${2:-:$((90 + RANDOM % 9))}
languages=${3:-nl fr en}
trap x11_cleanup EXIT
x11_start_server
openbox >"$work/openbox.log" 2>&1 &
manager=$!
x11_program_home
# The language comes from the command line.
rm -f "$work/home/.config/kestrova/Quilo/Settings/LanguageOptions.conf"

capture() { # NAME
  xwd -root -silent | xwdtopnm 2>/dev/null >"$work/$1.ppm"
  pnmtopng "$work/$1.ppm" >"$shots/x11-keys-$1.png"
}

# The surface's logical point X,Y on the screen: twice as large, centred.
screen_x() { echo $((2 * $1)); }
screen_y() { echo $((2 * $2 + 32)); }

failed=0
# The ring's middle band is yellow where it runs left of the marked rectangle
# at X (logical), at height Y.
expect_ring() { # NAME X Y
  local x y
  x=$(screen_x $(($2 - 4)) 0)
  y=$(screen_y 0 "$3")
  if python3 - "$work/$1.ppm" "$x" "$y" <<'PY'; then echo "ok   $1: the ring shows"; else echo "FAIL $1: no ring at $x,$y"; failed=1; fi
import re, sys
data = open(sys.argv[1], "rb").read()
header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+\d+\s", data)
width = int(header.group(1))
x, y = int(sys.argv[2]), int(sys.argv[3])
i = header.end() + (y * width + x) * 3
sys.exit(0 if tuple(data[i:i + 3]) == (255, 215, 0) else 1)
PY
}

# The ring shows somewhere: many pixels of its yellow.
expect_ring_somewhere() { # NAME
  if python3 - "$work/$1.ppm" <<'PY'; then echo "ok   $1: the ring shows"; else echo "FAIL $1: no ring"; failed=1; fi
import re, sys
data = open(sys.argv[1], "rb").read()
header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+\d+\s", data)
pixels = data[header.end():]
yellow = sum(1 for i in range(0, len(pixels), 3) if pixels[i:i + 3] == b"\xff\xd7\x00")
sys.exit(0 if yellow > 200 else 1)
PY
}

keys() { # the keys, each after a short pause, then a moment for the screen
  for key in "$@"; do
    xdotool key "$key"
    sleep 0.3
  done
  sleep 0.7
}

# The command-line switch of a language code.
switch_of() {
  case $1 in
    nl) echo /LN ;; fr) echo /LF ;; en) echo /LE ;; de) echo /LD ;; es) echo /LS ;; it) echo /LI ;; pt) echo /LP ;;
    *) echo "unknown language $1" >&2; exit 2 ;;
  esac
}

for language in $languages; do
  (cd "$build/bin" && HOME="$work/home" XDG_RUNTIME_DIR="$work" SDL_AUDIODRIVER=dummy QUILO_START_SCREEN_PERCENT=1 \
    exec ./quilo "$(switch_of "$language")") \
    >"$work/quilo-$language.log" 2>&1 &
  program=$!
  xdotool search --sync --onlyvisible --name '^Quilo' >/dev/null
  sleep 3
  # The pointer rests on the grey between the list and the buttons, where no
  # help shows, and stays there: from now on only keys.
  xdotool mousemove "$(screen_x 475 0)" "$(screen_y 0 416)"
  sleep 0.5
  lang=$language
  keys Tab
  capture "$lang-activity"
  expect_ring "$lang-activity" 51 58
  keys Tab
  capture "$lang-pictures"
  expect_ring "$lang-pictures" 164 358
  keys Tab
  capture "$lang-button"
  expect_ring "$lang-button" 520 445
  # No activity, then colouring after a model alone, then Start.
  keys x Tab space
  keys Return
  sleep 3
  capture "$lang-activity1"
  # In the activity: the ring on a pot, then on a white region, which Space
  # paints, so that the ring then stands on colour.
  keys Tab
  capture "$lang-activity1-pot"
  expect_ring_somewhere "$lang-activity1-pot"
  keys Tab Right
  capture "$lang-activity1-white"
  expect_ring_somewhere "$lang-activity1-white"
  keys space
  capture "$lang-activity1-colour"
  expect_ring_somewhere "$lang-activity1-colour"
  keys Escape
  sleep 1
  capture "$lang-menu-again"
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  program=
done
exit $failed
