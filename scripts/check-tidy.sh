#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs clang-tidy (the checks in .clang-tidy) on the C++ files changed since a
# base commit and fails on any warning in them. Usage:
#   check-tidy.sh [BUILD_DIR] [BASE]
# BUILD_DIR (default build) must have been built: clang-tidy reads its
# compile_commands.json and the headers the build generates. BASE defaults
# to the merge base with origin/main, or HEAD~1 in a clone without that
# remote. Uncommitted changes count as changed. JOBS sets the parallel runs
# (default 4).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
base=${2:-}
jobs=${JOBS:-4}
tidy=$(command -v clang-tidy-14 || command -v clang-tidy || true)
if [ -z "$tidy" ]; then
  echo "check-tidy: clang-tidy is not installed (apt-get install clang-tidy)" >&2
  exit 2
fi
database="$dir/compile_commands.json"
if [ ! -f "$database" ]; then
  echo "check-tidy: $database is missing; build $dir first (scripts/build.sh $dir)" >&2
  exit 2
fi
if [ -z "$base" ]; then
  if git rev-parse --verify --quiet origin/main >/dev/null; then
    base=$(git merge-base HEAD origin/main)
  else
    base=HEAD~1
  fi
fi
if ! git rev-parse --verify --quiet "$base^{commit}" >/dev/null; then
  echo "check-tidy: no base commit $base" >&2
  exit 2
fi

# A changed header is checked through the source file of the same name and
# through the warnings clang-tidy reports in it; the header filter keeps the
# report to the changed files.
mapfile -t changed < <(git diff --name-only --diff-filter=d "$base" -- '*.cpp' '*.h' | sort -u)
if [ ${#changed[@]} -eq 0 ]; then
  echo "check-tidy: no C++ file changed since $(git rev-parse --short "$base")"
  exit 0
fi
known=$(python3 -c 'import json, sys; print("\n".join(e["file"] for e in json.load(open(sys.argv[1]))))' "$database")
sources=()
headers=()
for file in "${changed[@]}"; do
  case $file in
    *.h)
      headers+=("$file")
      file=${file%.h}.cpp
      ;;
  esac
  if grep -qxF "$PWD/$file" <<<"$known"; then
    sources+=("$PWD/$file")
  fi
done
if [ ${#sources[@]} -eq 0 ]; then
  echo "check-tidy: none of the changed files is compiled in $dir"
  exit 0
fi
filter='^$'
if [ ${#headers[@]} -gt 0 ]; then
  filter="^$PWD/($(printf '%s\n' "${headers[@]}" | sed 's/[]*.^$()+?{}|[]/\\&/g' | paste -sd '|'))\$"
fi

echo "check-tidy: ${#sources[@]} files changed since $(git rev-parse --short "$base")"
report=$(mktemp)
printf '%s\n' "${sources[@]}" | sort -u \
  | xargs -P "$jobs" -n 1 "$tidy" -p "$dir" --quiet --header-filter="$filter" >"$report" 2>/dev/null || true
# Only findings on the lines the change touches count, as clang-tidy-diff
# does: a file that gains one line is not held to account for all it held.
lines=$(mktemp)
trap 'rm -f "$report" "$lines"' EXIT
git diff -U0 "$base" -- '*.cpp' '*.h' >"$lines"
findings=$(python3 - "$report" "$lines" "$PWD" <<'PY'
import re, sys
report, diff, root = sys.argv[1:4]
touched, current = {}, None
for line in open(diff, encoding="utf-8", errors="replace"):
    if line.startswith("+++ "):
        current = line[6:].strip() if line.startswith("+++ b/") else None
    elif line.startswith("@@") and current:
        m = re.match(r"@@ -\S+ \+(\d+)(?:,(\d+))? @@", line)
        start, count = int(m.group(1)), int(m.group(2) or 1)
        touched.setdefault(root + "/" + current, set()).update(range(start, start + count))
keep, shown = False, []
for line in open(report, encoding="utf-8", errors="replace"):
    m = re.match(r"(.+?):(\d+):\d+: (warning|error):", line)
    if m:
        keep = int(m.group(2)) in touched.get(m.group(1), ())
    if keep:
        shown.append(line)
sys.stdout.write("".join(shown))
PY
)
if grep -qE ': (warning|error):' <<<"$findings"; then
  printf '%s\n' "$findings"
  echo "check-tidy: $(grep -cE ': (warning|error):' <<<"$findings") findings on changed lines" >&2
  exit 1
fi
echo "check-tidy: clean"
