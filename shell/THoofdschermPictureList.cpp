// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/THoofdschermPictureList.h"

#include "desktop/TKVCursors.h"

#include <algorithm>

namespace {

// The list's edge: a two-pixel sunken frame.
constexpr int Edge = 2;
constexpr int TextGap = 4;
constexpr TColor ListColour = clSilver;
constexpr TColor SelectedColour = RGBColor(0x1E, 0x5A, 0xC8);
constexpr TColor EdgeDark = RGBColor(0x67, 0x67, 0x67);
constexpr TColor EdgeLight = RGBColor(0xF0, 0xF0, 0xF0);
constexpr TColor TickColour = RGBColor(0x00, 0x9A, 0x2E);
constexpr TColor ScrollFace = RGBColor(0xA8, 0xA8, 0xA8);
constexpr TColor ScrollTrackColour = RGBColor(0xD8, 0xD8, 0xD8);

// Draws Edge nested one-pixel rings, each one pixel further in. The light stroke starts at top +
// 1, so the top right corner stays dark.
void SunkenEdge(TCanvas& canvas, const QRect& rect, TColor dark, TColor light)
{
    canvas.Pen.Style = TPenStyle::psSolid;
    canvas.Pen.Width = 1;
    for (int r = 0; r < Edge; ++r) {
        const int left = rect.left() + r;
        const int top = rect.top() + r;
        const int right = rect.left() + rect.width() - 1 - r;
        const int bottom = rect.top() + rect.height() - 1 - r;
        canvas.Pen.Color = dark;
        canvas.MoveTo(left, bottom);
        canvas.LineTo(left, top);
        canvas.LineTo(right + 1, top);
        canvas.Pen.Color = light;
        canvas.MoveTo(right, top + 1);
        canvas.LineTo(right, bottom);
        canvas.LineTo(left, bottom);
    }
}

// The strokes of SunkenEdge with light and dark exchanged, and one ring only. The face is filled
// first, or it would cover the edges.
void RaisedBox(TCanvas& canvas, const QRect& rect, TColor face)
{
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = face;
    canvas.FillRect(rect);
    canvas.Pen.Style = TPenStyle::psSolid;
    canvas.Pen.Width = 1;
    const int right = rect.left() + rect.width() - 1;
    const int bottom = rect.top() + rect.height() - 1;
    canvas.Pen.Color = EdgeLight;
    canvas.MoveTo(rect.left(), bottom);
    canvas.LineTo(rect.left(), rect.top());
    canvas.LineTo(right + 1, rect.top());
    canvas.Pen.Color = EdgeDark;
    canvas.MoveTo(right, rect.top() + 1);
    canvas.LineTo(right, bottom);
    canvas.LineTo(rect.left(), bottom);
}

// A bold triangle in the middle of an arrow box, pointing up or down.
void Arrow(TCanvas& canvas, const QRect& box, bool up)
{
    const int cx = box.left() + box.width() / 2;
    const int cy = box.top() + box.height() / 2;
    canvas.Pen.Color = clBlack;
    canvas.Brush.Color = clBlack;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    if (up)
        canvas.Polygon({ { cx - 5, cy + 2 }, { cx + 5, cy + 2 }, { cx, cy - 3 } });
    else
        canvas.Polygon({ { cx - 5, cy - 2 }, { cx + 5, cy - 2 }, { cx, cy + 3 } });
}

}

// The list's state is its items, the selected line (-1 for none) and the first line in view.
// SetItemIndex, SetChecked and SetAllChecked change it without telling the owner; SelectLine,
// UserToggle and a press on a line are the user's ways and report through OnSelect and OnChange.
THoofdschermPictureList::THoofdschermPictureList(TComponent* owner)
    : TGraphicControl(owner)
{
    // Captured mouse input keeps a thumb drag going when the pointer leaves the control. The
    // opaque style fits because Paint fills the whole client area.
    SetControlStyle(csCaptureMouse | csClickEvents | csDoubleClicks | csOpaque);
    SetColor(ListColour);
    SetCursor(crHand);
    TFont font;
    // A clear, open face in the manner of Verdana, which every machine running
    // the program has.
    font.Name = QStringLiteral("DejaVu Sans");
    font.Size = 11;
    font.Color = clBlack;
    SetFont(font);
}

