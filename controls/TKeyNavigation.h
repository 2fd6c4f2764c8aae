// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the arrow keys take the focus among the things a screen offers to
// choose (pots, regions, pieces, cells, tiles, buttons), each given by its
// rectangle on the form: to the nearest one whose centre lies in the key's
// direction, preferring those straight ahead over those off to the side.
// Tab goes through them in reading order instead.

#include <QRect>
#include <optional>
#include <vector>

enum class TKeyDirection { Left, Right, Up, Down };

class TKeyNavigation {
public:
    // The direction of an arrow key (Qt::Key_Left ...), none for other keys.
    static std::optional<TKeyDirection> DirectionOfKey(int key);
    // The same for the virtual key codes the forms' key handlers get (VK_LEFT ...).
    static std::optional<TKeyDirection> DirectionOfVirtualKey(int key);

    // The index of the choice the key's direction leads to from Current, or
    // Current when none lies that way. With no current choice (-1) the first
    // in reading order. -1 when there are no choices.
    static int Step(const std::vector<QRect>& choices, int current, TKeyDirection direction);

    // The choice after (or before, Backwards) Current in reading order:
    // rows from the top, left to right within a row; it wraps round.
    static int Next(const std::vector<QRect>& choices, int current, bool backwards = false);

    // The indices of Choices in reading order.
    static std::vector<int> ReadingOrder(const std::vector<QRect>& choices);
};
