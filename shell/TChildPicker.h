// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Who is playing: laid over the main menu when a session starts, one large
// button per child with their symbol and name, a whole class on a page and
// more behind the arrows. One click or tap chooses; the arrow keys and Tab
// move the focus ring, Page Up and Page Down turn the page, and Space or
// Enter chooses; Esc or the back button returns to the menu. It frees itself
// when it is done.

#include "platform/TForm.h"
#include "records/TChild.h"

#include <QRect>
#include <functional>
#include <vector>

class TChildSymbols;
class TKVFocusFrame;
class TSession;
class TKVLabel;
class TKVSpeedButton;

class TChildPicker : public TForm {
public:
    // The most children one page shows.
    static constexpr int PageChildren = 30;
    // Up to this many children get the large symbols.
    static constexpr int LargeLayoutChildren = 12;

    // Covers Over (the menu), shows Children in their order and takes the
    // keyboard; the first child has the focus.
    TChildPicker(TForm* over, std::vector<TChild> children, const TChildSymbols& symbols);
    ~TChildPicker() override;

    // Runs when a child is chosen, and when the picker is left without one.
    std::function<void(const TChild&)> OnChosen;
    std::function<void()> OnBack;

    // Start's way into a session: with Ask on and children in the record,
    // the picker over Menu names the session's child and then runs Start;
    // otherwise the exercises go to the user's own child and Start runs at
    // once (a record without children, or one that cannot be read, never
    // keeps a child from playing). Returns the picker when it is shown.
    static TChildPicker* ShowOrStart(TSession& session, TForm* menu, bool ask, const std::function<void()>& start);

    const std::vector<TKVSpeedButton*>& ChildButtons() const { return m_buttons; }
    TKVSpeedButton* BackButton() const { return m_backButton; }
    TKVSpeedButton* PreviousPageButton() const { return m_previousPage; }
    TKVSpeedButton* NextPageButton() const { return m_nextPage; }
    int Page() const { return m_page; }
    int PageCount() const;
    // The child whose button has the focus ring.
    int FocusIndex() const { return m_focus; }

protected:
    void KeyDown(int& key, TShiftState shift) override;

private:
    void CreateControls(const TChildSymbols& symbols);
    // The children's buttons in rows, as large as their number allows,
    // centred on the surface below the title.
    void LayOutButtons();
    void MoveFocus(int index);
    // Shows the children of Page and puts the focus on its first.
    void ShowPage(int page);
    // The buttons' places on the current page, and the index of its first child.
    std::vector<QRect> PageRects() const;
    int PageStart() const { return m_page * PageChildren; }
    void Choose(int index);
    void Back();
    void Translate();

    std::vector<TChild> m_children;
    std::vector<TKVSpeedButton*> m_buttons;
    std::vector<QRect> m_buttonRects;
    TKVLabel* m_title = nullptr;
    TKVSpeedButton* m_backButton = nullptr;
    TKVSpeedButton* m_previousPage = nullptr;
    TKVSpeedButton* m_nextPage = nullptr;
    TKVFocusFrame* m_focusFrame = nullptr;
    int m_focus = -1;
    int m_page = 0;
    bool m_done = false;
    int m_languageListener = 0;
};