void THoofdschermPictureList::Clear()
{
    m_items.clear();
    m_itemIndex = -1;
    m_topIndex = 0;
    Invalidate();
}

// Returns the new line's index. Selection and scroll position stay as they are, so the caller
// selects a line after filling.
int THoofdschermPictureList::AddItem(const QString& text, bool checked, int object)
{
    m_items.push_back({ text, checked, object });
    Invalidate();
    return Count() - 1;
}

QString THoofdschermPictureList::ItemText(int index) const
{
    return ValidIndex(index) ? m_items[size_t(index)].Text : QString();
}

void THoofdschermPictureList::SetItemText(int index, const QString& text)
{
    if (!ValidIndex(index) || m_items[size_t(index)].Text == text)
        return;
    m_items[size_t(index)].Text = text;
    Invalidate();
}

int THoofdschermPictureList::ItemObject(int index) const
{
    return ValidIndex(index) ? m_items[size_t(index)].Object : -1;
}

bool THoofdschermPictureList::Checked(int index) const { return ValidIndex(index) && m_items[size_t(index)].Checked; }

void THoofdschermPictureList::SetChecked(int index, bool checked)
{
    if (!ValidIndex(index) || m_items[size_t(index)].Checked == checked)
        return;
    m_items[size_t(index)].Checked = checked;
    Invalidate();
}

void THoofdschermPictureList::SetAllChecked(bool checked)
{
    for (TItem& item : m_items)
        item.Checked = checked;
    Invalidate();
}

// When several lines carry the same object, the first one is returned.
int THoofdschermPictureList::IndexOfObject(int object) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_items[size_t(i)].Object == object)
            return i;
    return -1;
}

// An index out of range removes the selection. Setting the line that is already selected returns
// early and does not scroll.
void THoofdschermPictureList::SetItemIndex(int index)
{
    if (!ValidIndex(index))
        index = -1;
    if (index == m_itemIndex)
        return;
    m_itemIndex = index;
    if (index >= 0)
        ScrollTo(index);
    Invalidate();
}

void THoofdschermPictureList::SetItemHeight(int height)
{
    // At least 1, because VisibleLines and ItemAtPos divide by the height.
    m_itemHeight = std::max(1, height);
    // Lower lines let more of them fit, which reduces MaxTopIndex, so the old top line has to be
    // clamped again.
    SetTopIndex(m_topIndex);
    Invalidate();
}

void THoofdschermPictureList::SetTopIndex(int index)
{
    index = std::clamp(index, 0, MaxTopIndex());
    if (index == m_topIndex)
        return;
    m_topIndex = index;
    Invalidate();
}

// Counts whole lines only: a height of 200 with lines of 24 gives 196 / 24 = 8. The result is at
// least 1, even in a very low control.
int THoofdschermPictureList::VisibleLines() const { return std::max(1, (Height() - 2 * Edge) / m_itemHeight); }

// The top line at which the last line stands at the bottom: 20 lines with 8 in view give 12. It is
// 0 when all lines fit.
int THoofdschermPictureList::MaxTopIndex() const { return std::max(0, Count() - VisibleLines()); }

int THoofdschermPictureList::ListWidth() const { return Width() - 2 * Edge - (HasScrollBar() ? ScrollBarWidth : 0); }

// The place follows from the distance to the top line, so a line above the view gets a rectangle
// above the control. The index is not checked.
QRect THoofdschermPictureList::ItemRect(int index) const
{
    return QRect(Edge, Edge + (index - m_topIndex) * m_itemHeight, ListWidth(), m_itemHeight);
}

QRect THoofdschermPictureList::CheckBoxRect(int index) const
{
    const QRect item = ItemRect(index);
    // Leaves at least two pixels free above and below the box: a line of 20 allows a box of 16 at
    // most.
    const int size = std::min(m_itemHeight - 4, CheckBoxWidth - 6);
    return QRect(item.left() + 4, item.top() + (m_itemHeight - size) / 2, size, size);
}

