#!/usr/bin/env bash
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

echo "minute  resident memory (MB): total  anonymous  files"
for minute in $(seq 1 "$minutes"); do
  for _ in $(seq 60); do
    kill -0 $monkey 2>/dev/null || break 2
    sleep 1
  done
  awk -v minute="$minute" '
    /^VmRSS/ {total = $2} /^RssAnon/ {anon = $2} /^RssFile/ {file = $2}
    END {printf "%6d  %28.1f  %9.1f  %5.1f\n", minute, total / 1024, anon / 1024, file / 1024}' \
    /proc/$monkey/status 2>/dev/null || true
done
wait $monkey
