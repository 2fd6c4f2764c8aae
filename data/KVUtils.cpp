// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/KVUtils.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Takes file names apart, cuts delimited text into words, matches wildcard patterns and resolves
// paths whose letter case is off. The file-name functions share one search for the last delimiter;
// its -1 for "none" makes the directory part empty and the file name the whole text.
// MatchPatternList joins the word and pattern halves: it cuts its list with ExtractWord, trims
// each entry and passes it to MatchPattern, which settles the special cases before the recursive
// matcher runs. Only FindFileIgnoringCase looks at the disk.
int LastDelimiter(const QString& fileName)
{
    for (qsizetype i = fileName.size() - 1; i >= 0; --i) {
        if (IsPathDelimiter(fileName[i]))
            return int(i);
    }
    return -1;
}

// Index of the "." that starts the extension, or -1.
int ExtensionStart(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A dot in a folder name does not count: in "a.b/c" the dot is at 1 and the delimiter at 3, so
    // the result is -1. Without a dot, -1 is never greater than the delimiter index either.
    return dot > LastDelimiter(fileName) ? int(dot) : -1;
}

// Matches Name from index I against Pattern from index J; the caller has
// handled the empty name and the match-all patterns.
bool MatchFrom(const QString& name, qsizetype i, const QString& pattern, qsizetype j)
{
    while (true) {
        const bool nameDone = i >= name.size();
        if (j >= pattern.size())
            return nameDone;
        const QChar p = pattern[j];
        if (p == u'*') {
            if (j == pattern.size() - 1)
                return true;
            // K runs up to and including name.size(), because the star may swallow the whole rest:
            // "a" matches "a**" only through that last step.
            for (qsizetype k = i; k <= name.size(); ++k) {
                if (MatchFrom(name, k, pattern, j + 1))
                    return true;
            }
            return false;
        }
        // The end of the name fails here even for "?", which needs a character to consume.
        if (nameDone || (p != u'?' && p != name[i]))
            return false;
        ++i;
        ++j;
    }
}

QString TrimControls(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start].unicode() <= 32)
        ++start;
    while (end > start && text[end - 1].unicode() <= 32)
        --end;
    return text.mid(start, end - start);
}

}

int WordCount(const QString& text, const QString& delimiters)
{
    int count = 0;
    bool inWord = false;
    for (const QChar c : text) {
        const bool delimiter = delimiters.contains(c);
        if (!delimiter && !inWord)
            ++count;
        inWord = !delimiter;
    }
    return count;
}

int WordPosition(int n, const QString& text, const QString& delimiters)
{
    int count = -1;
    bool inWord = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool delimiter = delimiters.contains(text[i]);
        // Count starts at -1, so the first word has index 0. Only a change from delimiter to word
        // counts, so runs of delimiters make no empty words: in "a||b" word 1 starts at position
        // 4.
        if (!delimiter && !inWord && ++count == n)
            return int(i + 1);
        inWord = !delimiter;
    }
    return 0;
}

QString ExtractWord(int n, const QString& text, const QString& delimiters)
{
    const int position = WordPosition(n, text, delimiters);
    if (position == 0)
        return {};
    qsizetype end = position - 1;
    while (end < text.size() && !delimiters.contains(text[end]))
        ++end;
    return text.mid(position - 1, end - (position - 1));
}

bool IsPathDelimiter(QChar c) { return c == u'/' || c == u'\\'; }

QString AddPathDelimiter(const QString& path)
{
    if (path.isEmpty() || IsPathDelimiter(path.back()))
        return path;
    return path + u'/';
}

QString ExtractPathWithDelimiter(const QString& fileName)
{
    return AddPathDelimiter(fileName.left(LastDelimiter(fileName) + 1));
}

QString ExtractFileName(const QString& fileName) { return fileName.mid(LastDelimiter(fileName) + 1); }

QString ExtractFileExt(const QString& fileName)
{
    const int dot = ExtensionStart(fileName);
    return dot < 0 ? QString() : fileName.mid(dot);
}

QString RemoveFileExt(const QString& fileName)
{
    const int dot = ExtensionStart(fileName);
    // A name such as ".ini" is all extension, so an empty text remains.
    return dot < 0 ? fileName : fileName.left(dot);
}

QString AddDefaultExt(const QString& fileName, const QString& ext)
{
    // A name ending in "." has the extension "." and therefore gets nothing added.
    return ExtractFileExt(fileName).isEmpty() ? fileName + ext : fileName;
}

QString IncludeBackslash(const QString& path)
{
    if (path.size() == 2 && path[1] == u':')
        return path + u'/';
    if (path.size() >= 3 && !IsPathDelimiter(path.back()))
        return path + u'/';
    return path;
}

bool MatchPattern(const QString& name, const QString& pattern)
{
    if (name.isEmpty())
        return pattern.isEmpty();
    // "*.*" must be caught here, since the matcher would demand a real dot and refuse a name like
    // "readme".
    if (pattern.isEmpty() || pattern == u"*" || pattern == u"*.*" || pattern == u"*.*.*")
        return true;
    return MatchFrom(name, 0, pattern, 0);
}

bool MatchPatternList(const QString& name, const QString& patterns, bool ignoreCase)
{
    if (patterns.isEmpty())
        return true;
    const QString subject = ignoreCase ? name.toLower() : name;
    const QString list = ignoreCase ? patterns.toLower() : patterns;
    const QString delimiter = QStringLiteral("|");
    const int count = WordCount(list, delimiter);
    for (int i = 0; i < count; ++i) {
        // An entry of blanks trims to an empty pattern, which matches every non-empty name.
        if (MatchPattern(subject, TrimControls(ExtractWord(i, list, delimiter))))
            return true;
    }
    return false;
}

QString FindFileIgnoringCase(const QString& path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QStringList parts = absolute.split(u'/', Qt::SkipEmptyParts);
    QString resolved = QStringLiteral("/");
    for (const QString& part : parts) {
        const QString exact = resolved + part;
        if (QFileInfo::exists(exact)) {
            resolved = exact + u'/';
            continue;
        }
        const QStringList entries
            = QDir(resolved).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QString match;
        int matches = 0;
        // The loop counts all matches instead of stopping at the first, so that two entries
        // differing only in case are noticed as ambiguous.
        for (const QString& entry : entries) {
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                match = entry;
                ++matches;
            }
        }
        if (matches != 1)
            return path;
        resolved += match + u'/';
    }
    // Each resolved part was given a trailing "/", so "/data/pic.bmp/" loses its last character
    // here.
    resolved.chop(1);
    return resolved;
}