int THoofdschermPictureList::ItemAtPos(int x, int y) const
{
    if (x < Edge || x >= Edge + ListWidth() || y < Edge || y >= Height() - Edge)
        return -1;
    const int line = (y - Edge) / m_itemHeight;
    if (line >= VisibleLines())
        return -1;
    const int index = m_topIndex + line;
    return ValidIndex(index) ? index : -1;
}

void THoofdschermPictureList::ScrollBy(int lines) { SetTopIndex(m_topIndex + lines); }

void THoofdschermPictureList::ScrollTo(int index)
{
    if (index < m_topIndex)
        SetTopIndex(index);
    else if (index >= m_topIndex + VisibleLines())
        SetTopIndex(index - VisibleLines() + 1);
}

// Unlike SetItemIndex, ignores an index out of range instead of clearing the selection. OnSelect
// runs even when the line was already selected.
void THoofdschermPictureList::SelectLine(int index)
{
    if (!ValidIndex(index))
        return;
    SetItemIndex(index);
    if (OnSelect)
        OnSelect(this);
}

void THoofdschermPictureList::MoveSelection(int lines)
{
    if (Count() == 0)
        return;
    // Without a selection the move starts just outside the list: one down from -1 reaches the
    // first line, one up from Count() the last. The clamp below stops at the ends without
    // wrapping.
    const int from = m_itemIndex < 0 ? (lines > 0 ? -1 : Count()) : m_itemIndex;
    SelectLine(std::clamp(from + lines, 0, Count() - 1));
}

void THoofdschermPictureList::MovePages(int pages)
{
    // A page keeps one line of the last one in view, as lists do.
    MoveSelection(pages * std::max(1, VisibleLines() - 1));
}

