# SPDX-License-Identifier: GPL-3.0-or-later
# What the scripts that run the program on a virtual X11 screen share. Source
# it, call x11_folders with the build folder, and set display (":N").

# The build folder (build), its screenshots folder (shots) and a temporary
# folder (work).
x11_folders() {
  build=$(realpath "${1:-build}")
  shots="$build/screenshots"
  mkdir -p "$shots"
  work=$(mktemp -d)
}

# Removes work and ends what the script started: program, manager (a window
# manager) and xserver hold their process ids.
x11_cleanup() {
  [ -n "${program:-}" ] && kill "$program" 2>/dev/null || true
  [ -n "${manager:-}" ] && kill "$manager" 2>/dev/null || true
  [ -n "${xserver:-}" ] && kill "$xserver" 2>/dev/null || true
  rm -rf "$work"
}

# Starts a 1280 x 1024 screen on display and waits until it answers.
x11_start_server() {
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xserver=$!
  export DISPLAY=$display
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
}

# A home of its own in work/home: full-screen mode, English, and no settings
# of the user's.
x11_program_home() {
  mkdir -p "$work/home/.config/kestrova/Quilo/Settings"
  printf 'Screenmode=dword:3\n' >"$work/home/.config/kestrova/Quilo/Settings/ScreenOptions.conf"
  printf 'ProgramLanguage="English"\n' >"$work/home/.config/kestrova/Quilo/Settings/LanguageOptions.conf"
}
