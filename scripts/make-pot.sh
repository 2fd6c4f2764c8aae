#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the translation templates quilo.pot (the program dictionary) and
# rizeve.pot (the dialogs' dictionary) from the sources, for translators and
# for the test that every shown text is translated. Usage: make-pot.sh SOURCE_DIR OUT_DIR
#
# The program passes its texts to the dictionaries as QStringLiteral("...")
# inside the calls below (or sets them on widgets that its form translators
# translate); xgettext only sees a literal directly inside a keyword, so the
# wrappers are taken off a copy of the sources first.
set -euo pipefail
src=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

keywords=(--keyword= --keyword=TranslateText --keyword=TranslateDialogText --keyword=tr
  --keyword=SetCaption --keyword=SetHint --keyword=setText --keyword=setWindowTitle --keyword=setToolTip
  --keyword=addItem --keyword=SetTestCaption --keyword=QLabel --keyword=QCheckBox --keyword=QGroupBox
  --keyword=QPushButton --keyword=N_)
# makeButton(text, glyph, left) in the dialogs; the teacher options' makeButton(name, left)
# takes an object name, not a text.
dialog_keywords=(--keyword=makeButton:1)

cd "$src"
for folder in app activities desktop dialogs report settings records shell; do
  find "$folder" -name '*.cpp' | while read -r file; do
    mkdir -p "$work/$(dirname "$file")"
    perl -0pe 's/(?:QStringLiteral|QString::fromUtf8|QString::fromLatin1|QLatin1String)\(((?:\s*"(?:[^"\\]|\\.)*")+)\s*\)/$1/g' \
      "$file" >"$work/$file"
  done
done

cd "$work"
common=(--language=C++ --from-code=UTF-8 --add-comments=TRANSLATORS: --sort-by-file --package-name=Quilo
  --msgid-bugs-address=- --no-wrap)
xgettext "${common[@]}" "${keywords[@]}" -o "$work/program.pot" \
  $(find app activities desktop report settings records shell -name '*.cpp' | sort)
xgettext "${common[@]}" "${keywords[@]}" "${dialog_keywords[@]}" -o "$out/rizeve.pot" $(find dialogs -name '*.cpp' | sort)

# The pictures' names: the picture list looks each name up in the program dictionary.
{
  for picture in "$src"/assets/pictures/*.svg; do
    name=$(basename "$picture" .svg)
    printf '#: assets/pictures/%s.svg\nmsgctxt "menu"\nmsgid "%s"\nmsgstr ""\n\n' "$name" "$name"
  done
  # And the kinds the data tool gives them, which the list shows after the name.
  for kind in $(sed -n 's/.*data-kind="\([a-z]*\)".*/\1/p' "$src"/assets/pictures/*.svg | sort -u); do
    printf '#: assets/pictures/*.svg\nmsgctxt "menu"\nmsgid "%s"\nmsgstr ""\n\n' "$kind"
  done
} >"$work/pictures.pot"
msgcat --no-wrap --use-first -o "$out/quilo.pot" "$work/program.pot" "$work/pictures.pot"
