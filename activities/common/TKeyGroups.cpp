// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/common/TKeyGroups.h"

#include "platform/TMessages.h"
#include "platform/TMouse.h"
#include "sprites/TKVBaseSpriteForm.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteCreator.h"
#include "sprites/TKVSpriteSurface.h"

#include <algorithm>
#include <utility>

namespace {

// Keeps the order of Choices, so an index found among the areas is also the index of the choice.
std::vector<QRect> Areas(const TKeyGroups::TGroup& group)
{
    std::vector<QRect> areas;
    areas.reserve(group.Choices.size());
    for (const TKeyGroups::TChoice& choice : group.Choices)
        areas.push_back(choice.Area);
    return areas;
}

TKeyGroupCursor::TGroupAreas AreasOf(const std::vector<TKeyGroups::TGroup>& groups)
{
    TKeyGroupCursor::TGroupAreas areas;
    areas.reserve(groups.size());
    for (const TKeyGroups::TGroup& group : groups)
        areas.push_back(Areas(group));
    return areas;
}

bool Valid(const TKeyGroups::TGroup& group, int index) { return index >= 0 && index < int(group.Choices.size()); }

} // namespace

TKeyGroups::TKeyGroups(TKVBaseSpriteForm& form, int level, TGroupsSource groups)
    : m_form(form)
    , m_ring(form, level)
    , m_groups(std::move(groups))
{
}

int TKeyGroups::Current() const { return m_cursor.Place().Index; }

int TKeyGroups::Id() const { return m_cursor.Place().Id; }

std::vector<QRect> TKeyGroups::Choices() const
{
    const std::vector<TGroup> groups = m_groups();
    return Group() < int(groups.size()) ? Areas(groups[size_t(Group())]) : std::vector<QRect>();
}

int TKeyGroups::Step(int current, TKeyDirection direction) const
{
    const std::vector<TGroup> groups = m_groups();
    // The source is asked anew here and may give fewer groups than the cursor knew, so the group
    // number is tested before it is used.
    if (Group() >= int(groups.size()))
        return -1;
    const TGroup& group = groups[size_t(Group())];
    return TKeyGroupCursor::StepIn(Areas(group), current, direction, group.Step);
}

// Fetches the groups once and lets Locate fit the cursor to them; then the key reveals the ring,
// moves the focus or acts. Show at the end relies on every moving path leaving the cursor on a
// choice that exists in these same groups.
bool TKeyGroups::Key(int key, bool backwards)
{
    const std::optional<TKeyDirection> direction = TKeyNavigation::DirectionOfVirtualKey(key);
    if (!m_active || (!direction && key != VK_TAB && key != VK_SPACE))
        return false;
    const std::vector<TGroup> groups = m_groups();
    if (!Locate(groups))
        return false;
    if (!m_inUse) {
        m_inUse = true;
        m_pointerAtKeys = TMouse::GetCursorPos(m_form);
        Show(groups);
        return true;
    }
    if (key == VK_TAB) {
        m_cursor.Tab(AreasOf(groups), backwards);
        // Emptying the place makes Locate choose the group's start instead of the choice the focus
        // left there.
        if (!groups[size_t(Group())].KeepsPlace)
            m_cursor.SetPlace({});
        Locate(groups);
    } else if (direction) {
        const TGroup& group = groups[size_t(Group())];
        const int index = TKeyGroupCursor::StepIn(Areas(group), Current(), *direction, group.Step);
        // The Id goes in with the index, so a later Locate can find the choice again when its
        // position or group has changed.
        m_cursor.SetPlace({ group.Choices[size_t(index)].Id, index });
    } else {
        // The act may change the form and the groups: it runs on its own copy.
        const int shows = m_shows;
        if (const std::function<void()> act = Focused(groups).Act)
            act();
        // Acting may end the child's turn, which hides the ring, or move
        // the ring itself; else the ring follows its choice.
        if (!m_active || !m_inUse || m_shows != shows)
            return true;
        // Asked afresh because the act may have added or removed choices; groups still describes
        // the form before it.
        const std::vector<TGroup> after = m_groups();
        if (Locate(after))
            Show(after);
        else
            Hide();
        return true;
    }
    Show(groups);
    return true;
}

