// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The activity and picture of the exercise in progress. TKVActionParams holds
// the activity number; TActionParams adds the level, the checked flag and the
// picture name that the activity forms use.

#include "data/TKVXmlPersistent.h"

#include <cstdint>

class TKVActionParams : public TKVXmlPersistent {
    KV_DECLARE_CLASS(TKVActionParams)

public:
    // The highest activity number a session can name.
    static constexpr int MaxScenario = 20;

    uint8_t Scenario = 0;

protected:
    TKVActionParams() = default;
};

class TActionParams : public TKVActionParams {
    KV_DECLARE_CLASS(TActionParams)

public:
    int Niveau = 0;
    bool data_checked = false;
    QString CurrPictureName;

protected:
    TActionParams() = default;
};
