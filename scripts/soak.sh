#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A long run of the monkey on the normal build: the program played at random
# for MINUTES, with its resident memory sampled each minute, so that a leak or
# a slow growth over a classroom morning shows as a rising column. The
# anonymous part (heap and stacks) is what a leak grows; the file part is
# library code and fonts mapped in as the run reaches new paths.
# Usage: soak.sh MINUTES [BUILD_DIR] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:?usage: soak.sh MINUTES [BUILD_DIR] [SEED]}
dir=${2:-build}
seed_args=()
[ -n "${3:-}" ] && seed_args=(--seed "$3")
scripts/build.sh "$dir" >/dev/null
cmake --build "$dir" --target quilo_monkey >/dev/null

export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
# One program run for the whole time, as through a classroom morning: the
# exit question is always cancelled.
"$dir/bin/quilo_monkey" --seconds $((minutes * 60)) --keep-running "${seed_args[@]}" &
monkey=$!
trap 'kill $monkey 2>/dev/null || true' INT TERM

# Sampled every five seconds: an activity's pictures and pieces come and go,
# so the lowest anonymous memory of each minute (between activities) is the
# floor that a leak would raise, and the highest shows the activities' peaks.
echo "minute  resident memory (MB): total  anonymous lowest  highest  files"
sample() {
  awk '/^VmRSS/ {total = $2} /^RssAnon/ {anon = $2} /^RssFile/ {file = $2}
    END {if (total) print total, anon, file}' /proc/$monkey/status 2>/dev/null || true
}
for minute in $(seq 1 "$minutes"); do
  low="" high="" lowTotal="" file=""
  for _ in $(seq 12); do
    for _ in $(seq 5); do
      kill -0 $monkey 2>/dev/null || break 3
      sleep 1
    done
    read -r total anon file < <(sample) || continue
    if [ -z "$low" ] || [ "$anon" -lt "$low" ]; then low=$anon lowTotal=$total; fi
    if [ -z "$high" ] || [ "$anon" -gt "$high" ]; then high=$anon; fi
  done
  [ -n "$low" ] && awk -v m="$minute" -v t="$lowTotal" -v l="$low" -v h="$high" -v f="$file" \
    'BEGIN {printf "%6d  %28.1f  %16.1f  %7.1f  %5.1f\n", m, t / 1024, l / 1024, h / 1024, f / 1024}'
done
wait $monkey