bool TKeyGroups::PointerUsed(const TMessage& message)
{
    switch (message.Msg) {
    case WM_MOUSEMOVE: {
        const QPoint at(LParamX(message.LParam), LParamY(message.LParam));
        const bool moved = at != m_pointerSeen && at != m_pointerAtKeys;
        // Updated before the test of m_active, so a place the program moved the pointer to already
        // counts as seen when the child may answer again.
        m_pointerSeen = at;
        // While the child may not answer, the program moves the pointer
        // itself (the wait-mouse confines it).
        if (!moved || !m_active)
            return false;
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
        break;
    default:
        return false;
    }
    // Read before Hide, after which it would be false. Hide runs even when no ring shows, so that
    // the next key reveals the focus instead of moving it.
    const bool shown = Shown();
    Hide();
    return shown;
}

void TKeyGroups::SetActive(bool active)
{
    m_active = active;
    if (!active || !m_inUse) {
        // Only the ring goes. m_inUse brings it back later, and since m_entered and m_leave are
        // kept, returning to the same choice does not run its Enter again.
        m_ring.Hide();
        return;
    }
    m_pointerAtKeys = TMouse::GetCursorPos(m_form);
    const std::vector<TGroup> groups = m_groups();
    if (Locate(groups))
        Show(groups);
}

void TKeyGroups::Focus(int id)
{
    const std::vector<TGroup> groups = m_groups();
    if (groups.empty())
        return;
    m_cursor.SetGroup(std::min(Group(), int(groups.size()) - 1));
    // With index -1 Locate has only the Id to go by; if no group holds it, the focus falls to a
    // group's start.
    m_cursor.SetPlace({ id, -1 });
    if (!Locate(groups))
        return;
    m_inUse = true;
    Show(groups, true);
}

void TKeyGroups::Refresh()
{
    if (!Shown())
        return;
    const std::vector<TGroup> groups = m_groups();
    if (Locate(groups))
        Show(groups, true);
    else
        Hide();
}

void TKeyGroups::Hide()
{
    m_inUse = false;
    LeaveCurrent();
    m_ring.Hide();
}

void TKeyGroups::Restart()
{
    // Where each group starts is asked when the focus first goes there: the
    // new exercise may still be setting its choices up.
    m_cursor.Restart();
    if (!m_active || !m_inUse)
        return;
    const std::vector<TGroup> groups = m_groups();
    if (Locate(groups))
        Show(groups);
}

// Fits the cursor to the given groups, changing it in place: first by Id, then by index for a
// choice without one, then by the start of a group that has choices. Searches begin at the current
// group and wrap round: with three groups and Group() at 2 the order is 2, 0, 1, so the current
// group wins if an Id occurs twice.
bool TKeyGroups::Locate(const std::vector<TGroup>& groups)
{
    const int count = int(groups.size());
    if (count == 0)
        return false;
    // The list may have become shorter since the last call, and the indexing below needs a group
    // number under count.
    if (Group() >= count)
        m_cursor.SetGroup(0);
    const TKeyGroupCursor::TPlace place = m_cursor.Place();
    // An Id that has vanished does not fall back on its old index, which may by now belong to
    // another choice; it goes on to the search for a start.
    if (place.Id != 0) {
        for (int step = 0; step < count; ++step) {
            const int g = (Group() + step) % count;
            const std::vector<TChoice>& choices = groups[size_t(g)].Choices;
            for (size_t i = 0; i < choices.size(); ++i)
                if (choices[i].Id == place.Id) {
                    m_cursor.SetGroup(g);
                    m_cursor.SetPlace({ place.Id, int(i) });
                    return true;
                }
        }
    } else if (Valid(groups[size_t(Group())], place.Index))
        return true;
    for (int step = 0; step < count; ++step) {
        const int g = (Group() + step) % count;
        if (!groups[size_t(g)].Choices.empty()) {
            m_cursor.SetGroup(g);
            const int start = StartOf(groups[size_t(g)]);
            m_cursor.SetPlace({ groups[size_t(g)].Choices[size_t(start)].Id, start });
            return true;
        }
    }
    return false;
}

int TKeyGroups::StartOf(const TGroup& group) const
{
    const int start = group.Start ? group.Start() : -1;
    // Covers a missing Start, -1 and an index out of range alike. Locate calls this only for a
    // group that has choices.
    return Valid(group, start) ? start : TKeyNavigation::Next(Areas(group), -1);
}

// Nothing is checked here: Locate must have returned true for these same groups first.
const TKeyGroups::TChoice& TKeyGroups::Focused(const std::vector<TGroup>& groups) const
{
    return groups[size_t(Group())].Choices[size_t(Current())];
}

void TKeyGroups::Show(const std::vector<TGroup>& groups, bool enterAgain)
{
    const TChoice& choice = Focused(groups);
    // Moving from Id 7 to Id 9 enters, staying on 7 does not. Two choices with Id 0 look alike to
    // this test, which is why Enter and Leave need an Id.
    const bool entering = enterAgain || m_entered != choice.Id;
    if (entering)
        LeaveCurrent();
    {
        // The ring comes in front of what stands there now; what the
        // choice's Enter shows may lie over it.
        TKVUpdateScope update(*m_form.SpriteControl()->Surface(1));
        m_ring.ShowAround(choice.Area);
    }
    ++m_shows;
    if (entering) {
        // Stored before Enter runs, so if Enter itself leads to Hide, the matching Leave still
        // runs.
        m_leave = choice.Leave;
        m_entered = choice.Id;
        if (choice.Enter)
            choice.Enter();
    }
}

void TKeyGroups::LeaveCurrent()
{
    m_entered = 0;
    // m_leave is emptied before the call, so a Leave that leads back here finds nothing to run a
    // second time.
    if (std::function<void()> leave = std::exchange(m_leave, nullptr))
        leave();
}
