// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Playing a puzzle form with the keys alone, as a child without a pointer
// does: keys delivered to the form's window as the window system delivers
// them, and the focus ring steered to a choice with Tab and the arrows.

#include "activities/puzzle/TPuzzleForm.h"
#include "tests/platform/FormTestSupport.h"

#include <QPoint>
#include <QString>
#include <gtest/gtest.h>
#include <queue>
#include <utility>
#include <vector>

namespace PuzzleKeys {

inline void Press(TPuzzleForm& form, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QString text;
    if (key == Qt::Key_Space)
        text = QStringLiteral(" ");
    else if (key == Qt::Key_Return)
        text = QStringLiteral("\r");
    else if (key == Qt::Key_Tab)
        text = QStringLiteral("\t");
    SendKey(form, key, modifiers, text);
}

// Brings the ring to choice Id of group Group: Tab to the group, then the
// fewest arrows that lead there, planned over the group's choices as the
// arrows move between them. Fails when the arrows cannot reach it.
inline ::testing::AssertionResult FocusOn(TPuzzleForm& form, int group, int id)
{
    TPuzzleKeys& keys = form.Keys();
    if (!keys.Visible())
        Press(form, Qt::Key_Right);
    for (int tabs = 0; tabs < 8 && keys.FocusedGroup() != group; ++tabs)
        Press(form, Qt::Key_Tab);
    if (keys.FocusedGroup() != group)
        return ::testing::AssertionFailure() << "Tab never reached group " << group;
    const std::vector<TPuzzleKeys::TGroup> groups = keys.Groups();
    const TPuzzleKeys::TGroup& choices = groups[size_t(group)];
    std::vector<QRect> areas;
    int from = -1;
    int to = -1;
    for (size_t i = 0; i < choices.size(); ++i) {
        areas.push_back(choices[i].Area);
        from = choices[i].Id == keys.FocusedId() ? int(i) : from;
        to = choices[i].Id == id ? int(i) : to;
    }
    if (from < 0 || to < 0)
        return ::testing::AssertionFailure() << "no choice " << id << " in group " << group;
    const std::pair<TKeyDirection, int> arrows[]
        = { { TKeyDirection::Left, Qt::Key_Left }, { TKeyDirection::Right, Qt::Key_Right },
              { TKeyDirection::Up, Qt::Key_Up }, { TKeyDirection::Down, Qt::Key_Down } };
    // Breadth first: the arrow that first reached each choice.
    std::vector<std::pair<int, int>> cameBy(areas.size(), { -1, 0 });
    std::queue<int> next;
    next.push(from);
    cameBy[size_t(from)] = { from, 0 };
    while (!next.empty()) {
        const int at = next.front();
        next.pop();
        for (const auto& [direction, key] : arrows) {
            const int step = TKeyNavigation::Step(areas, at, direction);
            if (cameBy[size_t(step)].first < 0) {
                cameBy[size_t(step)] = { at, key };
                next.push(step);
            }
        }
    }
    if (cameBy[size_t(to)].first < 0)
        return ::testing::AssertionFailure() << "no arrows lead to " << id;
    std::vector<int> path;
    for (int at = to; at != from; at = cameBy[size_t(at)].first)
        path.insert(path.begin(), cameBy[size_t(at)].second);
    for (int key : path)
        Press(form, key);
    if (keys.FocusedId() != id)
        return ::testing::AssertionFailure() << "the arrows led to " << keys.FocusedId() << ", not " << id;
    return ::testing::AssertionSuccess();
}

}