QString THoofdschermPictureList::LookupKey(const QString& text)
{
    // Decomposition splits an accented letter into its base and a combining mark; dropping the
    // marks and folding case turns "Één" into "een", so plain letters find accented names.
    QString key;
    for (const QChar c : text.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            key += c;
    return key.toCaseFolded();
}

bool THoofdschermPictureList::TypingAhead() const
{
    return !m_typed.isEmpty() && m_lastTyped.isValid() && m_lastTyped.elapsed() < TypeAheadMilliseconds;
}

// Returns whether a line was found. A letter without a match stays in m_typed, so the following
// letters extend that text until the pause is over.
bool THoofdschermPictureList::TypeAhead(QChar letter)
{
    if (!TypingAhead())
        m_typed.clear();
    m_typed += LookupKey(QString(letter));
    m_lastTyped.start();
    // A lone combining mark folds to nothing, so m_typed can still be empty here; front() below
    // needs a character.
    if (Count() == 0 || m_typed.isEmpty())
        return false;
    // One letter, or the same letter again and again, steps through the lines
    // that start with it; a longer name stays on the line while it matches.
    const bool stepping = m_typed.count(m_typed.front()) == m_typed.size();
    const QString prefix = stepping ? m_typed.left(1) : m_typed;
    const int current = std::max(0, m_itemIndex);
    // Stepping starts after the selected line, so "b" and then "b" reach two different lines. A
    // longer text such as "be" starts at the selected line itself and stays there if it matches.
    const int first = stepping && m_itemIndex >= 0 ? current + 1 : current;
    for (int i = 0; i < Count(); ++i) {
        // The search wraps past the end and visits each line once. When stepping from a selection,
        // that line comes last, so a sole match is selected again.
        const int index = (first + i) % Count();
        if (LookupKey(m_items[size_t(index)].Text).startsWith(prefix)) {
            SelectLine(index);
            return true;
        }
    }
    return false;
}

void THoofdschermPictureList::ToggleSelected()
{
    if (ValidIndex(m_itemIndex))
        UserToggle(m_itemIndex);
}

// The index must be valid: ToggleSelected and MouseDown check it first. OnChange runs after the
// new state is stored, so a handler reads the same value from Checked.
void THoofdschermPictureList::UserToggle(int index)
{
    TItem& item = m_items[size_t(index)];
    item.Checked = !item.Checked;
    Invalidate();
    if (OnChange)
        OnChange(this, index, item.Checked);
}

QRect THoofdschermPictureList::ScrollTrack() const
{
    const int left = Width() - Edge - ScrollBarWidth;
    // The track lies between two square arrow boxes whose sides equal the bar's width.
    return QRect(left, Edge + ScrollBarWidth, ScrollBarWidth, Height() - 2 * Edge - 2 * ScrollBarWidth);
}

QRect THoofdschermPictureList::ScrollThumb() const
{
    const QRect track = ScrollTrack();
    const int lines = std::max(1, Count());
    // The length is the visible share of the track: 160 pixels with 8 of 20 lines give 64. The
    // inner max keeps the upper bound from falling below 12, as std::clamp requires.
    const int length = std::clamp(track.height() * VisibleLines() / lines, 12, std::max(12, track.height()));
    const int travel = std::max(0, track.height() - length);
    const int maxTop = MaxTopIndex();
    // Spreads the top lines over the free travel: with travel 96 and a highest top of 12, top 6
    // gives offset 48. Without scrolling, maxTop is 0 and must not divide.
    const int offset = maxTop > 0 ? travel * m_topIndex / maxTop : 0;
    return QRect(track.left(), track.top() + offset, track.width(), length);
}

void THoofdschermPictureList::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TGraphicControl::MouseDown(button, shift, x, y);
    if (button != TMouseButton::mbLeft)
        return;
    if (HasScrollBar() && x >= Width() - Edge - ScrollBarWidth) {
        const QRect track = ScrollTrack();
        const QRect thumb = ScrollThumb();
        if (y < track.top())
            ScrollBy(-1);
        else if (y >= track.top() + track.height())
            ScrollBy(1);
        else if (y < thumb.top())
            ScrollBy(-VisibleLines());
        else if (y >= thumb.top() + thumb.height())
            ScrollBy(VisibleLines());
        else {
            m_thumbDragging = true;
            // Remembers where the thumb was gripped, so it does not jump to the pointer at the
            // first move.
            m_thumbGrab = y - thumb.top();
        }
        return;
    }
    const int index = ItemAtPos(x, y);
    if (index < 0)
        return;
    // The line is selected before its box is toggled, so an OnChange handler already finds it as
    // the selection; OnSelect follows last.
    SetItemIndex(index);
    // A double click arrives as a second press; it must not toggle twice.
    if (!(shift & ssDouble) && CheckBoxRect(index).adjusted(-4, -2, 4, 2).contains(x, y))
        UserToggle(index);
    if (OnSelect)
        OnSelect(this);
}

void THoofdschermPictureList::MouseMove(TShiftState shift, int x, int y)
{
    TGraphicControl::MouseMove(shift, x, y);
    if (!m_thumbDragging)
        return;
    const QRect track = ScrollTrack();
    const int travel = track.height() - ScrollThumb().height();
    if (travel <= 0)
        return;
    const int offset = std::clamp(y - m_thumbGrab - track.top(), 0, travel);
    // The reverse of ScrollThumb's offset, rounded to the nearest line. With travel 96 and a
    // highest top of 12, offset 3 gives top 0 and offset 4 gives top 1.
    SetTopIndex((offset * MaxTopIndex() + travel / 2) / travel);
}

void THoofdschermPictureList::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    m_thumbDragging = false;
    TGraphicControl::MouseUp(button, shift, x, y);
}

void THoofdschermPictureList::Paint(TCanvas& canvas)
{
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = Color();
    canvas.FillRect(ClientRect());
    const int last = std::min(Count(), m_topIndex + VisibleLines());
    for (int i = m_topIndex; i < last; ++i)
        PaintItem(canvas, i);
    if (HasScrollBar())
        PaintScrollBar(canvas);
    // The edge comes last, so the background and the lines cannot paint over it.
    SunkenEdge(canvas, ClientRect(), EdgeDark, EdgeLight);
}

