// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TChildPicker.h"

#include "controls/TKVFocusFrame.h"
#include "controls/TKVLabel.h"
#include "controls/TKVSpeedButton.h"
#include "controls/TKeyNavigation.h"
#include "desktop/TKVCursors.h"
#include "records/TRecordStore.h"
#include "settings/TProgramDictionaries.h"
#include "shell/HostMessages.h"
#include "shell/TChildSymbols.h"
#include "shell/TSession.h"

#include <algorithm>

namespace {

constexpr TColor PickerColor = RGBColor(0x9C, 0xD7, 0xFF);
constexpr TColor ButtonFace = clWhite;
// The title and foot strips leave 480 - 52 - 44 = 384 pixels of height for the buttons.
constexpr int TitleHeight = 52;
constexpr int FootHeight = 44;
constexpr int Gap = 8;

struct TLayout {
    int Columns;
    QSize Button;
    int FontSize;
    bool SmallSymbols;
};

// Both layouts must fit a full page into 640 by 384. Twelve large buttons take 4 * 142 + 3 * 8 =
// 592 by 3 * 116 + 2 * 8 = 364; thirty small ones take 6 * 96 + 5 * 8 = 616 by 5 * 68 + 4 * 8 =
// 372. Check these sums when changing a size, the gap or PageChildren.
TLayout LayoutFor(int count)
{
    if (count <= TChildPicker::LargeLayoutChildren)
        return { 4, QSize(142, 116), 14, false };
    return { 6, QSize(96, 68), 9, true };
}

TFont PickerFont(int size)
{
    TFont font;
    font.Name = QStringLiteral("DejaVu Sans");
    font.Size = size;
    font.Style = fsBold;
    font.Color = clBlack;
    return font;
}

} // namespace

// The order matters: the controls must exist before they are laid out and captioned, and ShowPage
// comes last because it needs the rectangles to place the focus ring. The symbols are used only
// during construction and are not kept.
TChildPicker::TChildPicker(TForm* over, std::vector<TChild> children, const TChildSymbols& symbols)
    : TForm(over)
    , m_children(std::move(children))
{
    SetName(QStringLiteral("ChildPicker"));
    SetBorderStyle(TBorderStyle::bsNone);
    SetClientSize(LogicalWidth, LogicalHeight);
    SetColor(PickerColor);
    if (over) {
        SetParent(over);
        SetAlign(TAlign::alClient);
    }
    CreateControls(symbols);
    LayOutButtons();
    Translate();
    m_languageListener = TProgramDictionaries::Instance().AddLanguageListener([this] { Translate(); });
    if (TKVCursors* cursors = TKVCursors::Instance())
        SetCursor(cursors->CurrentCursor());
    Show();
    BringToFront();
    SetFocus();
    ShowPage(0);
}

TChildPicker* TChildPicker::ShowOrStart(TSession& session, TForm* menu, bool ask, const std::function<void()>& start)
{
    // Cleared before anything else, so that a child chosen for an earlier session does not carry
    // over when the picker is skipped or left with Back.
    session.Child = {};
    std::vector<TChild> children;
    if (ask && session.RecordStore)
        children = session.RecordStore->Children();
    if (children.empty()) {
        start();
        return nullptr;
    }
    const TChildSymbols symbols;
    auto* picker = new TChildPicker(menu, std::move(children), symbols);
    // Holds the session by reference, so it must outlive the picker; start is copied. The child is
    // stored before start runs, so that start finds it in the session.
    picker->OnChosen = [&session, start](const TChild& child) {
        session.Child = child;
        start();
    };
    picker->OnBack = [menu] {
        if (menu)
            menu->SetFocus();
    };
    return picker;
}

// The listener captures this picker, so it must not stay registered after the picker is gone.
TChildPicker::~TChildPicker() { TProgramDictionaries::Instance().RemoveLanguageListener(m_languageListener); }

