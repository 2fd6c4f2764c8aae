// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A four-channel ProTracker module ("M.K.") built in memory and written out
// byte for byte: up to 31 signed 8-bit samples, 64-row patterns and an order
// list. Notes are counted in semitones from the lowest note the format knows
// (0 plays at period 856, 12 at 428, 35 at 113).

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

struct ModuleSample {
    QString Name;
    std::vector<int8_t> Data; // an even number of bytes, at most 128 KiB
    int Volume = 64; // 0..64
    int LoopStart = 0; // bytes; a loop length of 0 means the sample plays once
    int LoopLength = 0;
};

struct ModuleCell {
    int Note = -1; // -1: no note
    int Sample = 0; // 1-based, 0: none
    int Effect = 0;
    int Param = 0;
};

class ProTrackerModule {
public:
    static constexpr int Channels = 4;
    static constexpr int Rows = 64;
    static constexpr int MaxSamples = 31;
    static constexpr int NoteCount = 36;
    // The playback rate of a sample at period 428 (the note 12): the PAL clock
    // divided by twice the period.
    static constexpr double RateAtMiddlePeriod = 7093789.2 / (2.0 * 428.0);

    using Pattern = std::array<std::array<ModuleCell, Channels>, Rows>;

    explicit ProTrackerModule(QString title);

    // Returns the sample's 1-based number; raises EInvalidFormat when it does not fit.
    int AddSample(ModuleSample sample);
    // Returns the new, empty pattern's index.
    int AddPattern();
    Pattern& PatternAt(int index) { return m_patterns.at(size_t(index)); }
    // The patterns in playing order (1 to 128 positions).
    void SetOrder(std::vector<int> order) { m_order = std::move(order); }

    // The period of a note; raises EInvalidFormat outside 0..35.
    static int Period(int note);
    // The file's bytes; raises EInvalidFormat for an empty order or a cell
    // that names a missing sample or pattern.
    QByteArray Bytes() const;

private:
    QString m_title;
    std::vector<ModuleSample> m_samples;
    std::vector<Pattern> m_patterns;
    std::vector<int> m_order;
};
