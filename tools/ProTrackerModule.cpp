// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/ProTrackerModule.h"

#include "platform/Exception.h"

namespace {

// ProTracker's period table at finetune 0, three octaves.
constexpr std::array<int, ProTrackerModule::NoteCount> Periods
    = { 856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453, 428, 404, 381, 360, 339, 320, 302, 285, 269, 254,
          240, 226, 214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113 };

// Writes a field of exactly length bytes, so that whatever follows lands at its fixed offset. The
// text is cut or filled up with zeros: a title of 5 characters gets 15 zeros, while one of 20 or
// more fills the field with no zero at its end.
void PutText(QByteArray& bytes, const QString& text, int length)
{
    const QByteArray latin = text.toLatin1().left(length);
    bytes.append(latin);
    bytes.append(QByteArray(length - latin.size(), '\0'));
}

// High byte first: 428 (0x01AC) goes out as 0x01, 0xAC.
void PutWord(QByteArray& bytes, int value)
{
    bytes.append(char((value >> 8) & 0xFF));
    bytes.append(char(value & 0xFF));
}

} // namespace

ProTrackerModule::ProTrackerModule(QString title)
    : m_title(std::move(title))
{
}

int ProTrackerModule::AddSample(ModuleSample sample)
{
    if (int(m_samples.size()) >= MaxSamples)
        throw EInvalidFormat(QStringLiteral("A module holds at most %1 samples").arg(MaxSamples));
    // Lengths are stored in 16-bit words, so 5 bytes become 6. Padding comes before the checks
    // below, which therefore see the final size.
    if (sample.Data.size() % 2 != 0)
        sample.Data.push_back(0);
    if (sample.Data.size() > 2 * 0xFFFF)
        throw EInvalidFormat(QStringLiteral("The sample %1 is longer than 128 KiB").arg(sample.Name));
    // Bytes() halves the loop values, which would lose a byte of an odd one. A loop may end
    // exactly at the end of the data.
    if (sample.Volume < 0 || sample.Volume > 64 || sample.LoopStart % 2 != 0 || sample.LoopLength % 2 != 0
        || sample.LoopStart + sample.LoopLength > int(sample.Data.size()))
        throw EInvalidFormat(QStringLiteral("The sample %1 has a bad volume or loop").arg(sample.Name));
    m_samples.push_back(std::move(sample));
    return int(m_samples.size());
}

int ProTrackerModule::AddPattern()
{
    // The new cells take their defaults, no note and no sample. Growing the vector can move the
    // patterns, so a reference from an earlier PatternAt() must not be used after this.
    m_patterns.emplace_back();
    return int(m_patterns.size()) - 1;
}

int ProTrackerModule::Period(int note)
{
    if (note < 0 || note >= NoteCount)
        throw EInvalidFormat(QStringLiteral("The note %1 is outside the module's three octaves").arg(note));
    return Periods[size_t(note)];
}

// Layout: title 20 bytes, 31 sample headers of 30, order length, restart byte, 128 order bytes and
// the tag, 1084 in all; then 1024 per pattern, then the sample data.
QByteArray ProTrackerModule::Bytes() const
{
    if (m_order.empty() || m_order.size() > 128)
        throw EInvalidFormat(QStringLiteral("A module plays 1 to 128 positions"));
    QByteArray bytes;
    PutText(bytes, m_title, 20);
    for (int s = 0; s < MaxSamples; ++s) {
        if (s < int(m_samples.size())) {
            const ModuleSample& sample = m_samples[size_t(s)];
            PutText(bytes, sample.Name, 22);
            PutWord(bytes, int(sample.Data.size() / 2));
            bytes.append('\0'); // finetune
            bytes.append(char(sample.Volume));
            // A sample that plays once has the conventional loop of one word at its start.
            PutWord(bytes, sample.LoopLength > 0 ? sample.LoopStart / 2 : 0);
            PutWord(bytes, sample.LoopLength > 0 ? sample.LoopLength / 2 : 1);
        } else {
            bytes.append(QByteArray(22 + 2 + 2 + 2, '\0'));
            PutWord(bytes, 1);
        }
    }
    bytes.append(char(m_order.size()));
    bytes.append(char(127)); // no restart position: the song loops from its start
    for (int i = 0; i < 128; ++i) {
        // All 128 positions are written; those past the end name pattern 0, which exists once the
        // first position has passed the check.
        const int pattern = i < int(m_order.size()) ? m_order[size_t(i)] : 0;
        if (pattern < 0 || pattern >= int(m_patterns.size()))
            throw EInvalidFormat(QStringLiteral("The order names the missing pattern %1").arg(pattern));
        bytes.append(char(pattern));
    }
    bytes.append("M.K.");
    for (const Pattern& pattern : m_patterns)
        for (const auto& row : pattern)
            for (const ModuleCell& cell : row) {
                if (cell.Sample < 0 || cell.Sample > int(m_samples.size()))
                    throw EInvalidFormat(QStringLiteral("A note names the missing sample %1").arg(cell.Sample));
                const int period = cell.Note >= 0 ? Period(cell.Note) : 0;
                // The sample number is split around the 12-bit period. Sample 17, note 12 (period
                // 0x1AC), effect 0xC and parameter 0x40 give 0x11 0xAC 0x1C 0x40.
                bytes.append(char((cell.Sample & 0xF0) | (period >> 8)));
                bytes.append(char(period & 0xFF));
                bytes.append(char(((cell.Sample & 0x0F) << 4) | (cell.Effect & 0x0F)));
                bytes.append(char(cell.Param & 0xFF));
            }
    // The data follows in header order without separators; only the header lengths tell where each
    // sample ends.
    for (const ModuleSample& sample : m_samples)
        bytes.append(reinterpret_cast<const char*>(sample.Data.data()), qsizetype(sample.Data.size()));
    return bytes;
}
