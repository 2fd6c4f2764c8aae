#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up the machine, builds everything and runs all tests headless, beside
# a throwaway PostgreSQL server when its programs are installed (the record's
# storage tests run against it as well as against SQLite).
# Usage: test.sh [BUILD_DIR] [extra cmake args...]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
dir=${1:-build}
shift || true
scripts/build.sh "$dir" "$@"
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
tests=(ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)" --timeout 300)
if compgen -G "/usr/lib/postgresql/*/bin/initdb" >/dev/null; then
  scripts/with-postgres.sh "${tests[@]}"
else
  echo "PostgreSQL is not installed: the record's tests run against SQLite only"
  "${tests[@]}"
fi
