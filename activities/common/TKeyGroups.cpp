// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/common/TKeyGroups.h"

#include "controls/TKeyNavigation.h"
#include "platform/TMessages.h"
#include "platform/TMouse.h"
#include "sprites/TKVBaseSpriteForm.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteCreator.h"
#include "sprites/TKVSpriteSurface.h"

#include <Qt>
#include <algorithm>
#include <optional>

namespace {

// The arrow keys come as the form's virtual keys; the navigation speaks Qt's.
std::optional<TKeyDirection> DirectionOf(int key)
{
    switch (key) {
    case VK_LEFT:
        return TKeyNavigation::DirectionOfKey(Qt::Key_Left);
    case VK_RIGHT:
        return TKeyNavigation::DirectionOfKey(Qt::Key_Right);
    case VK_UP:
        return TKeyNavigation::DirectionOfKey(Qt::Key_Up);
    case VK_DOWN:
        return TKeyNavigation::DirectionOfKey(Qt::Key_Down);
    default:
        return std::nullopt;
    }
}

bool Valid(const std::vector<QRect>& choices, int index) { return index >= 0 && index < int(choices.size()); }

} // namespace

TKeyGroups::TKeyGroups(TKVBaseSpriteForm& form)
    : m_form(form)
    , m_ring(form, 0)
{
}

void TKeyGroups::Add(TGroup group)
{
    m_groups.push_back(std::move(group));
    m_current.push_back(-1);
}

int TKeyGroups::Current() const { return m_groups.empty() ? -1 : m_current[size_t(m_group)]; }

std::vector<QRect> TKeyGroups::Choices() const
{
    return m_groups.empty() ? std::vector<QRect>() : m_groups[size_t(m_group)].Choices();
}

int TKeyGroups::Step(int current, TKeyDirection direction) const
{
    if (m_groups.empty())
        return -1;
    const TGroup& group = m_groups[size_t(m_group)];
    return group.Step ? group.Step(current, direction) : TKeyNavigation::Step(group.Choices(), current, direction);
}

bool TKeyGroups::Key(int key, bool backwards)
{
    const std::optional<TKeyDirection> direction = DirectionOf(key);
    if (!m_active || m_groups.empty() || (!direction && key != VK_TAB && key != VK_SPACE))
        return false;
    if (!m_inUse) {
        m_inUse = true;
        m_pointerAtKeys = TMouse::GetCursorPos(m_form);
        ShowRing();
        return true;
    }
    if (key == VK_TAB) {
        m_group = NextGroup(m_group, backwards);
    } else {
        const std::vector<QRect> choices = m_groups[size_t(m_group)].Choices();
        int& current = m_current[size_t(m_group)];
        if (!Valid(choices, current))
            current = StartOf(m_group, choices);
        if (direction) {
            current = Step(current, *direction);
        } else if (Valid(choices, current)) {
            m_groups[size_t(m_group)].Act(current);
            // Acting may end the child's turn, which hides the ring.
            if (!m_active || !m_inUse)
                return true;
        }
    }
    ShowRing();
    return true;
}

void TKeyGroups::PointerMoved(QPoint point)
{
    // While the child may not answer, the program moves the pointer itself
    // (the wait-mouse confines it).
    if (m_inUse && m_active && point != m_pointerAtKeys)
        PointerPressed();
}

void TKeyGroups::PointerPressed()
{
    m_inUse = false;
    m_ring.Hide();
}

void TKeyGroups::SetActive(bool active)
{
    m_active = active;
    if (active && m_inUse) {
        m_pointerAtKeys = TMouse::GetCursorPos(m_form);
        ShowRing();
    } else
        m_ring.Hide();
}

void TKeyGroups::Restart()
{
    m_group = 0;
    // Where each group starts is asked when the focus first goes there: the
    // new exercise may still be setting its choices up.
    std::fill(m_current.begin(), m_current.end(), -1);
    if (m_active && m_inUse)
        ShowRing();
}

int TKeyGroups::StartOf(int group, const std::vector<QRect>& choices) const
{
    const int start = m_groups[size_t(group)].Start ? m_groups[size_t(group)].Start() : -1;
    return Valid(choices, start) ? start : TKeyNavigation::Next(choices, -1);
}

int TKeyGroups::NextGroup(int from, bool backwards) const
{
    const int count = int(m_groups.size());
    for (int step = 1; step < count; ++step) {
        const int group = (from + (backwards ? count - step : step)) % count;
        if (!m_groups[size_t(group)].Choices().empty())
            return group;
    }
    return from;
}

void TKeyGroups::ShowRing()
{
    std::vector<QRect> choices = m_groups[size_t(m_group)].Choices();
    if (choices.empty()) {
        m_group = NextGroup(m_group, false);
        choices = m_groups[size_t(m_group)].Choices();
    }
    int& current = m_current[size_t(m_group)];
    if (!Valid(choices, current))
        current = StartOf(m_group, choices);
    if (!Valid(choices, current)) {
        m_ring.Hide();
        return;
    }
    TKVUpdateScope update(*m_form.SpriteControl()->Surface(1));
    m_ring.ShowAround(choices[size_t(current)]);
}
