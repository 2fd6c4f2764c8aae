// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/THoofdschermKeyFocus.h"

#include "controls/TKVFocusFrame.h"
#include "platform/TForm.h"
#include "platform/TGraphicControl.h"

// Keeps a focus place for the groups of controls and shows it as a ring on the form. NextGroup and
// Step measure the controls anew, let the cursor choose a place from those areas and then reveal
// the ring there. The control pointers are borrowed, so the controls must outlive this object.
THoofdschermKeyFocus::THoofdschermKeyFocus(TForm& form, std::vector<TGroup> groups, std::vector<TGraphicControl*> above)
    : m_groups(std::move(groups))
    , m_above(std::move(above))
    , m_frame(new TKVFocusFrame(&form))
{
    // Each group is entered first at its first thing.
    for (int group = 0; group < int(m_groups.size()); ++group)
        m_cursor.SetPlace(group, { 0, 0 });
    m_frame->SetName(QStringLiteral("KeyFocusFrame"));
}

bool THoofdschermKeyFocus::Visible() const { return m_frame->Visible(); }

TGraphicControl* THoofdschermKeyFocus::Focused() const
{
    if (m_groups.empty() || m_groups[size_t(Group())].empty())
        return nullptr;
    return m_groups[size_t(Group())][size_t(m_cursor.Place().Index)];
}

void THoofdschermKeyFocus::Reveal()
{
    TGraphicControl* focused = Focused();
    if (!focused)
        return;
    m_frame->ShowAround(focused->BoundsRect());
    // The ring has its new bounds only after ShowAround, so the overlap test comes second;
    // controls it touches are raised above it.
    for (TGraphicControl* control : m_above)
        if (control->BoundsRect().intersects(m_frame->BoundsRect()))
            control->BringToFront();
}

void THoofdschermKeyFocus::Hide() { m_frame->Hide(); }

TKeyGroupCursor::TGroupAreas THoofdschermKeyFocus::Areas() const
{
    // Groups and things keep their order here, because the cursor's group and index are used to
    // look up m_groups.
    TKeyGroupCursor::TGroupAreas areas;
    for (const TGroup& group : m_groups) {
        std::vector<QRect>& rects = areas.emplace_back();
        for (const TGraphicControl* control : group)
            rects.push_back(control->BoundsRect());
    }
    return areas;
}

void THoofdschermKeyFocus::NextGroup(bool backwards)
{
    m_cursor.Tab(Areas(), backwards);
    Reveal();
}

void THoofdschermKeyFocus::Step(TKeyDirection direction)
{
    m_cursor.Step(Areas(), direction);
    Reveal();
}
