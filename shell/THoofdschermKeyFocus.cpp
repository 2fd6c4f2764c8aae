// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/THoofdschermKeyFocus.h"

#include "controls/TKVFocusFrame.h"
#include "platform/TForm.h"
#include "platform/TGraphicControl.h"

THoofdschermKeyFocus::THoofdschermKeyFocus(TForm& form, std::vector<TGroup> groups, std::vector<TGraphicControl*> above)
    : m_groups(std::move(groups))
    , m_above(std::move(above))
    , m_current(m_groups.size(), 0)
    , m_frame(new TKVFocusFrame(&form))
{
    m_frame->SetName(QStringLiteral("KeyFocusFrame"));
}

bool THoofdschermKeyFocus::Visible() const { return m_frame->Visible(); }

TGraphicControl* THoofdschermKeyFocus::Focused() const
{
    if (m_groups.empty() || m_groups[size_t(m_group)].empty())
        return nullptr;
    return m_groups[size_t(m_group)][size_t(m_current[size_t(m_group)])];
}

void THoofdschermKeyFocus::Reveal()
{
    TGraphicControl* focused = Focused();
    if (!focused)
        return;
    m_frame->ShowAround(focused->BoundsRect());
    for (TGraphicControl* control : m_above)
        if (control->BoundsRect().intersects(m_frame->BoundsRect()))
            control->BringToFront();
}

void THoofdschermKeyFocus::Hide() { m_frame->Hide(); }

void THoofdschermKeyFocus::NextGroup(bool backwards)
{
    const int count = int(m_groups.size());
    if (count > 0)
        m_group = (m_group + (backwards ? count - 1 : 1)) % count;
    Reveal();
}

void THoofdschermKeyFocus::Step(TKeyDirection direction)
{
    if (m_groups.empty())
        return;
    std::vector<QRect> rects;
    for (const TGraphicControl* control : m_groups[size_t(m_group)])
        rects.push_back(control->BoundsRect());
    const int next = TKeyNavigation::Step(rects, m_current[size_t(m_group)], direction);
    if (next >= 0)
        m_current[size_t(m_group)] = next;
    Reveal();
}
