// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/common/TColouringForm.h"

#include "activities/common/TPictureLoader.h"
#include "activities/common/TRegionPainter.h"
#include "activities/common/TScenPicture.h"
#include "controls/TKVFrame.h"
#include "controls/TKVLabel.h"
#include "controls/TKVSpeedButton.h"
#include "controls/TKeyNavigation.h"
#include "data/TKVResourceHelper.h"
#include "data/TSessionParams.h"
#include "desktop/TKVCursors.h"
#include "platform/TMessages.h"
#include "shell/TSession.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteCreator.h"
#include "sprites/TKVSpriteSurface.h"

#include <algorithm>

namespace {

// A picture sits inside its frame's bevel.
constexpr int FrameInset = 3;

}

// Joins pictures, paint pots, magnifier and keyboard focus into one way of colouring. A mouse
// press and a key both end in ClickPicture, which turns the form point into an image point and
// calls the virtual PictureClicked; by default that paints the region with the current pot and
// updates the count. The region list is built on demand and dropped when a picture loads. A
// derived activity must create its pots, zoom and count labels before its first exercise, since
// the shared steps use them unchecked.
TColouringForm::TColouringForm(TSession& session, int scenario, const TLayout& layout, TComponent* owner)
    : TScenFormQuilo(session, scenario, owner)
    , m_layout(layout)
    , m_pots(std::make_unique<TPaintPots>(*this))
    , m_keys(std::make_unique<TKeyGroups>(*this))
{
    ActivityResourceHelper = OpenActivityArchive(layout.ResourceHelperName, layout.ArchiveName, layout.BackgroundName);
    AddKeyGroups();
}

TColouringForm::~TColouringForm() = default;

TKVFrame* TColouringForm::NewFrame(const QString& name, const QRect& bounds)
{
    auto* frame = new TKVFrame(this);
    frame->SetName(name);
    frame->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    return frame;
}

TKVSpriteCreator* TColouringForm::NewPicture(const QString& name, const TKVFrame& frame, int level)
{
    auto* creator = new TKVSpriteCreator(this);
    creator->SetName(name);
    creator->SetBounds(frame.Left() + FrameInset, frame.Top() + FrameInset, 0, 0);
    creator->SetLevel(level);
    creator->Sprite()->SetAutoTransparent(false);
    return creator;
}

TKVSpriteCreator* TColouringForm::NewPaintedPicture(const QString& name, const TKVFrame& frame, int level)
{
    TKVSpriteCreator* creator = NewPicture(name, frame, level);
    TKVSprite* picture = creator->Sprite();
    picture->SetCursor(crBorstel);
    // A click paints; the picture never moves.
    picture->SetChildDrag(false);
    picture->SetAutoMouse(false);
    // Painting hangs on the press, not on a completed click, so a pointer that slips before the
    // release still paints where it went down.
    picture->Events.OnMouseDown
        = [this](TKVSprite* sender, TMouseButton, TShiftState, int x, int y) { ClickPicture(*sender, QPoint(x, y)); };
    m_paintedPictures.push_back(picture);
    return creator;
}

void TColouringForm::CreatePots(TPotLayout layout)
{
    masterverfpot = new TKVSpriteCreator(this);
    masterverfpot->SetName(QStringLiteral("masterverfpot"));
    masterverfpot->SetResourceHelper(ActivityResourceHelper);
    masterverfpot->SetResourceName(QStringLiteral("verfpot.bmp"));
    masterverfpot->SetBounds(900, 304, 0, 0);
    masterverfpot->SetLevel(8);
    masterverfpot->Sprite()->SetCursor(crHand);
    // Goes through the virtual method, so that an activity overriding it, as Tscen4 does to end
    // the model's display, gets the click first.
    masterverfpot->Sprite()->Events.OnClick = [this](TKVSprite* sender) { masterverfpotClick(sender); };
    m_pots->Create(*masterverfpot->Sprite(), *borstel->Sprite(), layout);
    // Only the top and the level come from the layout; the brush keeps the left it has at this
    // point.
    borstel->SetBounds(borstel->Left(), layout.BrushTop, 0, 0);
    borstel->SetLevel(layout.BrushLevel);
}

// Must run before PrepareExercise, ClickPicture or ExerciseSucceeded, which use m_zoom without a
// check.
void TColouringForm::CreateZoom(QPoint place, std::function<bool(QPoint)> where)
{
    m_zoom = std::make_unique<TZoomView>(*this, place.x(), place.y(), 9);
    m_zoom->SetMagnifyWhere(std::move(where));
    zoom_frame = m_zoom->Frame();
    zoom_sprite = m_zoom->View();
}

