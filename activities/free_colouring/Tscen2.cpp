// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/free_colouring/Tscen2.h"

#include "activities/common/TPictureLoader.h"
#include "activities/common/TRegionPainter.h"
#include "activities/common/TScenPicture.h"
#include "activities/free_colouring/TColourPointScan.h"
#include "controls/TKVFrame.h"
#include "controls/TKVLabel.h"
#include "controls/TKVSpeedButton.h"
#include "data/TActionParams.h"
#include "data/TColorTable.h"
#include "data/TKVResourceHelper.h"
#include "data/TQuiloFiles.h"
#include "data/TSessionParams.h"
#include "data/TUserPictures.h"
#include "desktop/TKVCursors.h"
#include "platform/Exception.h"
#include "platform/TBitmap.h"
#include "platform/TDialogs.h"
#include "platform/TMouse.h"
#include "platform/TPicturePrinter.h"
#include "platform/TStream.h"
#include "settings/TProgramDictionaries.h"
#include "shell/TSession.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteBitmap.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteCreator.h"
#include "sprites/TKVSpriteSurface.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QPrinter>
#include <algorithm>

namespace {

// The editor's pots: two rows of six from x = 116; activity 2's: rows of five from x = 153.
constexpr TPotLayout EditorPots { 6, 70, 46, 330, 410 };
// The row start named above is the sum of the second and third values: 70 + 83 = 153 here, 70 + 46
// = 116 for the editor.
constexpr TPotLayout FreePots { 5, 70, 83, 330, 410 };
// The two paint regions of the pot image that the hatch fills on the grey pot.
constexpr QPoint PotPaintRegions[] = { QPoint(26, 7), QPoint(26, 19) };

}

// Static, because the constructor calls it while the base and m_editor are still being
// initialised. A session without ActionParams, or with a scenario number other than 9, gives
// activity 2.
int Tscen2::ModeNumber(const TSession& session)
{
    return session.ActionParams && session.ActionParams->Scenario == EditorNumber ? EditorNumber : ScenarioNumber;
}

Tscen2::Tscen2(TSession& session, TComponent* owner)
    : TColouringForm(session, ModeNumber(session),
        { QStringLiteral("P1Scen2.krf"), QStringLiteral("scen20ResourceHelper"), QStringLiteral("scen2de.bmp"), false },
        owner)
    , m_editor(ModeNumber(session) == EditorNumber)
    , m_hatch(MakeHatchPattern())
{
    // The first exercise uses the answer button, the pots and the panel made here. CreatePots in
    // turn paints with m_hatch, which the initialiser list has filled by now.
    CreateComponents();
    beertje->SetSpriteVisible(false);
    Zoom().Show(Session().SessionParams && Session().SessionParams->opt_zoom);
    // The connection below lasts as long as this context object: once it is destroyed, Qt no
    // longer calls the lambda, which uses this and m_panel.
    m_idleContext = std::make_unique<QObject>();
    if (auto* dispatcher = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread()))
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, m_idleContext.get(),
            [this] { m_panel->ShowButtons(); });
    StartFirstExercise();
    m_panel->ShowButtons();
}

// The context goes first, so aboutToBlock cannot reach the panel while the rest of the form is
// being taken down.
Tscen2::~Tscen2() { m_idleContext.reset(); }

std::unique_ptr<TKVSpriteBitmap> Tscen2::MakeHatchPattern()
{
    auto hatch = std::make_unique<TKVSpriteBitmap>();
    hatch->SetSize(HatchSize, HatchSize, HatchDark);
    const uint32_t light = TKVSpriteBitmap::ColorToPixel(HatchLight);
    const int half = HatchSize / 2;
    // A pixel is light when exactly one of x and y lies in the first half. With size 8, (5, 1) and
    // (1, 5) become light while (1, 1) and (5, 5) keep the dark fill, giving a checkerboard of 4 x
    // 4 squares.
    for (int y = 0; y < HatchSize; ++y)
        for (int x = 0; x < HatchSize; ++x)
            if ((x < half) != (y < half))
                hatch->ScanLine(y)[x] = light;
    return hatch;
}

TKVSpeedButton* Tscen2::NewButton(const QString& name, QPoint place, const QString& glyph)
{
    auto* button = new TKVSpeedButton(this);
    button->SetName(name);
    button->SetResourceHelper(ActivityResourceHelper);
    button->SetBounds(place.x(), place.y(), 65, 49);
    if (!glyph.isEmpty())
        button->SetResourceName(glyph);
    button->SetCursor(crHand);
    return button;
}

