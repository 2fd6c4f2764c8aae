// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The picture selection kept in an options file. Only the excluded names reach
// the file; the current picture and the random and exclusion switches are
// copied between objects but never written.

#include "data/TKVCollSettings.h"

class TDataSettings : public TKVCollSettings {
    KV_DECLARE_CLASS(TDataSettings)

protected:
    TDataSettings() = default;
};
