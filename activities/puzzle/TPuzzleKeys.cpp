// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/puzzle/TPuzzleKeys.h"

#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteCreator.h"

#include <utility>

namespace {

// Moves a keyboard focus ring over groups of choices that the owner supplies afresh for each key.
// A key fetches the groups, Locate finds the remembered choice in them, and Show moves the ring
// there and runs the Leave and Enter callbacks. Only ids and a group index are kept between keys,
// so the groups may change freely in between.
std::vector<QRect> Areas(const TPuzzleKeys::TGroup& group)
{
    std::vector<QRect> areas;
    areas.reserve(group.size());
    for (const TPuzzleKeys::TChoice& choice : group)
        areas.push_back(choice.Area);
    return areas;
}

// The group must not be empty, since front() needs an element; callers check first.
int FirstInReadingOrder(const TPuzzleKeys::TGroup& group) { return TKeyNavigation::ReadingOrder(Areas(group)).front(); }

}

TPuzzleKeys::TPuzzleKeys(TKVBaseSpriteForm& form, int level, TGroupsSource groups)
    : m_ring(form, level)
    , m_groups(std::move(groups))
{
}

// Looks for the remembered id from the current group onwards, wrapping round: from group 1 of 3
// the order is 1, 2, 0. If the id is gone or 0, the first non-empty group in that order gives its
// first choice in reading order.
TPuzzleKeys::TPlace TPuzzleKeys::Locate(const std::vector<TGroup>& groups) const
{
    const int count = int(groups.size());
    if (count == 0)
        return {};
    const int current = m_group >= 0 && m_group < count ? m_group : 0;
    if (m_id != 0)
        for (int step = 0; step < count; ++step) {
            const int g = (current + step) % count;
            const TGroup& group = groups[size_t(g)];
            for (size_t i = 0; i < group.size(); ++i)
                if (group[i].Id == m_id)
                    return { g, int(i) };
        }
    for (int step = 0; step < count; ++step) {
        const int g = (current + step) % count;
        if (!groups[size_t(g)].empty())
            return { g, FirstInReadingOrder(groups[size_t(g)]) };
    }
    return {};
}

void TPuzzleKeys::Show(const std::vector<TGroup>& groups, TPlace place, bool enterAgain)
{
    const TChoice& choice = groups[size_t(place.Group)][size_t(place.Index)];
    m_group = place.Group;
    m_id = choice.Id;
    // Staying on the same choice moves the ring without running its callbacks, unless enterAgain
    // asks for them.
    const bool entering = enterAgain || m_entered != choice.Id;
    if (entering)
        LeaveCurrent();
    // The ring comes in front of the board; what the choice's Enter shows may lie over it.
    m_ring.ShowAround(choice.Area);
    if (entering) {
        if (choice.Enter)
            choice.Enter();
        m_leave = choice.Leave;
        m_entered = choice.Id;
    }
}

void TPuzzleKeys::LeaveCurrent()
{
    // Both fields are cleared before the callback runs, so a nested call cannot run it twice.
    m_entered = 0;
    if (std::function<void()> leave = std::exchange(m_leave, nullptr))
        leave();
}

bool TPuzzleKeys::OnKey(const std::function<void(const std::vector<TGroup>&, TPlace)>& work)
{
    const std::vector<TGroup> groups = m_groups();
    const TPlace place = Locate(groups);
    // Without any choice the key counts as unused, which lets TPuzzleForm end the model's display
    // on Space.
    if (place.Group < 0)
        return false;
    // The first key only shows where the ring stands.
    if (!Visible())
        Show(groups, place);
    else
        work(groups, place);
    return true;
}

bool TPuzzleKeys::Arrow(TKeyDirection direction)
{
    return OnKey([&](const std::vector<TGroup>& groups, TPlace place) {
        Show(groups, { place.Group, TKeyNavigation::Step(Areas(groups[size_t(place.Group)]), place.Index, direction) });
    });
}

bool TPuzzleKeys::Tab(bool backwards)
{
    return OnKey([&](const std::vector<TGroup>& groups, TPlace place) {
        const int count = int(groups.size());
        // The last step returns to the starting group, so a lone group goes back to its first
        // choice. Backwards from group 0 of 3, step 1 gives (0 + 2) % 3 = 2.
        for (int step = 1; step <= count; ++step) {
            const int g = (place.Group + (backwards ? count - step : step)) % count;
            if (!groups[size_t(g)].empty()) {
                Show(groups, { g, FirstInReadingOrder(groups[size_t(g)]) });
                return;
            }
        }
    });
}

bool TPuzzleKeys::Space()
{
    return OnKey([](const std::vector<TGroup>& groups, TPlace place) {
        // The act may change the board and the groups: it runs on its own copy.
        if (const std::function<void()> act = groups[size_t(place.Group)][size_t(place.Index)].Act)
            act();
    });
}

// Works with the ring hidden too, and runs Enter even when the id is unchanged.
void TPuzzleKeys::Focus(int id)
{
    const std::vector<TGroup> groups = m_groups();
    m_id = id;
    const TPlace place = Locate(groups);
    if (place.Group >= 0)
        Show(groups, place, true);
}

void TPuzzleKeys::Refresh()
{
    if (!Visible())
        return;
    const std::vector<TGroup> groups = m_groups();
    const TPlace place = Locate(groups);
    if (place.Group < 0) {
        Hide();
        return;
    }
    Show(groups, place, true);
}

// Keeps m_id and m_group, so the next key shows the ring at the same choice if it still exists.
void TPuzzleKeys::Hide()
{
    LeaveCurrent();
    m_ring.Hide();
}

void TPuzzleKeys::Reset()
{
    Hide();
    m_id = 0;
    m_group = 0;
}
