// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The keyboard's way through what a child may choose on an activity form.
// The choices stand in groups (the pots, the regions of the pictures, the
// pieces or the places a lifted piece can go, the buttons): the arrow keys
// move the focus to the nearest choice that way in the group, Tab and
// Shift+Tab to the next or the previous group that has choices, and Space
// acts on the focused choice as a click on it would. The activity says what
// can be chosen each time a key comes, so the ring always stands on what the
// form shows now. The focus shows from the first of these keys on and goes as
// soon as the pointer is used, so a child with a mouse never sees it.

#include "activities/common/TKeyFocus.h"
#include "controls/TKeyGroupCursor.h"
#include "controls/TKeyNavigation.h"

#include <QPoint>
#include <QRect>
#include <functional>
#include <optional>
#include <vector>

class TKVBaseSpriteForm;
struct TMessage;

class TKeyGroups {
public:
    // One thing the keys can choose. A nonzero Id names it while the form
    // changes (a piece's or a place's number), so the focus follows it; a
    // choice without one is known by its place in its group. Enter and
    // Leave, of a choice with an Id, run as the ring arrives and goes, as the
    // pointer's hover would.
    struct TChoice {
        int Id = 0;
        QRect Area;
        std::function<void()> Act;
        std::function<void()> Enter;
        std::function<void()> Leave;
    };
    struct TGroup {
        std::vector<TChoice> Choices;
        // Where the focus starts in the group; none or -1 for the first
        // choice in reading order.
        std::function<int()> Start;
        // Where an arrow key leads from a choice, when not to the nearest
        // choice that way (TKeyNavigation::Step over the areas).
        TKeyGroupCursor::TStep Step;
        // Tab comes back to the choice the focus left in the group; without,
        // to the group's start.
        bool KeepsPlace = true;
    };
    using TGroupsSource = std::function<std::vector<TGroup>()>;

    // Level puts the ring over what it marks; Groups tells what can be chosen now.
    TKeyGroups(TKVBaseSpriteForm& form, int level, TGroupsSource groups);

    // An arrow key, Tab (Shift+Tab with Backwards) or Space, as the form's
    // virtual-key code; true when the key was used: not while the child may
    // not answer nor when nothing can be chosen. The first key only shows
    // the focus where it stands.
    bool Key(int key, bool backwards = false);
    // The pointer's message: a click, or a move to a new place while the
    // child may answer, hides the focus until the next key. A move to where
    // the pointer was last seen or stood when the keys took over is none:
    // windows report such moves on their own. True when it hid the ring.
    bool PointerUsed(const TMessage& message);
    // While the child may not answer, the focus neither shows nor moves; it
    // comes back where it was when the child may again.
    void SetActive(bool active);
    // Marks choice Id, in whichever group holds it, and shows the ring.
    void Focus(int id);
    // The ring follows its choice after the form changed (and the choice's
    // Enter runs again); it goes when nothing is left; nothing while hidden.
    void Refresh();
    // The focus goes; the next key shows it on the same choice.
    void Hide();
    // A new exercise: every group starts again from its start, the first
    // group first.
    void Restart();

    // What can be chosen now, group by group.
    std::vector<TGroup> Groups() const { return m_groups(); }
    bool Shown() const { return m_ring.Visible(); }
    int Group() const { return m_cursor.Group(); }
    // The focused choice of the current group, -1 before the first key.
    int Current() const;
    // Its Id, 0 before the first key or for a choice without one.
    int Id() const;
    // The current group's choices' areas as they stand now.
    std::vector<QRect> Choices() const;
    // Where an arrow key in Direction leads from choice Current of the current group.
    int Step(int current, TKeyDirection direction) const;
    // What the ring marks; empty while it is hidden.
    QRect Around() const { return m_ring.Around(); }
    const TKeyFocus& Ring() const { return m_ring; }

private:
    // Where the focus stands among Groups: the current group's choice by its
    // Id (in whichever group holds it now) or place, else the start of the
    // current group or of the next one that has choices. False when nothing
    // can be chosen.
    bool Locate(const std::vector<TGroup>& groups);
    int StartOf(const TGroup& group) const;
    // Shows the ring on the current choice; Enter runs when the ring arrives
    // on another choice, or always with EnterAgain.
    void Show(const std::vector<TGroup>& groups, bool enterAgain = false);
    void LeaveCurrent();
    const TChoice& Focused(const std::vector<TGroup>& groups) const;

    TKVBaseSpriteForm& m_form;
    TKeyFocus m_ring;
    TGroupsSource m_groups;
    TKeyGroupCursor m_cursor;
    bool m_inUse = false;
    bool m_active = true;
    std::optional<QPoint> m_pointerSeen;
    std::optional<QPoint> m_pointerAtKeys;
    // The Leave of the choice whose Enter ran last.
    std::function<void()> m_leave;
    int m_entered = 0;
    // How often the ring was shown, to tell whether an act moved it itself.
    int m_shows = 0;
};
