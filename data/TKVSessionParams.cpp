// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TKVSessionParams.h"

#include "platform/Exception.h"

#include <QSaveFile>
#include <bit>

// Keeps the teacher's choice of activities as bit sets and draws from them without repeats within
// a round. AllowedScenarios narrows the stored choice to what can be shown; DrawNextScenario picks
// from what is left and updates Used and Last, which ResetChoice clears. The property table
// registers just the application name and the chosen set, so the state of the draw is not part of
// it.
const TKVClass& TKVSessionParams::StaticClass()
{
    static const TKVClass cls = TKVClass::Make<TKVSessionParams>(
        QStringLiteral("TKVSessionParams"), &TKVXmlPersistent::StaticClass(), [] { return Create<TKVSessionParams>(); },
        TKVPropertyTable<TKVSessionParams>()
            .String(QStringLiteral("DataApplName"), &TKVSessionParams::DataApplName)
            .IntSet(QStringLiteral("Scenarios"), &TKVSessionParams::Scenarios, MaxScenario));
    return cls;
}

TKVSessionParams::TKVSessionParams(QString applName)
    : DataApplName(applName)
    , m_applName(std::move(applName))
{
}

TKVSessionParams::TKVScenarios TKVSessionParams::AllowedScenarios() const
{
    const int count = std::clamp(ScenarioCount(), 0, MaxScenario);
    // With a count of 3, Bit(4) - 1 is binary 1111, and removing bit 0 leaves 1110: activities 1
    // to 3. The clamp keeps the shift within 32 bits.
    const TKVScenarios oneToCount = (Bit(count + 1) - 1) & ~Bit(0);
    return Scenarios & oneToCount & Playable;
}

int TKVSessionParams::CountAllowed() const { return std::popcount(AllowedScenarios()); }

void TKVSessionParams::ResetChoice()
{
    Used = 0;
    Last = 0;
    m_random.Randomize();
}

int TKVSessionParams::DrawNextScenario()
{
    // Only activities the program knows take part: a file may name others, and
    // counting them would leave a round that can never end.
    const TKVScenarios allowed = AllowedScenarios();
    if (allowed == 0)
        return 0;
    // Last matters only when a round turns over. With 1, 2 and 3 allowed and 3 drawn last, Used
    // becomes {3}, so the new round opens with 1 or 2. If that leaves nothing, the single allowed
    // activity may repeat.
    if (allowed & ~Used) {
        Last = 0;
    } else {
        Used = Last;
        if ((allowed & ~Used) == 0)
            Used = 0;
    }
    const TKVScenarios candidates = allowed & ~Used;
    int pick = m_random.Below(std::popcount(candidates));
    int drawn = 0;
    for (int n = 1; n <= MaxScenario; ++n) {
        // pick counts down on candidates alone: for {1, 3} and pick 1, activity 1 lowers it to 0
        // and activity 3 is drawn.
        if ((candidates & Bit(n)) && pick-- == 0) {
            drawn = n;
            break;
        }
    }
    // Removing Last puts the activity that was barred from opening this round back into play.
    // Mid-round Last is 0 and the mask changes nothing.
    Used = (Used | Bit(drawn)) & ~Last;
    Last = Bit(drawn);
    return drawn;
}

void TKVSessionParams::SaveToFile(const QString& fileName) const
{
    const QByteArray bytes = SaveToBytes(QString(), QStringLiteral("Settings"));
    QSaveFile file(fileName);
    // Unbuffered, a short write (a full disk) shows in write's result; buffered,
    // Qt can commit a cut-off file and report success.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw EFOpenError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
    // Until commit succeeds the bytes are in a temporary file, which QSaveFile discards if this
    // throws.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, file.errorString()));
}
