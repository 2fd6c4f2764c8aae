// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/KVUtils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(KVUtilsTest, WordsOfADelimitedText)
{
    // Counted from 1, the characters are a, bar, space, b, bar, bar, c. Word indexes start at 0
    // but positions at 1, so that 0 can mean no such word. The empty piece between the two bars is
    // no word, and the space stays part of " b".
    const QString text = QStringLiteral("a| b||c");
    const QString bar = QStringLiteral("|");
    EXPECT_EQ(WordCount(text, bar), 3);
    const struct {
        int index;
        int position;
        const char* word;
    } cases[] = { { 0, 1, "a" }, { 1, 3, " b" }, { 2, 7, "c" }, { 3, 0, "" }, { -1, 0, "" } };
    for (const auto& c : cases) {
        EXPECT_EQ(WordPosition(c.index, text, bar), c.position) << c.index;
        EXPECT_EQ(ExtractWord(c.index, text, bar), QString::fromLatin1(c.word)) << c.index;
    }
    // Each character of the delimiter string separates by itself, so both slashes split the path
    // into a, b and c.bmp; those at the ends add no empty words.
    const QString slashes = QStringLiteral("/\\");
    EXPECT_EQ(WordCount(QStringLiteral("//a\\b/c.bmp/"), slashes), 3);
    EXPECT_EQ(ExtractWord(2, QStringLiteral("//a\\b/c.bmp/"), slashes), QStringLiteral("c.bmp"));
    EXPECT_EQ(WordCount(QString(), slashes), 0);
    EXPECT_EQ(WordCount(QStringLiteral("|||"), bar), 0);
    // With no delimiters the whole text is one word.
    EXPECT_EQ(WordCount(QStringLiteral("no delimiters"), QString()), 1);
}

TEST(KVUtilsTest, FileNameParts)
{
    // Both slashes end the path part. The extension runs from the last dot of the name, so the dot
    // in "dir.d/file" doesn't count. A lone trailing dot is an extension too, which is why "name."
    // gets no default. In each row path plus name, and the text without extension plus the
    // extension, give back the input.
    const struct {
        const char* fileName;
        const char* path;
        const char* name;
        const char* ext;
        const char* withoutExt;
        const char* withDefault;
    } cases[] = {
        { "Intro", "", "Intro", "", "Intro", "Intro.bmp" },
        { "Intro.BMP", "", "Intro.BMP", ".BMP", "Intro", "Intro.BMP" },
        { "/data/P1Sound.krf", "/data/", "P1Sound.krf", ".krf", "/data/P1Sound", "/data/P1Sound.krf" },
        { "a.pci.xml", "", "a.pci.xml", ".xml", "a.pci", "a.pci.xml" },
        { "dir.d/file", "dir.d/", "file", "", "dir.d/file", "dir.d/file.bmp" },
        { "Data\\Pictures.zip", "Data\\", "Pictures.zip", ".zip", "Data\\Pictures", "Data\\Pictures.zip" },
        { "name.", "", "name.", ".", "name", "name." },
        { "/", "/", "", "", "/", "/.bmp" },
    };
    for (const auto& c : cases) {
        const QString fileName = QString::fromLatin1(c.fileName);
        EXPECT_EQ(ExtractPathWithDelimiter(fileName), QString::fromLatin1(c.path)) << c.fileName;
        EXPECT_EQ(ExtractFileName(fileName), QString::fromLatin1(c.name)) << c.fileName;
        EXPECT_EQ(ExtractFileExt(fileName), QString::fromLatin1(c.ext)) << c.fileName;
        EXPECT_EQ(RemoveFileExt(fileName), QString::fromLatin1(c.withoutExt)) << c.fileName;
        EXPECT_EQ(AddDefaultExt(fileName, QStringLiteral(".bmp")), QString::fromLatin1(c.withDefault)) << c.fileName;
    }
}

TEST(KVUtilsTest, PathDelimiters)
{
    // The two functions differ on short texts: IncludeBackslash leaves "a" and "ab" alone but
    // completes "C:" and "abc", while AddPathDelimiter completes each of them. Both add a forward
    // slash, accept a backslash already there and keep an empty path empty, so it can't turn into
    // the root.
    const struct {
        const char* path;
        const char* added;
        const char* included;
    } cases[] = {
        { "", "", "" },
        { "a", "a/", "a" },
        { "ab", "ab/", "ab" },
        { "C:", "C:/", "C:/" },
        { "/", "/", "/" },
        { "abc", "abc/", "abc/" },
        { "/usr", "/usr/", "/usr/" },
        { "/usr/", "/usr/", "/usr/" },
        { "C:\\Quilo\\", "C:\\Quilo\\", "C:\\Quilo\\" },
        { "C:\\", "C:\\", "C:\\" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AddPathDelimiter(QString::fromLatin1(c.path)), QString::fromLatin1(c.added)) << c.path;
        EXPECT_EQ(IncludeBackslash(QString::fromLatin1(c.path)), QString::fromLatin1(c.included)) << c.path;
    }
}

