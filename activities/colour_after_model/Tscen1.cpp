#include "activities/colour_after_model/Tscen1.h"

#include "activities/common/TPictureLoader.h"
#include "activities/common/TRegionPainter.h"
#include "activities/common/TScenPicture.h"
#include "controls/TKVFrame.h"
#include "controls/TKVLabel.h"
#include "controls/TKVSpeedButton.h"
#include "data/TActionParams.h"
#include "data/TKVResourceHelper.h"
#include "data/TQuiloFiles.h"
#include "data/TSessionParams.h"
#include "desktop/TKVCursors.h"
#include "platform/TMouse.h"
#include "shell/TSession.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteBitmap.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteCreator.h"
#include "sprites/TKVSpriteSurface.h"

#include <algorithm>

Tscen1::Tscen1(TSession& session, TComponent* owner)
    : Tscen1(session, ScenarioNumber, QStringLiteral("P1Scen1.krf"), QStringLiteral("scen1de.bmp"), owner)
{
    StartFirstExercise();
}

Tscen1::Tscen1(TSession& session, int scenario, const QString& archive, const QString& background, TComponent* owner)
    : TScenFormQuilo(session, scenario, owner)
{
    CreateComponents(archive, background);
    beertje->SetSpriteVisible(false);
    m_pots = std::make_unique<TPaintPots>(*this, *masterverfpot->Sprite(), *borstel->Sprite());
    m_pots->Create();
    KVGameStateSequencer->Items().Add(QStringLiteral("BlinkWrongRegion"), BlinkState, BlinkMilliseconds,
        [this](TKVGameStateSequencer*, const QString&) { BlinkEnded(); });
}

void Tscen1::CreateComponents(const QString& archive, const QString& background)
{
    Scen10ResourceHelper = new TKVResourceHelper(this);
    Scen10ResourceHelper->SetName(QStringLiteral("Scen10ResourceHelper"));
    Scen10ResourceHelper->SetProjectId(KVProjectId1);
    Scen10ResourceHelper->SetShowErrors(false);
    Scen10ResourceHelper->SetFileName(archive);

    BackgroundSprite->SetResourceHelper(Scen10ResourceHelper);
    BackgroundSprite->SetResourceName(background);
    BackgroundSprite->SetBounds(-8, 0, 0, 0);

    KVFrame1 = new TKVFrame(this);
    KVFrame1->SetName(QStringLiteral("KVFrame1"));
    KVFrame1->SetBounds(10, 10, 306, 286);
    KVFrame2 = new TKVFrame(this);
    KVFrame2->SetName(QStringLiteral("KVFrame2"));
    KVFrame2->SetBounds(324, 9, 306, 286);

    werksprite1 = new TKVSpriteCreator(this);
    werksprite1->SetName(QStringLiteral("werksprite1"));
    werksprite1->SetBounds(KVFrame1->Left() + 3, KVFrame1->Top() + 3, 0, 0);
    werksprite1->SetLevel(6);
    werksprite1->SetSpriteEnabled(false);
    werksprite1->Sprite()->SetAutoTransparent(false);

    werksprite2 = new TKVSpriteCreator(this);
    werksprite2->SetName(QStringLiteral("werksprite2"));
    werksprite2->SetBounds(KVFrame2->Left() + 3, KVFrame2->Top() + 3, 0, 0);
    werksprite2->SetLevel(7);
    TKVSprite* work = werksprite2->Sprite();
    work->SetAutoTransparent(false);
    work->SetCursor(crBorstel);
    // Painting is a click, never a drag: the picture stays where it is.
    work->SetChildDrag(false);
    work->SetAutoMouse(false);
    work->Events.OnMouseDown = [this](TKVSprite* sender, TMouseButton button, TShiftState shift, int x, int y) {
        werksprite2MouseDown(sender, button, shift, x, y);
    };

    masterverfpot = new TKVSpriteCreator(this);
    masterverfpot->SetName(QStringLiteral("masterverfpot"));
    masterverfpot->SetResourceHelper(Scen10ResourceHelper);
    masterverfpot->SetResourceName(QStringLiteral("verfpot.bmp"));
    masterverfpot->SetBounds(900, 304, 0, 0);
    masterverfpot->SetLevel(8);
    masterverfpot->Sprite()->SetCursor(crHand);
    masterverfpot->Sprite()->Events.OnClick = [this](TKVSprite* sender) { masterverfpotClick(sender); };

    aantalkleurpunten_label = new TKVLabel(this);
    aantalkleurpunten_label->SetName(QStringLiteral("aantalkleurpunten_label"));
    aantalkleurpunten_label->SetBounds(11, 300, 65, 25);
    aantalkleurpunten_label->SetVisible(false);
    aantal_gekleurd_label = new TKVLabel(this);
    aantal_gekleurd_label->SetName(QStringLiteral("aantal_gekleurd_label"));
    aantal_gekleurd_label->SetBounds(563, 300, 65, 25);
    aantal_gekleurd_label->SetVisible(false);

    m_zoom = std::make_unique<TZoomView>(*this, 523, 351, 9);
    // Everything above the pictures' lower edge is magnified.
    m_zoom->SetMagnifyWhere(
        [bottom = KVFrame2->Top() + KVFrame2->Height()](QPoint pointer) { return pointer.y() < bottom; });
    zoom_frame = m_zoom->Frame();
    zoom_sprite = m_zoom->View();

    CreateConfirmButton(Scen10ResourceHelper);

    borstel->SetBounds(borstel->Left(), 337, 0, 0);
    borstel->SetLevel(11);
}