void TChildPicker::CreateControls(const TChildSymbols& symbols)
{
    m_title = new TKVLabel(this);
    m_title->SetName(QStringLiteral("TitleLabel"));
    m_title->SetBounds(0, 8, LogicalWidth, TitleHeight - 12);
    m_title->SetAlignment(TAlignment::taCenter);
    m_title->SetFont(PickerFont(22));
    m_title->SetColorFrame(PickerColor);
    m_title->SetBorder(false);

    // Takes the full number of children where LayOutButtons takes at most one page; both reach the
    // same layout, since a full page of 30 is already past the limit of 12.
    const TLayout layout = LayoutFor(int(m_children.size()));
    for (size_t i = 0; i < m_children.size(); ++i) {
        auto* button = new TKVSpeedButton(this);
        button->SetName(QStringLiteral("ChildButton%1").arg(i + 1));
        button->SetLayout(TButtonLayout::blGlyphTop);
        button->SetSpacing(layout.SmallSymbols ? 0 : 2);
        button->SetColorFace(ButtonFace);
        button->SetColorFaceDown(RGBColor(0xFF, 0xF4, 0xB0));
        button->SetFont(PickerFont(layout.FontSize));
        button->SetCaption(m_children[i].Name);
        button->SetGlyph(symbols.Picture(m_children[i].Symbol, layout.SmallSymbols));
        button->SetCursor(crHand);
        // The index counts through the whole list, not the page, and m_buttons keeps the same
        // order as m_children.
        button->OnClick = [this, i](TGraphicControl*) { Choose(int(i)); };
        m_buttons.push_back(button);
    }

    m_backButton = new TKVSpeedButton(this);
    m_backButton->SetName(QStringLiteral("BackButton"));
    m_backButton->SetBounds(Gap, LogicalHeight - FootHeight + 4, 150, FootHeight - 12);
    m_backButton->SetColorFace(RGBColor(0xFF, 0xF4, 0xB0));
    m_backButton->SetFont(PickerFont(13));
    m_backButton->SetCursor(crHand);
    m_backButton->OnClick = [this](TGraphicControl*) { Back(); };

    // Arrows a child who cannot read follows to the rest of a large class.
    auto pageButton = [this](const char* name, const QString& arrow, int left, int step) {
        auto* button = new TKVSpeedButton(this);
        button->SetName(QString::fromLatin1(name));
        button->SetBounds(left, LogicalHeight - FootHeight + 4, 70, FootHeight - 12);
        button->SetColorFace(RGBColor(0xFF, 0xF4, 0xB0));
        button->SetFont(PickerFont(16));
        button->SetCaption(arrow);
        button->SetCursor(crHand);
        // The step may lead past either end; ShowPage clamps it.
        button->OnClick = [this, step](TGraphicControl*) { ShowPage(m_page + step); };
        return button;
    };
    m_previousPage = pageButton("PreviousPageButton", QStringLiteral("\u25C0"), LogicalWidth - 2 * (70 + Gap), -1);
    m_nextPage = pageButton("NextPageButton", QStringLiteral("\u25B6"), LogicalWidth - 70 - Gap, 1);

    // Last, so that the ring lies over the buttons.
    m_focusFrame = new TKVFocusFrame(this);
    m_focusFrame->SetName(QStringLiteral("FocusFrame"));
}

void TChildPicker::LayOutButtons()
{
    const int total = int(m_buttons.size());
    if (total == 0)
        return;
    // One size for every page, so that a child's button looks the same on each.
    const TLayout layout = LayoutFor(std::min(total, PageChildren));
    // Every page is laid out over the same area, so buttons of different pages overlap; ShowPage
    // keeps only one page's buttons visible.
    for (int first = 0; first < total; first += PageChildren) {
        const int count = std::min(PageChildren, total - first);
        // Fewer children than columns make a narrower block, so that three children are centred as
        // a row of three.
        const int columns = std::min(count, layout.Columns);
        // Rounds up: 14 children in 6 columns give (14 + 5) / 6 = 3 rows.
        const int rows = (count + columns - 1) / columns;
        const int width = columns * layout.Button.width() + (columns - 1) * Gap;
        const int height = rows * layout.Button.height() + (rows - 1) * Gap;
        const int areaHeight = LogicalHeight - TitleHeight - FootHeight;
        const int left = (LogicalWidth - width) / 2;
        // Never starts above the title strip, even if the rows were taller than the area.
        const int top = TitleHeight + std::max(0, (areaHeight - height) / 2);
        for (int i = 0; i < count; ++i) {
            const int row = i / columns;
            // A short last row is centred under the full ones.
            const int inRow = row == rows - 1 ? count - row * columns : columns;
            // With 14 children the last row holds 2, so it moves right by 4 * (96 + 8) / 2 = 208,
            // from 12 to 220.
            const int rowLeft = left + (columns - inRow) * (layout.Button.width() + Gap) / 2;
            const QRect rect(QPoint(rowLeft + (i % columns) * (layout.Button.width() + Gap),
                                 top + row * (layout.Button.height() + Gap)),
                layout.Button);
            m_buttons[size_t(first) + size_t(i)]->SetBounds(rect.x(), rect.y(), rect.width(), rect.height());
            // Appended in the order of m_buttons, so one index serves both lists. A second run
            // would have to clear this list first.
            m_buttonRects.push_back(rect);
        }
    }
}