TEST(KVUtilsTest, MatchPattern)
{
    // In "a*c?d" the star takes the first b and the question mark the second. With "a*b?d" neither
    // b has one character and then a d after it. Special cases: an empty pattern matches any name,
    // an empty name fails against "*", and ".*" may stand for a missing extension, though ".?*"
    // may not. Case counts.
    const struct {
        const char* name;
        const char* pattern;
        bool matches;
    } cases[] = {
        { "abcbd", "a*c?d", true },
        { "abcbd", "a*b?d", false },
        { "x.bmp", "*x*.bmp", true },
        { "ba", "*b*a", true },
        { "ac", "a*?c", false },
        { "", "*", false },
        { "", "", true },
        { "", "?", false },
        { "noext", "*.*", true },
        { "noext", "*.*.*", true },
        { "noext", "", true },
        { "noext", "*.?*", false },
        { "a", "a*", true },
        { "a", "a**", true },
        { "a", "a?", false },
        { "ab", "a", false },
        { "a", "ab", false },
        { "Picture.BMP", "*.bmp", false },
        { "picture.bmp", "*.bmp", true },
        { "picture.bmp", "p?cture.*", true },
        { "a.b.c", "*.c", true },
        { "aaa", "*a*a*a*a", false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchPattern(QString::fromLatin1(c.name), QString::fromLatin1(c.pattern)), c.matches)
            << c.name << " ~ " << c.pattern;
    }
}

TEST(KVUtilsTest, MatchPatternList)
{
    // Patterns are split at the bar and trimmed of white space, tabs and returns included. An
    // empty list matches, but an empty piece between two bars is skipped; otherwise "*.wav||*.xml"
    // would accept a.bmp.
    const struct {
        const char* name;
        const char* patterns;
        bool ignoreCase;
        bool matches;
    } cases[] = {
        { "Picture.BMP", "*.bmp", true, true },
        { "Picture.BMP", "*.bmp", false, false },
        { "x", "", false, true },
        { "a.bmp", " *.wav | *.bmp ", false, true },
        { "a.bmp", "*.wav||*.xml", false, false },
        { "a.bmp", "\t*.BMP\r", true, true },
        { "a.xml", "*.wav||*.xml", false, true },
        { "", "*", false, false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            MatchPatternList(QString::fromLatin1(c.name), QString::fromLatin1(c.patterns), c.ignoreCase), c.matches)
            << c.name << " ~ " << c.patterns;
    }
}

TEST(KVUtilsTest, FindFileIgnoringCase)
{
    QTemporaryDir dir;
    // The trailing slash is needed because names are simply appended to the root.
    const QString root = dir.path() + QLatin1Char('/');
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("Data/Sub")));
    // The last two names differ in case alone, so they make two files only on a file system that
    // tells case apart.
    for (const char* name : { "Data/P1Sound.KRF", "Data/Sub/x.bmp", "Twice.txt", "twice.TXT" }) {
        QFile file(root + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Directories are corrected as well as the file name. If a part isn't found, the path comes
    // back as asked, so "data/missing.krf" keeps its small d although Data exists. An exact name
    // such as "twice.TXT" is returned even with a rival beside it.
    const struct {
        const char* asked;
        const char* found;
    } cases[] = {
        { "Data/P1Sound.KRF", "Data/P1Sound.KRF" },
        { "data/p1sound.krf", "Data/P1Sound.KRF" },
        { "DATA/SUB/X.BMP", "Data/Sub/x.bmp" },
        { "data/sub", "Data/Sub" },
        { "data/missing.krf", "data/missing.krf" },
        { "TWICE.txt", "TWICE.txt" }, // two candidates: none is chosen
        { "twice.TXT", "twice.TXT" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindFileIgnoringCase(root + QLatin1String(c.asked)), root + QLatin1String(c.found)) << c.asked;
    EXPECT_EQ(FindFileIgnoringCase(QString()), QString());
}
