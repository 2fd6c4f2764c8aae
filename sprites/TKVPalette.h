// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A 256-colour table for displays limited to a palette, kept as text lines
// ("  0: 0 0 0") as the forms store it, with the logical palette built from
// it handed to the owning sprite form. True-colour displays need no palette,
// so on them the palette is only kept, never realised.

#include "platform/Exception.h"
#include "platform/TComponent.h"

#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>

QUILO_DECLARE_EXCEPTION(EPaletteFileError, Exception);

struct TKVPaletteEntry {
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
    uint8_t Flags = 0;
    bool SameColor(const TKVPaletteEntry& other) const
    {
        return Red == other.Red && Green == other.Green && Blue == other.Blue;
    }
    bool operator==(const TKVPaletteEntry&) const = default;
};

// Entry flag that keeps an entry from being collapsed onto an existing colour.
constexpr uint8_t PC_NOCOLLAPSE = 4;

struct TKVLogicalPalette {
    uint16_t Version = 0x300;
    std::array<TKVPaletteEntry, 256> Entries {};

    // The screen's system palette: the twenty static colours at both ends.
    static TKVLogicalPalette SystemPalette();
    // A general-purpose palette for forms that were given none.
    static TKVLogicalPalette Halftone();
};

class TKVPalette : public TComponent {
public:
    explicit TKVPalette(TComponent* owner = nullptr);

    // The current palette; a halftone one is made when none exists yet.
    std::shared_ptr<const TKVLogicalPalette> Handle();
    void SetPaletteHandle(std::shared_ptr<const TKVLogicalPalette> palette);

    const QStringList& StringList() const { return m_lines; }
    // Takes the lines and, when they make a palette, makes it current.
    // Fewer than 256 lines, a component above 255 or more new colours than
    // free entries raise ERangeError and leave the current palette.
    void SetStringList(const QStringList& lines);

    // Palette files are read only while designing forms: at run time the
    // name is ignored and stays empty.
    const QString& FileName() const { return m_fileName; }
    void SetFileName(const QString& fileName);
    // Reads a palette file and applies it; a bad or unreadable file leaves
    // the current table and palette.
    void LoadFromFile(const QString& fileName);
    void Assign(const TKVPalette& source);

    // The table lines of a palette file; raises EPaletteFileError for a
    // file of the wrong kind and EFOpenError/EReadError when unreadable.
    static QStringList ReadPaletteFile(const QString& fileName);
    static TKVLogicalPalette BuildPalette(const QStringList& lines);

private:
    QStringList m_lines;
    QString m_fileName;
    std::shared_ptr<const TKVLogicalPalette> m_handle;
};
