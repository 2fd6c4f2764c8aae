// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/TKVPalette.h"

#include "sprites/TKVSpriteForm.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks how a table of 256 text lines becomes a logical palette, and how such tables are read
// from JASC-PAL files. Table makes the input for the first tests by asking a callback for the
// colour text of each index and putting the index before it, padded to three characters.
// BuildPalette is tested on its own, then through SetStringList, which also passes the palette to
// the owning form. The file test goes from ReadPaletteFile, which throws on bad input, to
// LoadFromFile, which keeps the loaded palette instead. The failure checks need a good palette set
// first, since they compare the handle before and after.
QStringList Table(const std::function<QString(int)>& colour)
{
    QStringList lines;
    for (int i = 0; i < 256; ++i)
        lines << QStringLiteral("%1: %2").arg(i, 3).arg(colour(i));
    return lines;
}

TEST(TKVPalette, TableLinesCarryARightAlignedNumber)
{
    const QStringList lines = Table([](int) { return QStringLiteral("0 51 255"); });
    EXPECT_EQ(lines[0], QStringLiteral("  0: 0 51 255"));
    EXPECT_EQ(lines[17], QStringLiteral(" 17: 0 51 255"));
}

TEST(TKVPalette, RepeatedAndSystemColoursAreAddedOnce)
{
    const TKVLogicalPalette system = TKVLogicalPalette::SystemPalette();
    // All 256 lines name the same colour, so it takes entry 10, the first one after the low system
    // colours, and entry 11 stays black.
    const TKVLogicalPalette one = TKVPalette::BuildPalette(Table([](int) { return QStringLiteral("12 34 56"); }));
    EXPECT_EQ(one.Entries[10], (TKVPaletteEntry { 12, 34, 56, PC_NOCOLLAPSE }));
    EXPECT_EQ(one.Entries[11], (TKVPaletteEntry { 0, 0, 0, PC_NOCOLLAPSE }));
    // These are the outer entries of the two system blocks, 0 to 9 and 246 to 255, which building
    // must leave as they are.
    for (int i : { 0, 9, 246, 255 })
        EXPECT_EQ(one.Entries[size_t(i)], system.Entries[size_t(i)]) << i;

    const TKVLogicalPalette mixed = TKVPalette::BuildPalette(Table([](int i) {
        if (i == 0)
            return QStringLiteral("128 0 0"); // a low system colour
        if (i == 1)
            return QStringLiteral("12 x 40"); // a word that is no number counts as 0
        return QStringLiteral("255 255 255"); // a high system colour
    }));
    EXPECT_EQ(mixed.Entries[10], (TKVPaletteEntry { 12, 0, 40, PC_NOCOLLAPSE }));
    EXPECT_EQ(mixed.Entries[11], (TKVPaletteEntry { 0, 0, 0, PC_NOCOLLAPSE }));
}

TEST(TKVPalette, BadTablesRaiseAndKeepTheCurrentPalette)
{
    TKVSpriteForm form;
    auto* palette = new TKVPalette(&form);
    palette->SetStringList(Table([](int) { return QStringLiteral("1 2 3"); }));
    ASSERT_NE(form.Palette(), nullptr);
    EXPECT_EQ(form.Palette(), palette->Handle()) << "the owning form gets the palette";
    const auto current = palette->Handle();
    // 256 is one more than a colour byte can hold. The next table fails for its length, with one
    // line instead of 256.
    EXPECT_THROW(palette->SetStringList(Table([](int) { return QStringLiteral("256 0 0"); })), ERangeError);
    EXPECT_THROW(palette->SetStringList(QStringList { QStringLiteral("  0: 1 2 3") }), ERangeError);
    // The first number differs on each line, which makes 256 different colours for the 236 entries
    // from 10 to 245.
    EXPECT_THROW(
        palette->SetStringList(Table([](int i) { return QStringLiteral("%1 %2 7").arg(i).arg(i % 2); })), ERangeError)
        << "more new colours than free entries";
    EXPECT_EQ(palette->Handle(), current);
}

TEST(TKVPalette, PaletteFilesAreCheckedAndBadOnesIgnored)
{
    QTemporaryDir dir;
    // The file is closed when the local QFile goes out of scope, so the text is on disk before the
    // caller opens the returned path.
    const auto write = [&](const QString& name, const QByteArray& text) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return dir.filePath(name);
    };
    QByteArray colours;
    // Taking the index modulo 100 keeps the table to 100 different colours, few enough for the
    // free entries, so LoadFromFile can build a palette from it further down. Index 3 gives "3 252
    // 7".
    for (int i = 0; i < 256; ++i)
        colours += QByteArray::number(i % 100) + " " + QByteArray::number(255 - i % 100) + " 7\r\n";
    const QString good = write("good.pal", "JASC-PAL\r\n0100\r\n256\r\n" + colours);
    const QStringList lines = TKVPalette::ReadPaletteFile(good);
    ASSERT_EQ(lines.size(), 256);
    EXPECT_EQ(lines[3], QStringLiteral("  3: 3 252 7"));

    // Each case spoils one header line and keeps the rest valid, so the message shows which check
    // refused it. The blank after JASC-PAL in the first case shows that the line has to match
    // exactly.
    const struct {
        const char* name;
        QByteArray text;
        QString error;
    } bad[] = {
        { "blank.pal", "JASC-PAL \r\n0100\r\n256\r\n" + colours, QStringLiteral("Wrong palette file type") },
        { "old.pal", "JASC-PAL\r\n0099\r\n256\r\n" + colours, QStringLiteral("Wrong palette file version") },
        { "count.pal", "JASC-PAL\r\n0100\r\n16\r\n" + colours, QStringLiteral("Wrong palette file number of colors") },
        { "words.pal", "JASC-PAL\r\nnew\r\n256\r\n" + colours, QStringLiteral("Wrong palette file version") },
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        try {
            TKVPalette::ReadPaletteFile(write(c.name, c.text));
            ADD_FAILURE() << "accepted";
        } catch (const EPaletteFileError& error) {
            EXPECT_EQ(error.Message(), c.error);
        }
    }
    // Here the header is right but only one of the 256 promised colours follows, which is a read
    // error and not a palette file error.
    EXPECT_THROW(TKVPalette::ReadPaletteFile(write("short.pal", "JASC-PAL\r\n0100\r\n256\r\n1 2 3\r\n")), EReadError);

    TKVPalette palette;
    palette.LoadFromFile(good);
    const auto loaded = palette.Handle();
    EXPECT_EQ(palette.StringList(), lines);
    // These files exist because the loop above wrote them, so it has to run first. The missing
    // file is never written and must be ignored in the same way.
    for (const auto& c : bad)
        palette.LoadFromFile(dir.filePath(c.name));
    palette.LoadFromFile(dir.filePath("missing.pal"));
    EXPECT_EQ(palette.Handle(), loaded);
    EXPECT_EQ(palette.StringList(), lines);
    palette.SetFileName(good);
    EXPECT_TRUE(palette.FileName().isEmpty()) << "palette files are read only while designing";
}

}