TKVLabel* TColouringForm::NewCountLabel(const QString& name, QPoint place)
{
    auto* label = new TKVLabel(this);
    label->SetName(name);
    label->SetBounds(place.x(), place.y(), 65, 25);
    label->SetVisible(false);
    return label;
}

void TColouringForm::PrepareExercise()
{
    m_regionSteps.reset();
    m_keys->Restart();
    // Without session parameters the magnifier stays hidden.
    m_zoom->Show(Session().SessionParams && Session().SessionParams->opt_zoom);
    beertje->SetSpriteVisible(false);
    oogjes->SetSpriteVisible(false);
}

std::function<bool(QPoint)> TColouringForm::Above(const TKVFrame& frame)
{
    // The edge is captured by value when the function is made: a frame at top 9 and 286 high gives
    // 295, so y = 294 magnifies and 295 does not. Moving the frame afterwards does not move this
    // limit.
    return [bottom = frame.Top() + frame.Height()](QPoint pointer) { return pointer.y() < bottom; };
}

bool TColouringForm::LoadPictures(const QString& name, std::initializer_list<TKVSprite*> pictures)
{
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    // The cached regions belong to the picture being replaced, so they are dropped before the
    // load, whether or not it succeeds.
    m_regionSteps.reset();
    return TPictureLoader::Load(Session().QuiloFiles(), name, pictures, ColorPointCount, ColorPoints);
}

void TColouringForm::SetInputEnabled(bool enabled)
{
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    for (TKVSprite* picture : m_paintedPictures)
        picture->SetEnabled(enabled);
    antwoordknop->SetEnabled(enabled);
    m_pots->SetEnabled(enabled);
    // The regions are found as the child's turn begins, so that no key waits for them.
    if (enabled)
        Regions();
    // Comes last, so that the keys become active only when the regions they choose from are known.
    m_keys->SetActive(enabled);
}

void TColouringForm::ExerciseSucceeded()
{
    m_zoom->Hide();
    // The time badge and the wait-mouse cover the button's corner; a disabled
    // button would still draw its empty frame through them.
    antwoordknop->SetVisible(false);
}

void TColouringForm::masterverfpotClick(TKVSprite* sender) { m_pots->PotClick(sender); }

// Takes a point on the form, from the mouse or from the keys. With the image's origin at (327,
// 12), a press at (427, 62) reaches PictureClicked as (100, 50).
void TColouringForm::ClickPicture(TKVSprite& picture, QPoint formPoint)
{
    m_zoom->Pause();
    PictureClicked(picture, formPoint - TScenPicture::ImageOrigin(picture));
    m_zoom->Resume();
}

void TColouringForm::PictureClicked(TKVSprite& picture, QPoint point) { PaintRegion(picture, point); }

const TKVSpriteBitmap* TColouringForm::PaintPattern(TColor) const { return nullptr; }

void TColouringForm::PaintRegion(TKVSprite& picture, QPoint point)
{
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    const TColor color = m_pots->Color(m_pots->Current());
    const TRegionPainter::TResult result
        = TRegionPainter::Paint(picture, point.x(), point.y(), color, PaintPattern(color));
    // The other results, un-colouring among them, make no sound here.
    if (result == TRegionPainter::prColoured || result == TRegionPainter::prRecoloured)
        PlayActionSound(QStringLiteral("keyclik.wav"));
    // A picture may come with regions already coloured, so un-colouring can
    // outnumber colouring; the count never goes below nothing.
    ColoredCount = std::max(0, ColoredCount + TRegionPainter::CountChange(result));
    ShowColoredCount();
}

void TColouringForm::ResetCounts(int coloured)
{
    aantalkleurpunten_label->SetCaption(QString::number(ColorPointCount));
    ColoredCount = coloured;
    ShowColoredCount();
}

void TColouringForm::ShowColoredCount()
{
    // An activity may do without this label, while ResetCounts needs the one for the colour
    // points.
    if (aantal_gekleurd_label)
        aantal_gekleurd_label->SetCaption(QString::number(ColoredCount));
}

// Rebuilds the list only when m_regionSteps is empty, so that member doubles as the sign that the
// cache is valid. Painting does not reset it: the regions stay as they were first found after
// loading.
const std::vector<TChoosableRegion>& TColouringForm::Regions() const
{
    if (!m_regionSteps) {
        m_regions.clear();
        m_regionPoints.clear();
        for (TKVSprite* picture : m_paintedPictures)
            for (const TChoosableRegion& region : TPictureRegions::Find(*picture)) {
                // Both vectors grow together, so one index names a region and its point; the arrow
                // keys and the reading order depend on that.
                m_regions.push_back(region);
                m_regionPoints.emplace_back(TScenPicture::ImageOrigin(*picture) + region.Point, QSize(1, 1));
            }
        m_regionSteps.emplace(m_regionPoints);
    }
    return m_regions;
}

