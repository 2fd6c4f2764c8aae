// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/TKVSettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>

namespace {

// Converts one settings group between lines of text and typed values, which m_values holds in file
// order. Load decodes the bytes and Parse hands each line to ParseLine, which marks a named line
// it cannot interpret as Invalid rather than losing it. Serialize is the way back, and Save writes
// its result through a temporary file after copying aside a file that loaded with damage. Names
// match without regard to letter case, so a name has at most one entry.
const QString IntegerTag = QStringLiteral("dword:");

std::optional<int32_t> ParseInteger(const QString& text)
{
    bool ok = false;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        // Hexadecimal is the registry's own way of showing a number: the 32
        // bits as they stand, so 0xFFFFFFFF is -1.
        const QString digits = text.mid(2);
        if (digits.isEmpty() || digits.size() > 8)
            return std::nullopt;
        const uint32_t value = digits.toUInt(&ok, 16);
        return ok ? std::optional<int32_t>(int32_t(value)) : std::nullopt;
    }
    // Decimal is range checked as a signed number: 2147483648 fails here, while 0x80000000 passes
    // above and gives -2147483648.
    const int32_t value = text.toInt(&ok, 10);
    return ok ? std::optional<int32_t>(value) : std::nullopt;
}

std::optional<QString> Unquote(const QString& text)
{
    if (text.size() < 2 || !text.startsWith(u'"') || !text.endsWith(u'"'))
        return std::nullopt;
    QString result;
    const qsizetype end = text.size() - 1;
    for (qsizetype i = 1; i < end; ++i) {
        const QChar c = text.at(i);
        // A bare quote inside the outer pair refuses the whole text, so "a"b" is not cut short at
        // its second quote.
        if (c == u'"')
            return std::nullopt;
        if (c != u'\\') {
            result.append(c);
            continue;
        }
        // The backslash would escape the closing quote: for the four characters "a\" end is 3 and
        // i moves from 2 to 3, so the text is unterminated.
        if (++i >= end)
            return std::nullopt;
        const QChar escaped = text.at(i);
        if (escaped == u'n')
            result.append(u'\n');
        else if (escaped == u'r')
            result.append(u'\r');
        else if (escaped == u'\\' || escaped == u'"')
            result.append(escaped);
        else
            return std::nullopt;
    }
    return result;
}

// Inverse of Unquote. Escaping line breaks keeps a value on one line, which Parse relies on
// because it splits at line feeds.
QString Quote(const QString& text)
{
    QString result = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == u'\\' || c == u'"')
            result.append(u'\\').append(c);
        else if (c == u'\n')
            result.append(QLatin1String("\\n"));
        else if (c == u'\r')
            result.append(QLatin1String("\\r"));
        else
            result.append(c);
    }
    return result.append(u'"');
}

} // namespace

bool TKVSettingsFile::Load(const QString& fileName)
{
    // Cleared before the first early return, so a failed load leaves no values from an earlier
    // file.
    m_values.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (file.size() > MaxFileSize)
        return false;
    // One byte more than the limit is requested, so a file that grew after the size check is
    // noticed instead of being read cut off.
    const QByteArray bytes = file.read(MaxFileSize + 1);
    if (bytes.size() > MaxFileSize || file.error() != QFileDevice::NoError)
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    Parse(text);
    // Bad UTF-8 is replaced during decoding and may sit inside a value that still parses, so the
    // decoder's error state counts as damage beside Invalid entries.
    m_keepDamaged = decoder.hasError()
        || std::any_of(m_values.begin(), m_values.end(), [](const TValue& v) { return v.Kind == TValueKind::Invalid; });
    return true;
}

bool TKVSettingsFile::Save(const QString& fileName) const
{
    const QFileInfo info(fileName);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    // The copy must be made before the commit replaces the original; if it fails, nothing is
    // written and the flag stays set for the next try. QFile::copy does not overwrite, hence the
    // removal of an older copy.
    if (m_keepDamaged && QFileInfo::exists(fileName)) {
        const QString kept = fileName + QLatin1String(DamagedSuffix);
        QFile::remove(kept);
        if (!QFile::copy(fileName, kept))
            return false;
        // Reset so that later saves do not replace the kept copy with an already repaired file.
        m_keepDamaged = false;
    }
    QSaveFile file(fileName);
    // Unbuffered, a short write (a full disk) shows in the count written;
    // buffered, it would be lost at the flush and a cut-off file committed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray bytes = Serialize().toUtf8();
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

std::optional<TKVSettingsFile::TValue> TKVSettingsFile::ParseLine(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u'#') || trimmed.startsWith(u';') || trimmed.startsWith(u'['))
        return std::nullopt;
    // The first equals sign separates, so Path="a=b" gives the name Path and keeps the second sign
    // in the text.
    const qsizetype equals = trimmed.indexOf(u'=');
    if (equals <= 0)
        return std::nullopt;
    TValue value;
    value.Name = trimmed.left(equals).trimmed();
    if (value.Name.isEmpty())
        return std::nullopt;
    const QString text = trimmed.mid(equals + 1).trimmed();
    if (text.startsWith(IntegerTag, Qt::CaseInsensitive)) {
        if (const auto number = ParseInteger(text.mid(IntegerTag.size()).trimmed())) {
            value.Kind = TValueKind::Integer;
            value.Integer = *number;
            return value;
        }
    } else if (const auto unquoted = Unquote(text)) {
        value.Kind = TValueKind::String;
        value.Text = *unquoted;
        return value;
    }
    // Kept as it stands, so that saving another value of the group does not
    // lose it before its reader has repaired it.
    value.Kind = TValueKind::Invalid;
    value.Text = text;
    return value;
}

void TKVSettingsFile::Parse(const QString& text)
{
    m_values.clear();
    for (const QString& line : text.split(u'\n')) {
        std::optional<TValue> value = ParseLine(line);
        // A name can only be there once, as in a registry key; the first wins.
        if (value && !Find(value->Name))
            m_values.push_back(std::move(*value));
    }
}

QString TKVSettingsFile::Serialize() const
{
    QString text = QStringLiteral("# Numbers and switches: Name=dword:<number>; texts: Name=\"<text>\".\n");
    for (const TValue& value : m_values) {
        text += value.Name + u'=';
        switch (value.Kind) {
        case TValueKind::Integer:
            text += IntegerTag + QString::number(value.Integer);
            break;
        case TValueKind::String:
            text += Quote(value.Text);
            break;
        case TValueKind::Invalid:
            text += value.Text;
            break;
        }
        text += u'\n';
    }
    return text;
}

const TKVSettingsFile::TValue* TKVSettingsFile::Find(const QString& name) const
{
    for (const TValue& value : m_values)
        if (value.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &value;
    return nullptr;
}

// The returned reference holds only until m_values next grows. A new entry stays Invalid until the
// setter that asked for it fills in the kind.
TKVSettingsFile::TValue& TKVSettingsFile::Slot(const QString& name)
{
    for (TValue& value : m_values)
        if (value.Name.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    m_values.push_back(TValue { name, TValueKind::Invalid, 0, QString() });
    return m_values.back();
}

void TKVSettingsFile::SetInteger(const QString& name, int32_t value)
{
    TValue& slot = Slot(name);
    slot.Kind = TValueKind::Integer;
    slot.Integer = value;
    slot.Text.clear();
}

void TKVSettingsFile::SetString(const QString& name, const QString& value)
{
    TValue& slot = Slot(name);
    slot.Kind = TValueKind::String;
    slot.Integer = 0;
    slot.Text = value;
}
