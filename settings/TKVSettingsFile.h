// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One group of settings as a small human-readable text file: one value a
// line, "Name=dword:<number>" for numbers and Booleans, "Name="<text>"" for
// texts (UTF-8, with \" \\ \n escapes). Because every value carries its type,
// a value of the wrong type or a line edited into nonsense is recognisable
// and can be repaired by its reader.

#include <QString>
#include <optional>
#include <vector>

class TKVSettingsFile {
public:
    // Larger files are not read at all: no settings group is anywhere near it.
    static constexpr qint64 MaxFileSize = 256 * 1024;
    static constexpr const char* DamagedSuffix = ".damaged";

    enum class TValueKind { Integer, String, Invalid };
    struct TValue {
        QString Name;
        TValueKind Kind = TValueKind::Invalid;
        int32_t Integer = 0;
        QString Text;
    };

    // Reads the file; false when it is missing, unreadable or too large, and the
    // group is then empty. Lines that make no sense are kept as Invalid values
    // when they have a name, and dropped otherwise.
    bool Load(const QString& fileName);
    // Writes the whole group atomically (a crash never leaves half a file),
    // creating the folder when needed; false when the system refuses. The
    // first save over a file that was loaded with lines that made no sense
    // keeps that file beside it as "<name>.damaged", so a repair never
    // destroys what someone may still want to read.
    [[nodiscard]] bool Save(const QString& fileName) const;

    void Parse(const QString& text);
    QString Serialize() const;

    // The value of that name, compared without regard to letter case.
    const TValue* Find(const QString& name) const;
    void SetInteger(const QString& name, int32_t value);
    void SetString(const QString& name, const QString& value);
    const std::vector<TValue>& Values() const { return m_values; }
    void Clear() { m_values.clear(); }

private:
    TValue& Slot(const QString& name);
    static std::optional<TValue> ParseLine(const QString& line);

    std::vector<TValue> m_values;
    mutable bool m_keepDamaged = false;
};
