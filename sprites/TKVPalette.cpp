// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/TKVPalette.h"

#include "sprites/TKVBaseSpriteForm.h"

#include <QFile>
#include <QTextStream>

namespace {

// Builds 256-entry colour tables and hands them to the sprite form that owns the component.
// LoadFromFile has ReadPaletteFile turn a JASC-PAL file into numbered text lines, and
// SetStringList has BuildPalette turn such lines into a table. SetPaletteHandle then stores the
// table and passes it on to the form. Finished tables are constant and held by shared pointer, so
// several palettes can use the same one.
constexpr int PaletteSize = 256;
constexpr int LowSystemColors = 10;
constexpr int HighSystemStart = 246;
// The table lines start with the entry number made by "%3d: ".
constexpr int LinePrefixLength = 5;

// A missing or non-numeric word counts as 0, so "12 abc" gives 12, 0, 0, while a number outside
// 0..255, such as 300, throws.
int ComponentOf(const QStringList& words, int index)
{
    if (index >= words.size())
        return 0;
    bool ok = false;
    const int value = words[index].toInt(&ok);
    if (!ok)
        return 0;
    if (value < 0 || value > 255)
        throw ERangeError(QStringLiteral("Palette colour component %1 is out of range").arg(value));
    return value;
}

}

TKVLogicalPalette TKVLogicalPalette::SystemPalette()
{
    static const uint8_t statics[20][3] = {
        { 0, 0, 0 },
        { 128, 0, 0 },
        { 0, 128, 0 },
        { 128, 128, 0 },
        { 0, 0, 128 },
        { 128, 0, 128 },
        { 0, 128, 128 },
        { 192, 192, 192 },
        { 192, 220, 192 },
        { 166, 202, 240 },
        { 255, 251, 240 },
        { 160, 160, 164 },
        { 128, 128, 128 },
        { 255, 0, 0 },
        { 0, 255, 0 },
        { 255, 255, 0 },
        { 0, 0, 255 },
        { 255, 0, 255 },
        { 0, 255, 255 },
        { 255, 255, 255 },
    };
    TKVLogicalPalette palette;
    for (int i = 0; i < 20; ++i) {
        // The first ten colours go to 0..9 and the other ten to the top end: i = 10 lands on 246
        // and i = 19 on 255.
        const int index = i < LowSystemColors ? i : HighSystemStart + (i - LowSystemColors);
        palette.Entries[size_t(index)] = { statics[i][0], statics[i][1], statics[i][2], 0 };
    }
    return palette;
}

TKVLogicalPalette TKVLogicalPalette::Halftone()
{
    // The static colours plus a 6 x 6 x 6 colour cube between them.
    TKVLogicalPalette palette = SystemPalette();
    // The cube's 216 colours fill entries 10..225, and 226..245 stay as SystemPalette left them.
    // Six steps of 51 run from 0 to 5 * 51 = 255.
    int index = LowSystemColors;
    for (int red = 0; red < 6; ++red)
        for (int green = 0; green < 6; ++green)
            for (int blue = 0; blue < 6; ++blue)
                palette.Entries[size_t(index++)]
                    = { uint8_t(red * 51), uint8_t(green * 51), uint8_t(blue * 51), PC_NOCOLLAPSE };
    return palette;
}

TKVPalette::TKVPalette(TComponent* owner)
    : TComponent(owner)
{
}

std::shared_ptr<const TKVLogicalPalette> TKVPalette::Handle()
{
    // The halftone table is made on first demand and only stored; the form is not told of it.
    if (!m_handle)
        m_handle = std::make_shared<const TKVLogicalPalette>(TKVLogicalPalette::Halftone());
    return m_handle;
}

void TKVPalette::SetPaletteHandle(std::shared_ptr<const TKVLogicalPalette> palette)
{
    // Compares pointers, not colours: a newly built table with the same entries still goes to the
    // form.
    if (palette == m_handle)
        return;
    m_handle = std::move(palette);
    if (auto* form = dynamic_cast<TKVBaseSpriteForm*>(Owner()))
        form->SetPalette(m_handle);
}

void TKVPalette::SetStringList(const QStringList& lines)
{
    m_lines = lines;
    SetPaletteHandle(std::make_shared<const TKVLogicalPalette>(BuildPalette(m_lines)));
}

