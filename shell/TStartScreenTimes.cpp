// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TStartScreenTimes.h"

#include <QByteArray>
#include <QtGlobal>
#include <algorithm>

TStartScreenTimes TStartScreenTimes::FromEnvironment()
{
    TStartScreenTimes times;
    bool ok = false;
    const int percent = qEnvironmentVariableIntValue(Variable, &ok);
    // Anything unreadable or out of range keeps the full length.
    if (ok && percent >= 1 && percent <= 100)
        times.Percent = percent;
    return times;
}

int TStartScreenTimes::Scaled(int milliseconds) const
{
    // Multiplied in 64 bits so the product cannot overflow; the division drops fractions, so 15 at
    // 50 percent gives 7.
    return std::max(1, int(int64_t(milliseconds) * Percent / 100));
}