// 30 children make one page and 31 make two. At least 1, so that the clamp in ShowPage has a valid
// range without children.
int TChildPicker::PageCount() const { return std::max(1, (int(m_buttons.size()) + PageChildren - 1) / PageChildren); }

std::vector<QRect> TChildPicker::PageRects() const
{
    // Both ends are limited to the list, as the last page may be short: with 45 children, page 1
    // covers indexes 30 to 44.
    const auto first = m_buttonRects.begin() + std::min<qsizetype>(PageStart(), qsizetype(m_buttonRects.size()));
    const auto last
        = m_buttonRects.begin() + std::min<qsizetype>(PageStart() + PageChildren, qsizetype(m_buttonRects.size()));
    return { first, last };
}

void TChildPicker::ShowPage(int page)
{
    // Turning past the first or last page stays there, but the focus still returns to that page's
    // first child.
    m_page = std::clamp(page, 0, PageCount() - 1);
    for (int i = 0; i < int(m_buttons.size()); ++i)
        m_buttons[size_t(i)]->SetVisible(i / PageChildren == m_page);
    const bool paged = PageCount() > 1;
    m_previousPage->SetVisible(paged);
    m_nextPage->SetVisible(paged);
    m_previousPage->SetEnabled(m_page > 0);
    m_nextPage->SetEnabled(m_page < PageCount() - 1);
    MoveFocus(m_buttons.empty() ? -1 : PageStart());
}

void TChildPicker::Translate()
{
    m_title->SetCaption(TranslateText(QStringLiteral("Who is playing?")));
    m_backButton->SetCaption(TranslateText(QStringLiteral("Back")));
}

// The index counts through all pages; one outside the list, such as -1, hides the ring.
void TChildPicker::MoveFocus(int index)
{
    m_focus = index;
    if (index < 0 || index >= int(m_buttonRects.size())) {
        m_focusFrame->SetVisible(false);
        return;
    }
    m_focusFrame->ShowAround(m_buttonRects[size_t(index)]);
    m_focusFrame->SetVisible(true);
}

void TChildPicker::KeyDown(int& key, TShiftState shift)
{
    const std::optional<TKeyDirection> direction = TKeyNavigation::DirectionOfVirtualKey(key);
    const int start = PageStart();
    if (direction) {
        // TKeyNavigation works on the rectangles of this page alone, so the focus is made relative
        // to the page and the result shifted back: on page 1, child 32 goes in as 2.
        MoveFocus(start + TKeyNavigation::Step(PageRects(), m_focus - start, *direction));
    } else if (key == VK_TAB) {
        MoveFocus(start + TKeyNavigation::Next(PageRects(), m_focus - start, shift & ssShift));
    } else if (key == VK_NEXT || key == VK_PRIOR) {
        ShowPage(m_page + (key == VK_NEXT ? 1 : -1));
    } else if (key == VK_SPACE || key == VK_RETURN) {
        Choose(m_focus);
    } else if (key == VK_ESCAPE) {
        Back();
    } else {
        TForm::KeyDown(key, shift);
        return;
    }
    // Reached only by the keys handled above, which are cleared here; other keys went to TForm and
    // returned.
    key = 0;
}

void TChildPicker::Choose(int index)
{
    // m_done is shared with Back(), so only the first choice or return counts and a second click
    // cannot start the session twice. The range check also covers a focus of -1.
    if (m_done || index < 0 || index >= int(m_children.size()))
        return;
    m_done = true;
    // Copied, so that what the callback receives does not depend on the picker's own list after
    // Release().
    const TChild child = m_children[size_t(index)];
    Hide();
    // The callback is still read from this object afterwards, so the code relies on Release() not
    // destroying the picker at once.
    Release();
    if (OnChosen)
        OnChosen(child);
}

void TChildPicker::Back()
{
    if (m_done)
        return;
    // Set before the callback, so that nothing it sets off can choose a child or go back again.
    m_done = true;
    Hide();
    Release();
    if (OnBack)
        OnBack();
}
