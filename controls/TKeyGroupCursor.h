// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the keyboard's focus stands among a screen's groups of choices: the
// current group and the place the focus last had in each, so that it comes
// back there. Tab and Shift+Tab go to the next or the previous group that has
// choices, round from the last to the first; the arrow keys to the nearest
// choice that way in the group. The groups are given as their choices'
// rectangles as they stand at each key, since a screen's choices change.

#include "controls/TKeyNavigation.h"

#include <QRect>
#include <functional>
#include <vector>

class TKeyGroupCursor {
public:
    using TGroupAreas = std::vector<std::vector<QRect>>;
    // Where an arrow key leads from a choice, when not to the nearest one that way.
    using TStep = std::function<int(int current, TKeyDirection direction)>;
    // A place in a group: a nonzero Id names the choice for the screen to
    // find again after it changed; Index is its place, -1 none yet.
    struct TPlace {
        int Id = 0;
        int Index = -1;
    };

    int Group() const { return m_group; }
    void SetGroup(int group) { m_group = group; }
    TPlace Place(int group) const;
    TPlace Place() const { return Place(m_group); }
    void SetPlace(int group, TPlace place);
    void SetPlace(TPlace place) { SetPlace(m_group, place); }

    // To the next group (the previous, Backwards) that has choices; the
    // group stays when no other has.
    void Tab(const TGroupAreas& groups, bool backwards);
    // Moves the place in the current group in Direction; it stays when no
    // choice lies that way. Returns the new index, -1 when the group is empty.
    int Step(const TGroupAreas& groups, TKeyDirection direction, const TStep& custom = {});
    // Where an arrow key leads from Current among Areas, by Custom when given.
    static int StepIn(const std::vector<QRect>& areas, int current, TKeyDirection direction, const TStep& custom = {});
    // The first group again, and no place in any.
    void Restart();

private:
    std::vector<TPlace> m_places;
    int m_group = 0;
};
