#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures how often the resting program wakes up. For each screen (the menu,
# activities 1 to 8, the colouring editor) it starts the built program on a
# virtual X11 screen of 1280 x 1024 in full-screen mode, reaches the screen
# with clicks, rests the pointer on the form and, after the screen has
# settled, counts over SECONDS (20) the context switches of all the
# program's threads (voluntary and not, from /proc/PID/task/*/status) and
# its CPU time (utime + stime from /proc/PID/stat). Prints one line a screen:
# wake-ups a second, CPU % of one core, and the thread that woke most.
# Usage: idle-wakeups.sh [-d :N] [-w] [-s SECONDS] [-p FOLDER] [-r X,Y] [BUILD_DIR] [SCREEN...]
#   -d :N  the X display to start Xvfb on (default a free one from :90)
#   -w     run openbox on it as the window manager
#   -p     a picture of each screen at rest goes to FOLDER/idle-SCREEN.png
#   -r     where the pointer rests, in the form's 640 x 480 points (default
#          320,150: over the picture, where the colouring activities magnify)
#   SCREEN menu, 1 .. 8 or editor (default all)
set -euo pipefail
cd "$(dirname "$0")/.."

display=":$((90 + RANDOM % 9))"
window_manager=0
seconds=20
shots=
rest=320,150
while getopts "d:ws:p:r:" option; do
  case $option in
  d) display=$OPTARG ;;
  w) window_manager=1 ;;
  s) seconds=$OPTARG ;;
  p) shots=$(realpath "$OPTARG") ;;
  r) rest=$OPTARG ;;
  *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
build=$(realpath "${1:-build}")
shift || true
screens=("$@")
[ ${#screens[@]} -eq 0 ] && screens=(menu 1 2 3 4 5 6 7 8 editor)

work=$(mktemp -d)
. scripts/x11-lib.sh
trap x11_cleanup EXIT
x11_start_server
if [ $window_manager = 1 ]; then
  openbox >"$work/openbox.log" 2>&1 &
  manager=$!
  sleep 1
fi

# The program runs from a folder of its own: the executable copied (so that
# its folder is this one), the data linked, and an options file that lets
# exactly the measured activity take part, with the magnifier on. Nothing is
# written into the build.
mkdir -p "$work/program/Files"
for entry in "$build/bin/"*; do
  case $(basename "$entry") in
  quilo) cp "$entry" "$work/program/quilo" ;;
  Files | *_tests | *Bench) ;;
  *) ln -s "$entry" "$work/program/" ;;
  esac
done

# Full-screen mode shows the 640 x 480 surface twice enlarged, 32 pixels down.
screen_x() { echo $((2 * $1)); }
screen_y() { echo $((32 + 2 * $1)); }
click() { # logical X Y
  xdotool mousemove "$(screen_x "$1")" "$(screen_y "$2")" click 1
  sleep 1
}

switches() { cat /proc/"$program"/task/*/status 2>/dev/null | awk '/ctxt_switches/ { s += $2 } END { print s + 0 }'; }
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' /proc/"$program"/stat; }
thread_switches() { # one line a thread: id switches name
  for task in /proc/"$program"/task/*; do
    awk -v id="${task##*/}" -v name="$(tr ' ' _ <"$task/comm" 2>/dev/null)" \
      '/ctxt_switches/ { s += $2 } END { print id, s + 0, name }' "$task/status" 2>/dev/null || true
  done
}

measure() { # SCREEN
  local scenarios="[1]" settle=3
  case $1 in
  [1-8]) scenarios="[$1]" ;;
  esac
  # Activity 4 shows its model for about seventeen seconds and the puzzles
  # show theirs, then scatter and shuffle the pieces, for up to ten: those
  # are meant to run, and the rest comes after.
  case $1 in
  4) settle=19 ;;
  [5-8]) settle=14 ;;
  esac
  sed -e "s/Scenarios=\"[^\"]*\"/Scenarios=\"$scenarios\"/" -e 's/opt_zoom="[^"]*"/opt_zoom="True"/' \
    "$build/bin/Files/default.ksf" >"$work/program/Files/default.ksf"
  rm -rf "$work/home"
  x11_program_home
  (cd "$work/program" && HOME="$work/home" XDG_RUNTIME_DIR="$work" SDL_AUDIODRIVER=dummy \
    QUILO_START_SCREEN_PERCENT=1 QUILO_RANDOM_SEED=7 exec ./quilo) >"$work/quilo.log" 2>&1 &
  program=$!
  xdotool search --sync --onlyvisible --name '^Quilo' >/dev/null
  sleep 3
  case $1 in
  menu) ;;
  editor) click 155 445 ;;
  *) click 559 445 ;;
  esac
  xdotool mousemove "$(screen_x "${rest%,*}")" "$(screen_y "${rest#*,}")"
  sleep "$settle"
  thread_switches >"$work/threads.before"
  local switches_before ticks_before
  switches_before=$(switches)
  ticks_before=$(cpu_ticks)
  sleep "$seconds"
  local switches_after ticks_after
  switches_after=$(switches)
  ticks_after=$(cpu_ticks)
  thread_switches >"$work/threads.after"
  [ -n "$shots" ] && mkdir -p "$shots" && xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$shots/idle-$1.png"
  local busiest
  busiest=$(awk 'NR == FNR { before[$1] = $2; next }
    { d = $2 - before[$1]; if (d > best) { best = d; name = $3 " " d } }
    END { if (best > 0) print name; else print "-" }' "$work/threads.before" "$work/threads.after")
  awk -v screen="$1" -v s="$((switches_after - switches_before))" -v t="$((ticks_after - ticks_before))" \
    -v hz="$(getconf CLK_TCK)" -v secs="$seconds" -v busiest="$busiest" \
    'BEGIN { printf "%-8s %10.1f %8.2f   %s\n", screen, s / secs, 100 * t / hz / secs, busiest }'
  kill "$program"
  wait "$program" 2>/dev/null || true
  program=
}

echo "display $display, window manager: $([ $window_manager = 1 ] && echo openbox || echo none), ${seconds} s a screen"
printf "%-8s %10s %8s   %s\n" screen wakeups/s "CPU %" "busiest thread"
for screen in "${screens[@]}"; do
  measure "$screen"
done
