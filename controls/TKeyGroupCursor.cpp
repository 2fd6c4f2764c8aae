// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/TKeyGroupCursor.h"

// Keeps one place per group in a vector that grows only on writing: Place answers Index -1 for a
// group without an entry, and Step starts from that answer and stores where it lands.
TKeyGroupCursor::TPlace TKeyGroupCursor::Place(int group) const
{
    return group >= 0 && group < int(m_places.size()) ? m_places[size_t(group)] : TPlace {};
}

void TKeyGroupCursor::SetPlace(int group, TPlace place)
{
    if (group < 0)
        return;
    if (group >= int(m_places.size()))
        m_places.resize(size_t(group) + 1);
    m_places[size_t(group)] = place;
}

void TKeyGroupCursor::Tab(const TGroupAreas& groups, bool backwards)
{
    const int count = int(groups.size());
    for (int step = 1; step < count; ++step) {
        // Adding count - step goes back without a negative remainder: from group 0 of 3, step 1
        // gives (0 + 2) % 3 = 2.
        const int group = (m_group + (backwards ? count - step : step)) % count;
        if (!groups[size_t(group)].empty()) {
            m_group = group;
            return;
        }
    }
}

int TKeyGroupCursor::StepIn(const std::vector<QRect>& areas, int current, TKeyDirection direction, const TStep& custom)
{
    return custom ? custom(current, direction) : TKeyNavigation::Step(areas, current, direction);
}

int TKeyGroupCursor::Step(const TGroupAreas& groups, TKeyDirection direction, const TStep& custom)
{
    if (m_group < 0 || m_group >= int(groups.size()))
        return -1;
    const int index = StepIn(groups[size_t(m_group)], Place().Index, direction, custom);
    // The Id goes back to 0, since the old one named the choice just left; -1 leaves the stored
    // place alone.
    if (index >= 0)
        SetPlace({ 0, index });
    return index;
}

void TKeyGroupCursor::Restart()
{
    m_group = 0;
    m_places.clear();
}
