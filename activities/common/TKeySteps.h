// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where each arrow key leads from each of a screen's choices: the nearest
// choice that way (TKeyNavigation::Step), mended where that rule leaves a
// choice no arrow key ever reaches. On a picture some regions lie in the
// shadow of nearer ones in every direction; a child must still be able to
// get to each of them.

#include "controls/TKeyNavigation.h"

#include <QRect>
#include <array>
#include <cstdint>
#include <vector>

class TKeySteps {
public:
    // From every choice the arrow keys lead to every other.
    explicit TKeySteps(const std::vector<QRect>& choices);

    // The choice the key's direction leads to from Current (Current when none
    // lies that way); with no current choice (-1) the first in reading order,
    // -1 when there are no choices.
    int Step(int current, TKeyDirection direction) const;

private:
    // A key from one choice to another that lies in its direction.
    struct TLink {
        int From;
        int To;
        TKeyDirection Direction;
        int64_t Distance;
    };
    // The choices the keys reach from the first (or, Backwards, those from
    // which they reach the first).
    std::vector<bool> Reached(bool backwards) const;
    // The keys that could lead from a choice on FromSide to one on ToSide,
    // the shortest first.
    static std::vector<TLink> Links(
        const std::vector<QRect>& choices, const std::vector<bool>& fromSide, const std::vector<bool>& toSide);
    void Mend(const std::vector<QRect>& choices);

    int m_first = -1;
    std::vector<std::array<int, 4>> m_next;
};
