// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small path and text helpers shared by the resource, directory and start-up
// code: words of a delimited text, file-name parts, wildcard patterns, and the
// look-up of a file whose name differs only in letter case. Positions are
// 1-based and word indexes 0-based. Both "/" and "\" count as an existing path
// delimiter; a delimiter that is added is "/".

#include "platform/TComponent.h"

#include <QString>

int WordCount(const QString& text, const QString& delimiters);
// The 1-based start of the word with zero-based index N; 0 when there is none.
int WordPosition(int n, const QString& text, const QString& delimiters);
// The word with zero-based index N; empty when there is none.
QString ExtractWord(int n, const QString& text, const QString& delimiters);

// The first component owned by Form, in component order, of class T or derived
// from it; nullptr when there is none.
template <class T> T* FindComponentByClass(const TComponent* form)
{
    return form == nullptr ? nullptr : form->template FindComponentOfType<T>();
}

bool IsPathDelimiter(QChar c);
// Path with a trailing delimiter added when missing; an empty path stays empty.
QString AddPathDelimiter(const QString& path);
// The directory part of FileName with a trailing delimiter; empty when there is none.
QString ExtractPathWithDelimiter(const QString& fileName);
// The part after the last delimiter.
QString ExtractFileName(const QString& fileName);
// The extension with its ".": the text from the last "." of the file-name part on.
QString ExtractFileExt(const QString& fileName);
QString RemoveFileExt(const QString& fileName);
// FileName when it has an extension, else FileName + Ext (Ext given with its ".").
QString AddDefaultExt(const QString& fileName, const QString& ext);
// The delimiter rule of the program's folders: empty stays empty, a drive
// ("C:") gets a delimiter, three or more characters without a trailing delimiter
// get one, and anything else is returned unchanged.
QString IncludeBackslash(const QString& path);

// Wildcard match with "*" (any run, also empty) and "?" (one character), exact
// character comparison otherwise. An empty pattern, "*", "*.*" and "*.*.*" match
// every non-empty name; an empty name matches only an empty pattern.
bool MatchPattern(const QString& name, const QString& pattern);
// True when Patterns is empty or any of its "|"-separated, trimmed patterns
// matches; IgnoreCase lower-cases name and patterns first.
bool MatchPatternList(const QString& name, const QString& patterns, bool ignoreCase);

// The program spells its data files in varying letter case, while Linux file
// names are case-sensitive. Returns Path itself when it exists; otherwise each
// part that does not exist is replaced by the single entry of its folder whose
// name equals it without regard to case. When a part has no such entry, or
// more than one, Path is returned unchanged (and so still does not exist).
QString FindFileIgnoringCase(const QString& path);
