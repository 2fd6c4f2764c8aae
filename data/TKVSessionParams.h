// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The base of the teacher's session options: which activities a session may
// use, and the draw of the next activity. Every round of draws plays each
// allowed activity once in random order, and a new round never starts with the
// activity that ended the previous one unless it is the only one allowed.

#include "data/TKVRandom.h"
#include "data/TKVXmlPersistent.h"

#include <cstdint>

class TKVSessionParams : public TKVXmlPersistent {
    KV_DECLARE_CLASS(TKVSessionParams)

public:
    // A set of activity numbers 0..MaxScenario, one bit per number.
    using TKVScenarios = uint32_t;
    static constexpr int MaxScenario = 20;
    static constexpr TKVScenarios Bit(int scenario) { return TKVScenarios(1) << scenario; }

    QString DataApplName;
    TKVScenarios Scenarios = 0;
    // The draw's state: the activities used in this round and the last one drawn.
    TKVScenarios Used = 0;
    TKVScenarios Last = 0;
    // The activities the program can show; the host narrows it to those that
    // have a form, so the draw never names one it cannot open. Not stored.
    TKVScenarios Playable = ~TKVScenarios(0);

    const QString& ApplName() const { return m_applName; }
    // The highest activity number the program knows.
    virtual int ScenarioCount() const { return 0; }
    // The options were written by this program.
    virtual bool IsOwnData() const { return DataApplName == m_applName; }
    // Starts a new session: forgets the draws so far and reseeds the draw.
    virtual void ResetChoice();
    // The next activity, drawn at random from the allowed ones (1 to
    // ScenarioCount in Scenarios); 0, with nothing changed, when none is allowed.
    virtual int DrawNextScenario();
    int CountAllowed() const;

    // Writes the options as an XML document with root "Settings". The file is
    // replaced only once the new content is complete; raises EFOpenError or
    // EWriteError and leaves an existing file untouched.
    void SaveToFile(const QString& fileName) const;

    TKVRandom& Random() { return m_random; }

protected:
    explicit TKVSessionParams(QString applName = {});

private:
    TKVScenarios AllowedScenarios() const;

    QString m_applName;
    TKVRandom m_random;
};
