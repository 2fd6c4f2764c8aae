// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main menu's check list of pictures: one line per picture with a check
// box (taking part or not), a selected line that the preview shows, and a
// scroll bar when the lines do not fit. It is a graphic control painted by
// the menu itself, so it scales with the menu's surface like every other part
// of it. Only the user's own toggles are reported through OnChange.

#include "platform/TGraphicControl.h"

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <vector>

class THoofdschermPictureList : public TGraphicControl {
public:
    using TChangeEvent = std::function<void(THoofdschermPictureList* sender, int index, bool checked)>;

    static constexpr int DefaultItemHeight = 19;
    static constexpr int ScrollBarWidth = 18;
    static constexpr int CheckBoxWidth = 22;

    explicit THoofdschermPictureList(TComponent* owner = nullptr);

    void Clear();
    // Adds a line and returns its index.
    int AddItem(const QString& text, bool checked, int object);
    int Count() const { return int(m_items.size()); }
    // Outside the list: an empty text, unchecked, object -1.
    QString ItemText(int index) const;
    void SetItemText(int index, const QString& text);
    int ItemObject(int index) const;
    bool Checked(int index) const;
    // Sets the check mark without reporting it.
    void SetChecked(int index, bool checked);
    void SetAllChecked(bool checked);
    // The line whose object is Object, or -1.
    int IndexOfObject(int object) const;

    // The selected line, or -1. Selecting scrolls the line into view.
    int ItemIndex() const { return m_itemIndex; }
    void SetItemIndex(int index);

    int ItemHeight() const { return m_itemHeight; }
    void SetItemHeight(int height);
    int TopIndex() const { return m_topIndex; }
    void SetTopIndex(int index);
    // Whole lines that fit.
    int VisibleLines() const;
    bool HasScrollBar() const { return Count() > VisibleLines(); }
    // The line under a client point, or -1.
    int ItemAtPos(int x, int y) const;
    // Whether the line is wholly in view.
    bool LineVisible(int index) const { return index >= m_topIndex && index < m_topIndex + VisibleLines(); }
    // The client rectangle of a line's check box (also when scrolled out of view).
    QRect CheckBoxRect(int index) const;
    QRect ItemRect(int index) const;

    // Scrolls by whole lines (the mouse wheel and the scroll bar's arrows).
    void ScrollBy(int lines);
    // Selects a line and reports it as a click, as the keys do.
    void SelectLine(int index);
    // Moves the selection by Lines (clamped to the list) and reports it.
    void MoveSelection(int lines);
    // Moves the selection by whole pages of visible lines (Page Up, Page Down).
    void MovePages(int pages);
    // Type-ahead: Letter extends the name being typed and selects the first
    // line from the selected one on that starts with it; the same letter
    // again goes on to the next such line. A pause of TypeAheadMilliseconds
    // starts a new name. Returns whether a line matched.
    bool TypeAhead(QChar letter);
    // Whether a name is being typed (a letter came within the pause).
    bool TypingAhead() const;
    static constexpr int TypeAheadMilliseconds = 1000;
    // The form in which lines are compared when sorted and looked up: without
    // accents and case, so that "Éléphant" stands among the other E's.
    static QString LookupKey(const QString& text);
    // A line cut to Width as Measure counts it: a name too long loses its end
    // (marked with an ellipsis), so that the count and kind after it stay
    // readable.
    static QString FittedLine(const QString& text, int width, const std::function<int(const QString&)>& measure);
    // Toggles the selected line's check mark as the user would.
    void ToggleSelected();

    void Paint(TCanvas& canvas) override;

    // The selection was set by the user (a click on a line or a key).
    TNotifyEvent OnSelect;
    // The user checked or unchecked a line.
    TChangeEvent OnChange;

protected:
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    struct TItem {
        QString Text;
        bool Checked = false;
        int Object = -1;
    };

    bool ValidIndex(int index) const { return index >= 0 && index < Count(); }
    int MaxTopIndex() const;
    int ListWidth() const;
    QRect ScrollTrack() const;
    QRect ScrollThumb() const;
    void ScrollTo(int index);
    void UserToggle(int index);
    void PaintItem(TCanvas& canvas, int index);
    void PaintCheckBox(TCanvas& canvas, const QRect& box, bool checked);
    void PaintScrollBar(TCanvas& canvas);

    std::vector<TItem> m_items;
    int m_itemIndex = -1;
    int m_topIndex = 0;
    int m_itemHeight = DefaultItemHeight;
    // The name typed so far, in LookupKey form, and the time of its last letter.
    QString m_typed;
    QElapsedTimer m_lastTyped;
    // Thumb dragging: the pointer's offset into the thumb while held.
    bool m_thumbDragging = false;
    int m_thumbGrab = 0;
};