void Tscen2::CreateComponents()
{
    KVFrame1 = NewFrame(QStringLiteral("KVFrame1"), QRect(167, 10, 306, 286));
    werksprite1 = NewPaintedPicture(QStringLiteral("werksprite1"), *KVFrame1, 6);
    CreatePots();
    // Only the picture and its frame are magnified; elsewhere the view rests.
    CreateZoom(m_editor ? QPoint(31, 120) : QPoint(524, 352), [frame = KVFrame1->BoundsRect()](QPoint pointer) {
        // The frame's rectangle is copied when the zoom is made, so moving KVFrame1 later would
        // not move this area. Both edges count: x from 167 to 473 and y from 10 to 296.
        return pointer.x() >= frame.left() && pointer.x() <= frame.left() + frame.width() && pointer.y() >= frame.top()
            && pointer.y() <= frame.top() + frame.height();
    });

    antwoordknop = NewButton(QStringLiteral("antwoordknop"), QPoint(562, 427), QStringLiteral("confirm.bmp"));
    // NewButton makes its buttons 49 high; this one is cut to 40.
    antwoordknop->SetBounds(562, 427, 65, 40);
    antwoordknop->OnClick = [this](TGraphicControl*) { AntwoordKnopClick(); };
    antwoordknop->SetVisible(!m_editor);
    m_panel = std::make_unique<TColouringEditorPanel>(*this, m_editor);
    aantalkleurpunten_label = NewCountLabel(QStringLiteral("aantalkleurpunten_label"), QPoint(11, 300));
    aantal_gekleurd_label = NewCountLabel(QStringLiteral("aantal_gekleurd_label"), QPoint(900, 300));
}

void Tscen2::CreatePots()
{
    // The editor offers every number from 1 to MaxPots and sets them before the base makes the
    // pots. Activity 2 keeps the colours Pots() already has.
    if (m_editor) {
        std::vector<int> all(static_cast<size_t>(TPaintPots::MaxPots));
        std::iota(all.begin(), all.end(), 1);
        Pots().SetColours(all);
    }
    TColouringForm::CreatePots(m_editor ? EditorPots : FreePots);
    TKVSprite* grey = Pot(GreyNumber);
    TKVSprite* white = Pot(WhiteNumber);
    // With either pot absent there is nothing to swap, and the hatching below is skipped as well.
    if (!grey || !white)
        return;
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    // White stands left of grey, and the grey pot shows the hatch it paints.
    const int greyX = grey->X();
    // Only the x places are exchanged and each pot keeps its own y, so this relies on the two
    // standing in the same row. greyX was saved because this move overwrites it.
    grey->MoveTo(white->X(), grey->Y());
    white->MoveTo(greyX, white->Y());
    for (const QPoint& at : PotPaintRegions)
        TScenPicture::FillRegion(*grey, TScenPicture::RegionAt(*grey, at.x(), at.y()), *m_hatch);
}

TKVSprite* Tscen2::Picture() const { return werksprite1->Sprite(); }

QPoint Tscen2::PicturePoint(int x, int y) const { return TScenPicture::FormPoint(*Picture(), x, y, false); }

bool Tscen2::GenerateExercise()
{
    PrepareExercise();
    // ExerciseSucceeded hides the button, so each new exercise has to bring it back for the child.
    // In the editor it stays hidden.
    antwoordknop->SetVisible(!m_editor);
    if (!ChooseLoadablePicture([this](const QString& name) { return LoadPicture(name); }))
        return false;
    ColoredCount = 0;
    // The editor's picture begins fully coloured, so all its points count as done, while the child
    // starts from 0. UpdateLabels passes ColoredCount on and therefore has to come after this.
    if (m_editor) {
        ApplyOwnColours();
        ColoredCount = ColorPointCount;
    }
    Pots().ShowSelection();
    UpdateLabels();
    return true;
}

bool Tscen2::LoadPicture(const QString& name) { return LoadPictures(name, { Picture() }); }

void Tscen2::ApplyOwnColours()
{
    TKVSprite& picture = *Picture();
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    // The clamp keeps the index between 0 and MaxPoints - 1, whatever count the picture brought.
    for (int i = 0; i < std::clamp(ColorPointCount, 0, TQuiloFile::MaxPoints); ++i) {
        const TQuiloPoint& point = ColorPoints[size_t(i)];
        const TFloodRegion region = TScenPicture::RegionAt(picture, point.X, point.Y);
        // Grey is not looked up in the table but drawn as the hatch. Code 3 takes TableColor(3),
        // while 0 or 12 gives white.
        if (point.Color == GreyNumber)
            TScenPicture::FillRegion(picture, region, *m_hatch);
        else
            TScenPicture::FillRegion(
                picture, region, point.Color >= 1 && point.Color <= 10 ? TableColor(point.Color) : White);
    }
}

void Tscen2::UpdateLabels()
{
    ResetCounts(ColoredCount);
    m_panel->ShowPictureName();
}

void Tscen2::ExerciseSucceeded()
{
    // The time badge and the wait-mouse cover the button's corner; a disabled
    // button would still draw its empty frame through them.
    antwoordknop->SetVisible(false);
}

// Matches the colour value 0x808080, not pot number 11. The form keeps ownership of the hatch;
// null means the colour has no pattern.
const TKVSpriteBitmap* Tscen2::PaintPattern(TColor color) const { return color == Grey ? m_hatch.get() : nullptr; }

void Tscen2::ReloadInOwnColours(const QString& name)
{
    // A failed load leaves ColoredCount alone. This method does not call UpdateLabels, so a caller
    // that wants the labels to follow has to do it.
    if (!LoadPicture(name))
        return;
    ApplyOwnColours();
    ColoredCount = ColorPointCount;
}