TKVSprite* Tscen1::Model() const { return werksprite1->Sprite(); }
TKVSprite* Tscen1::WorkPicture() const { return werksprite2->Sprite(); }

QPoint Tscen1::ModelPicturePoint(int x, int y) const { return TScenPicture::FormPoint(*Model(), x, y, false); }

QPoint Tscen1::WorkPicturePoint(int x, int y) const
{
    return TScenPicture::FormPoint(*WorkPicture(), x, y, MirrorOn());
}

void Tscen1::SetInputEnabled(bool enabled)
{
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    WorkPicture()->SetEnabled(enabled);
    antwoordknop->SetEnabled(enabled);
    m_pots->SetEnabled(enabled);
}

// Exercise generation

bool Tscen1::GenerateExercise()
{
    m_zoom->Show(Session().SessionParams && Session().SessionParams->opt_zoom);
    antwoordknop->SetVisible(true);
    beertje->SetSpriteVisible(false);
    oogjes->SetSpriteVisible(false);
    if (!ChooseLoadablePicture([this](const QString& name) { return LoadPicture(name); }))
        return false;

    aantalkleurpunten_label->SetCaption(QString::number(ColorPointCount));
    ColoredCount = 0;
    UpdateColoredLabel();
    m_pots->ShowSelection();
    return true;
}

bool Tscen1::LoadPicture(const QString& name)
{
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    if (!TPictureLoader::Load(Session().QuiloFiles(), name, { Model(), WorkPicture() }, ColorPointCount, ColorPoints))
        return false;
    if (MirrorOn())
        WorkPicture()->Mirror(true);
    if (ColorPointCount > 0)
        ColourFromPoints(Model());
    return true;
}

void Tscen1::ExerciseSucceeded()
{
    m_zoom->Hide();
    // The time badge and the wait-mouse cover the button's corner; a disabled
    // button would still draw its empty frame through them.
    antwoordknop->SetVisible(false);
}

void Tscen1::UpdateColoredLabel() { aantal_gekleurd_label->SetCaption(QString::number(ColoredCount)); }

// Input

void Tscen1::masterverfpotClick(TKVSprite* sender) { m_pots->PotClick(sender); }

void Tscen1::werksprite2MouseDown(TKVSprite* sender, TMouseButton, TShiftState, int x, int y)
{
    m_zoom->Pause();
    const QPoint origin = TScenPicture::ImageOrigin(*sender);
    PaintRegion(x - origin.x(), y - origin.y());
    m_zoom->Resume();
}

void Tscen1::PaintRegion(int x, int y)
{
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    const TRegionPainter::TResult result = TRegionPainter::Paint(*WorkPicture(), x, y, PotColor(CurrentPot));
    if (result == TRegionPainter::prColoured || result == TRegionPainter::prRecoloured)
        PlayActionSound(QStringLiteral("keyclik.wav"));
    // A picture may come with regions already coloured, so un-colouring can
    // outnumber colouring; the count never goes below nothing.
    ColoredCount = std::max(0, ColoredCount + TRegionPainter::CountChange(result));
    UpdateColoredLabel();
}

void Tscen1::JudgeExercise()
{
    m_nextPoint = 0;
    m_correct = 0;
    m_blinkCount = 0;
    JudgeOnwards();
}

void Tscen1::JudgeOnwards()
{
    TKVSprite* model = Model();
    TKVSprite* work = WorkPicture();
    const TKVSpriteBitmap* workImage = TScenPicture::Image(*work);
    const int width = workImage ? workImage->Width() : PictureWidth;
    const bool mirror = MirrorOn();
    const int count = std::clamp(ColorPointCount, 0, TQuiloFile::MaxPoints);
    while (m_nextPoint < count) {
        const TQuiloPoint point = ColorPoints[size_t(m_nextPoint++)];
        const int workX = mirror ? width - 1 - point.X : point.X;
        const TColor wanted = TScenPicture::PixelAt(*model, point.X, point.Y);
        const TColor given = TScenPicture::PixelAt(*work, workX, point.Y);
        if (wanted == given) {
            ++m_correct;
            continue;
        }
        ++m_blinkCount;
        m_blinking = TScenPicture::RegionAt(*work, workX, point.Y);
        m_blinkingColor = given;
        {
            TKVUpdateScope update(*TheSpriteControl->Surface(1));
            TScenPicture::FillRegion(*work, m_blinking, BlinkColor);
        }
        PlayActionSound(QStringLiteral("keyclik.wav"));
        // The cycle takes the judging up again once the region has blinked.
        KVGameStateSequencer->JumpToGameState(BlinkState);
        return;
    }
    ShowJudgement(m_correct == count);
}

void Tscen1::BlinkEnded()
{
    {
        TKVUpdateScope update(*TheSpriteControl->Surface(1));
        TScenPicture::FillRegion(*WorkPicture(), m_blinking, m_blinkingColor);
    }
    JudgeOnwards();
}

void Tscen1::InputKeyDown(int& key)
{
    QPoint pointer = TMouse::GetCursorPos(*this);
    const QPoint origin = TScenPicture::ImageOrigin(*WorkPicture());
    switch (key) {
    case VK_RETURN:
        if (antwoordknop->Enabled())
            PressButton(antwoordknop, ButtonPressMilliseconds);
        key = 0;
        break;
    case VK_SPACE:
        if (TScenPicture::ContainsWithEdges(*WorkPicture(), pointer))
            PaintRegion(pointer.x() - origin.x(), pointer.y() - origin.y());
        break;
    default:
        StepPointer(key, pointer);
        break;
    }
    TMouse::SetCursorPos(*this, pointer);
}
