// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Play by the keyboard alone on a puzzle: a focus ring over what the child
// can choose, in groups (the pieces or tiles, the places a lifted piece can
// go, the buttons). The arrow keys move it within its group, Tab and
// Shift+Tab to the next or previous group that has something in it, and
// Space acts on what it marks. The activity says what can be chosen each time
// a key comes, so the ring always stands on what the board shows now. The
// first key only shows the ring; the pointer's use hides it again.

#include "activities/common/TKeyFocus.h"
#include "controls/TKeyNavigation.h"

#include <QRect>
#include <functional>
#include <vector>

class TKVBaseSpriteForm;

class TPuzzleKeys {
public:
    // One thing the keys can choose. Id names it while the board changes (a
    // piece's or a place's number); Enter and Leave run as the ring arrives
    // and goes, as the pointer's hover would.
    struct TChoice {
        int Id = 0;
        QRect Area;
        std::function<void()> Act;
        std::function<void()> Enter;
        std::function<void()> Leave;
    };
    using TGroup = std::vector<TChoice>;
    using TGroupsSource = std::function<std::vector<TGroup>()>;

    // Level puts the ring over what it marks; Groups tells what can be chosen now.
    TPuzzleKeys(TKVBaseSpriteForm& form, int level, TGroupsSource groups);

    // Each is true when it was the keys' own (something could be chosen).
    bool Arrow(TKeyDirection direction);
    bool Tab(bool backwards);
    bool Space();

    // Marks choice Id, in whichever group holds it, and shows the ring.
    void Focus(int id);
    // The ring follows its choice after the board changed (and the choice's
    // Enter runs again); nothing while the ring is hidden.
    void Refresh();
    // The ring goes; the next key shows it on the same choice.
    void Hide();
    // The ring goes and the next key starts at the first choice again.
    void Reset();

    // What can be chosen now, group by group.
    std::vector<TGroup> Groups() const { return m_groups(); }
    bool Visible() const { return m_ring.Visible(); }
    // The choice the ring marks or will mark, 0 before any.
    int FocusedId() const { return m_id; }
    int FocusedGroup() const { return m_group; }
    // What the ring marks; empty while hidden.
    QRect Around() const { return m_ring.Around(); }
    TKeyFocus& Ring() { return m_ring; }

private:
    struct TPlace {
        int Group = -1;
        int Index = -1;
    };
    // Where the current choice stands among Groups: by its Id, or the first
    // choice of the current group (or of the next one that has any).
    TPlace Locate(const std::vector<TGroup>& groups) const;
    void Show(const std::vector<TGroup>& groups, TPlace place, bool enterAgain = false);
    // A key's work on the current choice, once the ring shows; false when
    // nothing can be chosen.
    bool OnKey(const std::function<void(const std::vector<TGroup>&, TPlace)>& work);
    void LeaveCurrent();

    TKeyFocus m_ring;
    TGroupsSource m_groups;
    int m_group = 0;
    int m_id = 0;
    // The Leave of the choice whose Enter ran last.
    std::function<void()> m_leave;
    int m_entered = 0;
};