void THoofdschermPictureList::PaintItem(TCanvas& canvas, int index)
{
    const TItem& item = m_items[size_t(index)];
    const QRect rect = ItemRect(index);
    const bool selected = index == m_itemIndex;
    if (selected) {
        canvas.Brush.Style = TBrushStyle::bsSolid;
        canvas.Brush.Color = SelectedColour;
        canvas.FillRect(rect);
    }
    PaintCheckBox(canvas, CheckBoxRect(index), item.Checked);
    canvas.Font = Font();
    canvas.Font.Color = selected ? clWhite : clBlack;
    // PaintCheckBox leaves a solid white brush behind; a clear one lets the selection bar show
    // behind the text.
    canvas.Brush.Style = TBrushStyle::bsClear;
    const QRect text(
        rect.left() + CheckBoxWidth + TextGap, rect.top(), rect.width() - CheckBoxWidth - TextGap, rect.height());
    const QString shown
        = FittedLine(item.Text, text.width(), [&canvas](const QString& line) { return canvas.TextWidth(line); });
    canvas.TextRect(text, shown, Qt::AlignLeft | Qt::AlignVCenter);
}

// Shortens the name but keeps a tail starting at the last " (", so "Sailing boat (24)" may become
// "Sailing b… (24)". A text without such a tail is shortened at its end.
QString THoofdschermPictureList::FittedLine(
    const QString& text, int width, const std::function<int(const QString&)>& measure)
{
    if (measure(text) <= width)
        return text;
    const qsizetype nameEnd = text.lastIndexOf(QStringLiteral(" ("));
    const QString tail = nameEnd > 0 ? text.mid(nameEnd) : QString();
    QString name = nameEnd > 0 ? text.left(nameEnd) : text;
    const QChar ellipsis(0x2026);
    while (!name.isEmpty() && measure(name + ellipsis + tail) > width)
        name.chop(1);
    // If not even one character of the name fits, the full text is returned and may be wider than
    // width. Trimming removes a space left before the ellipsis.
    return name.isEmpty() ? text : name.trimmed() + ellipsis + tail;
}

void THoofdschermPictureList::PaintCheckBox(TCanvas& canvas, const QRect& box, bool checked)
{
    canvas.Pen.Style = TPenStyle::psSolid;
    canvas.Pen.Width = 1;
    canvas.Pen.Color = EdgeDark;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = clWhite;
    canvas.Rectangle(box);
    if (!checked)
        return;
    // A thick tick, drawn as three shifted strokes so it reads well at any scale.
    canvas.Pen.Color = TickColour;
    canvas.Pen.Width = 1;
    const int left = box.left() + 2;
    const int top = box.top() + 2;
    // For a box 16 wide, size is 12 and the first stroke runs from (2, 7) through (6, 12) to (15,
    // 1), measured from the box's corner.
    const int size = box.width() - 4;
    for (int shift = 0; shift < 3; ++shift) {
        canvas.MoveTo(left, top + size / 2 - 1 + shift);
        canvas.LineTo(left + size / 3, top + size - 2 + shift);
        canvas.LineTo(left + size + 1, top - 1 + shift);
    }
}

void THoofdschermPictureList::PaintScrollBar(TCanvas& canvas)
{
    const int left = Width() - Edge - ScrollBarWidth;
    const QRect track = ScrollTrack();
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = ScrollTrackColour;
    canvas.FillRect(track);
    const QRect up(left, Edge, ScrollBarWidth, ScrollBarWidth);
    // The arrow boxes touch the track's ends, the same borders at which MouseDown tells an arrow
    // press from a page press.
    const QRect down(left, track.top() + track.height(), ScrollBarWidth, ScrollBarWidth);
    RaisedBox(canvas, up, ScrollFace);
    RaisedBox(canvas, down, ScrollFace);
    Arrow(canvas, up, true);
    Arrow(canvas, down, false);
    RaisedBox(canvas, ScrollThumb(), ScrollFace);
}