// Goes by visibility alone, so a disabled button that still shows stays in the list; a button that
// does not exist is skipped.
std::vector<TKVSpeedButton*> TColouringForm::ShownButtons() const
{
    std::vector<TKVSpeedButton*> shown;
    for (TKVSpeedButton* button : { antwoordknop, hulpknop })
        if (button && button->Visible())
            shown.push_back(button);
    return shown;
}

// The groups are added in the order of TKeyGroup, which numbers them. This runs in the
// constructor, before pots or pictures exist, so each group hands over functions that look things
// up when asked, not fixed lists.
void TColouringForm::AddKeyGroups()
{
    // Group indices count from 0 and pots from 1: with pot 3 current, the focus starts at index 2.
    m_keys->Add({ [this] {
                     std::vector<QRect> pots;
                     for (const TKVSprite* pot : m_pots->Sprites())
                         pots.push_back(pot->BoundsRect().ToQRect());
                     return pots;
                 },
        [this](int index) { masterverfpotClick(m_pots->Sprites()[size_t(index)]); },
        // A new exercise keeps the chosen pot, and so does the focus.
        [this] { return m_pots->Current() - 1; }, {} });
    m_keys->Add({ [this] {
                     std::vector<QRect> marks;
                     for (const TChoosableRegion& region : Regions())
                         marks.push_back(region.Mark);
                     return marks;
                 },
        [this](int index) {
            // A copy, so that the region remains usable even if the click causes the list to be
            // rebuilt.
            const TChoosableRegion region = Regions()[size_t(index)];
            ClickPicture(*region.Picture, TScenPicture::ImageOrigin(*region.Picture) + region.Point);
        },
        // The first region of the drawing, not the paper round it.
        [this] {
            // Asked for first, because this call also fills m_regionPoints, which the loop reads.
            // With no regions, or only surrounding ones, the result is -1.
            const std::vector<TChoosableRegion>& regions = Regions();
            for (const int i : TKeyNavigation::ReadingOrder(m_regionPoints))
                if (!regions[size_t(i)].Surrounding)
                    return i;
            return -1;
        },
        [this](int current, TKeyDirection direction) {
            // Called for its effect: it makes sure m_regionSteps holds a value before it is used.
            Regions();
            return m_regionSteps->Step(current, direction);
        } });
    m_keys->Add({ [this] {
                     std::vector<QRect> buttons;
                     for (const TKVSpeedButton* button : ShownButtons())
                         buttons.push_back(button->BoundsRect());
                     return buttons;
                 },
        [this](int index) {
            // PressForKey takes the key by reference, so the press is given a Space of its own.
            int key = VK_SPACE;
            PressForKey(ShownButtons()[size_t(index)], key);
        },
        [] { return 0; }, {} });
}

void TColouringForm::InputKeyDown(int& key)
{
    if (key == VK_RETURN && m_layout.EnterConfirms) {
        PressForKey(antwoordknop, key);
        return;
    }
    // Enter arrives here only where it does not confirm, and then acts as Space. A key the groups
    // use is set to 0; any other keeps its value.
    if (m_keys->Key(key == VK_RETURN ? VK_SPACE : key))
        key = 0;
}

void TColouringForm::FormKeyDown(int& key, TShiftState shift)
{
    // Shift+Tab goes back a group; every other key of the child's turn comes
    // without modifiers (InputKeyDown).
    if (key == VK_TAB && (shift & (ssAlt | ssCtrl | ssShift)) == ssShift && GameState() == gstWaitOnInput) {
        // The key is cleared whatever the groups return, so Shift+Tab never reaches the base form
        // during the child's turn.
        m_keys->Key(key, true);
        key = 0;
        return;
    }
    TScenFormQuilo::FormKeyDown(key, shift);
}

// Only lets the keyboard focus know of pointer moves and presses; each message still goes on to
// the base form, which does the real handling.
void TColouringForm::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_MOUSEMOVE:
        m_keys->PointerMoved(QPoint(LParamX(message.LParam), LParamY(message.LParam)));
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        m_keys->PointerPressed();
        break;
    default:
        break;
    }
    TScenFormQuilo::WndProc(message);
}