TKVLogicalPalette TKVPalette::BuildPalette(const QStringList& lines)
{
    // Fewer than 256 lines are refused because the loop below reads that many; further lines are
    // ignored.
    if (lines.size() < PaletteSize)
        throw ERangeError(QStringLiteral("List index out of bounds (%1)").arg(lines.size()));
    TKVLogicalPalette palette = TKVLogicalPalette::SystemPalette();
    for (int i = LowSystemColors; i < HighSystemStart; ++i)
        palette.Entries[size_t(i)] = { 0, 0, 0, PC_NOCOLLAPSE };

    // Last low entry in use. It starts at 9, so the first new colour goes to entry 10; if the next
    // line repeats that colour, it is found there and lastUsed stays at 10. An entry's index can
    // therefore differ from its line number.
    int lastUsed = LowSystemColors - 1;
    for (int line = 0; line < PaletteSize; ++line) {
        const QStringList words = lines[line].mid(LinePrefixLength).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const TKVPaletteEntry color { uint8_t(ComponentOf(words, 0)), uint8_t(ComponentOf(words, 1)),
            uint8_t(ComponentOf(words, 2)), PC_NOCOLLAPSE };
        bool known = false;
        for (int i = 0; i <= lastUsed && !known; ++i)
            known = palette.Entries[size_t(i)].SameColor(color);
        // The static colours at the top end are searched separately, because the entries between
        // lastUsed and 246 are still black placeholders that must not count as known.
        for (int i = HighSystemStart; i < PaletteSize && !known; ++i)
            known = palette.Entries[size_t(i)].SameColor(color);
        if (known)
            continue;
        if (++lastUsed >= PaletteSize)
            throw ERangeError(QStringLiteral("Palette has more than %1 colours").arg(PaletteSize));
        palette.Entries[size_t(lastUsed)] = color;
    }
    return palette;
}

void TKVPalette::SetFileName(const QString&)
{
    // Only the form designer reads palette files; the running program keeps
    // the table stored with the form.
}

QStringList TKVPalette::ReadPaletteFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    // A palette file is a few kilobytes; anything much larger is not one.
    constexpr qint64 MaxFileSize = 64 * 1024;
    if (file.size() > MaxFileSize)
        throw EPaletteFileError(QStringLiteral("Wrong palette file type"));
    QTextStream in(&file);
    const auto nextLine = [&]() -> QString {
        if (in.atEnd())
            throw EReadError(QStringLiteral("Read beyond end of file"));
        QString line = in.readLine();
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        return line;
    };
    if (nextLine() != QLatin1String("JASC-PAL"))
        throw EPaletteFileError(QStringLiteral("Wrong palette file type"));
    bool ok = false;
    // The text is read as decimal, so "0100" gives 100 and passes.
    const int version = nextLine().trimmed().toInt(&ok);
    if (!ok || version < 100)
        throw EPaletteFileError(QStringLiteral("Wrong palette file version"));
    const int count = nextLine().trimmed().toInt(&ok);
    if (!ok || count != PaletteSize)
        throw EPaletteFileError(QStringLiteral("Wrong palette file number of colors"));
    QStringList lines;
    // Puts the five-character prefix in front that BuildPalette cuts off again: "255 0 0" as entry
    // 7 becomes "  7: 255 0 0". The colour words are not checked until then.
    for (int i = 0; i < PaletteSize; ++i)
        lines << QStringLiteral("%1: %2").arg(i, 3).arg(nextLine());
    return lines;
}

void TKVPalette::LoadFromFile(const QString& fileName)
{
    QStringList lines;
    // A file that can't be opened, is cut short or has a wrong header leaves the current palette
    // in place without an error. SetStringList runs outside the try, so a colour component out of
    // range still throws to the caller.
    try {
        lines = ReadPaletteFile(fileName);
    } catch (const EPaletteFileError&) {
        return;
    } catch (const EFOpenError&) {
        return;
    } catch (const EReadError&) {
        return;
    }
    SetStringList(lines);
}

// Takes the stored pointer rather than calling Handle, so a source without a table passes on null,
// and this palette's Handle then makes its own halftone table.
void TKVPalette::Assign(const TKVPalette& source) { SetPaletteHandle(source.m_handle); }
