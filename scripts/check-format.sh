#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every C++ file of the tree is formatted by the repository's
# .clang-format; lists the files that are not and fails when there are any.
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
  echo "check-format: clang-format is not installed (scripts/setup.sh installs it)" >&2
  exit 2
fi
# clang-format names each file it would change in its warnings; the files go
# to it in batches, as one run per file is slow.
unformatted=$(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' |
  xargs -0 -r -n 100 "$format" --style=file --dry-run 2>&1 |
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: \(warning\|error\): code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$unformatted" ]; then
  echo "These files are not formatted (run clang-format -i on them):" >&2
  echo "$unformatted" | sed 's/^/  /' >&2
  exit 1
fi
echo "check-format: all files formatted"
