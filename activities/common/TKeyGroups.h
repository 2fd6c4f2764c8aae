// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The keyboard's way through what a child may choose on an activity form.
// The choices stand in groups (the pots, the regions of the pictures, the
// buttons): the arrow keys move the focus to the nearest choice that way in
// the group, Tab and Shift+Tab to the next or the previous group, and Space
// acts on the focused choice as a click on it would. The focus shows from
// the first of these keys on and goes as soon as the pointer is used, so a
// child with a mouse never sees it; each group keeps its place meanwhile.

#include "activities/common/TKeyFocus.h"
#include "controls/TKeyNavigation.h"

#include <QPoint>
#include <QRect>
#include <functional>
#include <vector>

class TKVBaseSpriteForm;

class TKeyGroups {
public:
    struct TGroup {
        // The choices' rectangles on the form, asked again at every key, as
        // choices come and go.
        std::function<std::vector<QRect>()> Choices;
        // Acts on the choice at this index, as a click on it does.
        std::function<void(int index)> Act;
        // Where the focus starts in the group in a new exercise; none or -1
        // for the first choice in reading order.
        std::function<int()> Start;
        // Where an arrow key leads from a choice, when not to the nearest
        // choice that way (TKeyNavigation::Step over the rectangles).
        std::function<int(int current, TKeyDirection direction)> Step;
    };

    // The ring shows on Form above everything else.
    explicit TKeyGroups(TKVBaseSpriteForm& form);

    // Groups follow one another in the order they are added.
    void Add(TGroup group);
    // An arrow key, Tab (Shift+Tab with Backwards) or Space, as the form's
    // virtual-key code; true when the key was used. The first key only
    // shows the focus where it stands.
    bool Key(int key, bool backwards = false);
    // The pointer was moved to Point (of the form) or pressed: the focus
    // hides until the next key. A move to where the pointer already stood
    // when the keys took over is none (windows report such moves on their
    // own), nor is one while the child may not answer.
    void PointerMoved(QPoint point);
    void PointerPressed();
    // While the child may not answer, the focus neither shows nor moves.
    void SetActive(bool active);
    // A new exercise: every group starts again from its start, the first
    // group first.
    void Restart();

    bool Shown() const { return m_ring.Visible(); }
    int Group() const { return m_group; }
    // The focused choice of the current group, -1 before the first key.
    int Current() const;
    // The current group's choices as they stand now.
    std::vector<QRect> Choices() const;
    // Where an arrow key in Direction leads from choice Current of the current group.
    int Step(int current, TKeyDirection direction) const;
    // What the ring marks; empty while it is hidden.
    QRect Around() const { return m_ring.Around(); }
    const TKeyFocus& Ring() const { return m_ring; }

private:
    // Shows the ring on the current group's choice, moving to the next group
    // with choices when this one has none.
    void ShowRing();
    // Where the focus starts in Group among its Choices.
    int StartOf(int group, const std::vector<QRect>& choices) const;
    // The next group (or the previous, Backwards) that has choices, or the
    // current one when no other has.
    int NextGroup(int from, bool backwards) const;

    TKVBaseSpriteForm& m_form;
    TKeyFocus m_ring;
    std::vector<TGroup> m_groups;
    std::vector<int> m_current;
    int m_group = 0;
    bool m_inUse = false;
    bool m_active = true;
    QPoint m_pointerAtKeys;
};
