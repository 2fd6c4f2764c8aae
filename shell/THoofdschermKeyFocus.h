// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main menu's keyboard focus: which of the menu's things Space acts on,
// shown by the focus ring. The things stand in groups (the activities, the
// picture list, the buttons); Tab goes from group to group and the arrow keys
// from thing to thing inside one. Each group keeps its place while the
// focus is elsewhere or hidden, so the ring comes back where it was.

#include "controls/TKeyGroupCursor.h"
#include "controls/TKeyNavigation.h"

#include <vector>

class TForm;
class TGraphicControl;
class TKVFocusFrame;

class THoofdschermKeyFocus {
public:
    // A group's things; the first is where the focus lands on entering it the first time.
    using TGroup = std::vector<TGraphicControl*>;

    // The ring becomes a control of Form, which owns it. Above: what the
    // ring must never cover where it comes close (the activities' LEDs).
    THoofdschermKeyFocus(TForm& form, std::vector<TGroup> groups, std::vector<TGraphicControl*> above = {});

    bool Visible() const;
    // Shows the ring round the focused thing.
    void Reveal();
    void Hide();
    // To the next group (or the one before), showing the ring.
    void NextGroup(bool backwards);
    // To the thing that lies in Direction inside the group; it stays when none does.
    void Step(TKeyDirection direction);

    int Group() const { return m_cursor.Group(); }
    TGraphicControl* Focused() const;
    TKVFocusFrame* Frame() const { return m_frame; }

private:
    // The things' places, as they stand at each key.
    TKeyGroupCursor::TGroupAreas Areas() const;

    std::vector<TGroup> m_groups;
    std::vector<TGraphicControl*> m_above;
    TKeyGroupCursor m_cursor;
    TKVFocusFrame* m_frame = nullptr;
};
