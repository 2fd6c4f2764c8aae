#include "activities/colour_after_model/Tscen1.h"

#include "activities/common/TKVGameStateSequencer.h"
#include "activities/common/TScenGlobals.h"
#include "activities/common/TScenPicture.h"
#include "audio/TKVAudioClip.h"
#include "controls/TKVFrame.h"
#include "controls/TKVLabel.h"
#include "controls/TKVSpeedButton.h"
#include "data/TActionParams.h"
#include "data/TKVResourceHelper.h"
#include "data/TQuiloFiles.h"
#include "data/TSessionParams.h"
#include "desktop/TKVCursors.h"
#include "platform/Exception.h"
#include "platform/TApplication.h"
#include "platform/TDialogs.h"
#include "platform/TMouse.h"
#include "platform/TStream.h"
#include "platform/TTick.h"
#include "platform/TTimer.h"
#include "settings/TProgramDictionaries.h"
#include "shell/ShellGlobals.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteBitmap.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteCreator.h"
#include "sprites/TKVSpriteSurface.h"

#include <QEventLoop>
#include <QSet>
#include <QTimer>
#include <QWidget>

namespace {

constexpr TColor ZoomIdleColor = TColor(0x8F8F8F);
constexpr int ZoomWidth = 100;
constexpr int ZoomHeight = 52;
constexpr int ZoomColumns = 25;
constexpr int ZoomRows = 13;
constexpr int ZoomScale = 4;

bool ZoomOn() { return SessionParams && SessionParams->opt_zoom; }
bool MirrorOn() { return SessionParams && SessionParams->opt_mirror; }

// A wait that keeps the window painting and the timers running but holds the
// child's clicks and keys back until it ends, so nothing the child does can
// interrupt a blink halfway.
void WaitWithoutInput(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

Tscen1::Tscen1(TComponent* owner)
    : TScenFormQuilo(owner)
{
    CreateComponents();
    BuildSequencer();
    beertje->SetSpriteVisible(false);

    // The pots, made from the master pot with its rim in the unselected grey.
    masterverfpot->Sprite()->ReplaceColor(PotRim, PotRimUnselected);
    PreviousPot = 1;
    CreatePots();
    CurrentPot = 1;
    HighlightPot(1, true);
    borstel->Sprite()->ReplaceColor(PotPaint, PotColor(1));

    if (GenerateExercise())
        ExerciseDone = false;
    else
        KVGameStateSequencer->JumpToGameState(gstExcerciseDone);
    OnShow = [this](TForm*) { FormShow(); };
}

Tscen1::~Tscen1()
{
    if (DelayTimer)
        DelayTimer->SetEnabled(false);
}

void Tscen1::CreateComponents()
{
    Scen10ResourceHelper = new TKVResourceHelper(this);
    Scen10ResourceHelper->SetName(QStringLiteral("Scen10ResourceHelper"));
    Scen10ResourceHelper->SetProjectId(KVProjectId1);
    Scen10ResourceHelper->SetShowErrors(false);
    Scen10ResourceHelper->SetFileName(QStringLiteral("P1Scen1.krf"));

    BackgroundSprite->SetResourceHelper(Scen10ResourceHelper);
    BackgroundSprite->SetResourceName(QStringLiteral("scen1de.bmp"));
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

    zoom_frame = new TKVFrame(this);
    zoom_frame->SetName(QStringLiteral("zoom_frame"));
    zoom_frame->SetBounds(523, 351, 106, 58);
    zoom_sprite = new TKVSpriteCreator(this);
    zoom_sprite->SetName(QStringLiteral("zoom_sprite"));
    zoom_sprite->SetBounds(zoom_frame->Left() + 3, zoom_frame->Top() + 3, 0, 0);
    zoom_sprite->SetLevel(9);
    zoom_sprite->Sprite()->SetAutoTransparent(false);

    antwoordknop = new TKVSpeedButton(this);
    antwoordknop->SetName(QStringLiteral("antwoordknop"));
    antwoordknop->SetResourceHelper(Scen10ResourceHelper);
    antwoordknop->SetBounds(568, 432, 60, 40);
    antwoordknop->SetResourceName(QStringLiteral("confirm.bmp"));
    antwoordknop->SetCursor(crHand);
    antwoordknop->OnClick = [this](TGraphicControl*) { AntwoordKnopClick(); };

    borstel->SetBounds(borstel->Left(), 337, 0, 0);
    borstel->SetLevel(11);

    DelayTimer->SetInterval(ZoomInterval);
    DelayTimer->SetOnTimer([this](TTimer*) { DelayTimerTimer(); });
}

void Tscen1::BuildSequencer()
{
    KVGameStateSequencer = new TKVGameStateSequencer(this);
    KVGameStateSequencer->SetName(QStringLiteral("KVGameStateSequencer"));
    auto add = [this](const char* name, TGameState state, void (Tscen1::*handler)()) {
        KVGameStateSequencer->Items().Add(QString::fromLatin1(name), state, 0,
            [this, handler](TKVGameStateSequencer*, const QString&) { (this->*handler)(); });
    };
    add("GenerateExercise", gstGenerateExercise, &Tscen1::GenerateExerciseActivated);
    add("ExerciseGenerated", gstExerciseGenerated, &Tscen1::ExerciseGeneratedActivated);
    add("WaitOnInput", gstWaitOnInput, &Tscen1::WaitOnInputActivated);
    add("ExcerciseDone", gstExcerciseDone, &Tscen1::ExcerciseDoneActivated);
    add("IsSuccess", gstIsSuccess, &Tscen1::IsSuccessActivated);
    add("IsWrong", gstIsWrong, &Tscen1::IsWrongActivated);
    add("AnimationShow", gstAnimationShow, &Tscen1::AnimationShowActivated);
    add("AnimationDone", gstAnimationDone, &Tscen1::AnimationDoneActivated);
    add("ShowWaiteMouse", gstShowWaiteMouse, &Tscen1::ShowWaiteMouseActivated);
    add("ShowWaiteMouseDone", gstShowWaiteMouseDone, &Tscen1::ShowWaiteMouseDoneActivated);
    add("IsFailed", gstIsFailed, &Tscen1::IsFailedActivated);
}

void Tscen1::CreatePots()
{
    TKVSprite* master = masterverfpot->Sprite();
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    for (int i = 1; i <= std::min(PotCount, 10); ++i) {
        auto* pot = new TKVSprite(master, 0, 0);
        pot->ReplaceColor(PotPaint, PotColor(i));
        pot->SetVisible(true);
        pot->SetEnabled(true);
        pot->SetChildDrag(false);
        pot->SetAutoMouse(false);
        pot->SetAutoTransparent(true);
        pot->SetOpacity(255);
        pot->Tag = i;
        const int column = (i - 1) % 5 + 1;
        pot->MoveTo(75 * column + 50, i <= 5 ? 320 : 400);
        m_pots.push_back(pot);
    }
}

TKVSprite* Tscen1::Pot(int number) const
{
    if (number < 1 || number > int(m_pots.size()))
        return nullptr;
    return m_pots[size_t(number - 1)];
}

int Tscen1::PotOfColor(TColor color) const
{
    for (int i = 1; i <= int(m_pots.size()); ++i)
        if (PotColor(i) == color)
            return i;
    return 0;
}

TKVSprite* Tscen1::Model() const { return werksprite1->Sprite(); }
TKVSprite* Tscen1::WorkPicture() const { return werksprite2->Sprite(); }

QPoint Tscen1::ModelPicturePoint(int x, int y) const { return TScenPicture::ImageOrigin(*Model()) + QPoint(x, y); }

QPoint Tscen1::WorkPicturePoint(int x, int y) const
{
    const TKVSpriteBitmap* image = TScenPicture::Image(*WorkPicture());
    const int width = image ? image->Width() : PictureWidth;
    return TScenPicture::ImageOrigin(*WorkPicture()) + QPoint(MirrorOn() ? width - 1 - x : x, y);
}

void Tscen1::HighlightPot(int pot, bool selected)
{
    if (TKVSprite* sprite = Pot(pot))
        sprite->ReplaceColor(
            selected ? PotRimUnselected : PotRimSelected, selected ? PotRimSelected : PotRimUnselected);
}

void Tscen1::SetInputEnabled(bool enabled)
{
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    WorkPicture()->SetEnabled(enabled);
    antwoordknop->SetEnabled(enabled);
    for (TKVSprite* pot : m_pots)
        pot->SetEnabled(enabled);
}

// Exercise generation

bool Tscen1::GenerateExercise()
{
    HelpCount = 0;
    ChooseExercisePicture();

    const bool zoom = ZoomOn();
    zoom_sprite->SetBounds(zoom_frame->Left() + 3, zoom_frame->Top() + 3, 0, 0);
    zoom_frame->SetVisible(zoom);
    zoom_sprite->SetSpriteVisible(zoom);
    beertje->SetSpriteVisible(false);
    oogjes->SetSpriteVisible(false);

    // A picture that cannot be read gives way to the next usable one, so the
    // child never sees an empty exercise.
    QString name = ActionParams->CurrPictureName;
    QSet<QString> tried;
    const int attempts = 4 * std::max(QuiloFiles().ItemCount(), 1);
    bool loaded = !name.isEmpty() && LoadPicture(name);
    for (int attempt = 0; !loaded && attempt < attempts; ++attempt) {
        tried.insert(name);
        name = NextPictureName();
        if (name.isEmpty())
            break;
        if (tried.contains(name))
            continue;
        SetExercisePicture(name);
        loaded = LoadPicture(name);
    }
    if (!loaded)
        return false;

    aantalkleurpunten_label->SetCaption(QString::number(ColorPointCount));
    ColoredCount = 0;
    UpdateColoredLabel();
    for (int i = 1; i <= int(m_pots.size()); ++i)
        HighlightPot(i, false);
    HighlightPot(CurrentPot, true);
    DelayTimer->SetEnabled(zoom);
    ExerciseStartTick = GetTickCount64();
    return true;
}

bool Tscen1::LoadPicture(const QString& name)
{
    int count = 0;
    TQuiloFile::TPoints points {};
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    try {
        TStream* stream = QuiloFiles().GetPictureStream(name);
        if (!stream || !TScenPicture::Load(*Model(), *stream))
            return false;
        stream = QuiloFiles().GetPictureStream(name);
        if (!stream || !TScenPicture::Load(*WorkPicture(), *stream))
            return false;
        QuiloFiles().GetPicturePoints(name, count, points);
    } catch (const Exception&) {
        return false;
    }
    if (MirrorOn())
        WorkPicture()->Mirror(true);
    ColorPointCount = count;
    ColorPoints = points;
    if (ColorPointCount > 0)
        ColourFromPoints(Model());
    return true;
}

void Tscen1::UpdateColoredLabel() { aantal_gekleurd_label->SetCaption(QString::number(ColoredCount)); }

// Input

void Tscen1::FormShow()
{
    if (!ExerciseDone)
        KVGameStateSequencer->JumpToGameState(gstExerciseGenerated);
}

void Tscen1::Click()
{
    if (ExerciseDone)
        KVGameStateSequencer->JumpToGameState(gstShowWaiteMouseDone);
    TScenFormQuilo::Click();
}

void Tscen1::masterverfpotClick(TKVSprite* sender)
{
    if (!sender)
        return;
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    for (int i = 1; i <= int(m_pots.size()); ++i)
        HighlightPot(i, false);
    PlayActionSound(QStringLiteral("single.wav"));
    CurrentPot = int(sender->Tag);
    HighlightPot(CurrentPot, true);
    borstel->Sprite()->ReplaceColor(PotColor(PreviousPot), PotColor(CurrentPot));
    PreviousPot = CurrentPot;
}

void Tscen1::werksprite2MouseDown(TKVSprite* sender, TMouseButton, TShiftState, int x, int y)
{
    DelayTimer->SetEnabled(false);
    const QPoint origin = TScenPicture::ImageOrigin(*sender);
    PaintRegion(x - origin.x(), y - origin.y());
    if (ZoomOn())
        DelayTimer->SetEnabled(true);
}

void Tscen1::PaintRegion(int x, int y)
{
    TKVSprite* work = WorkPicture();
    const TColor color = PotColor(CurrentPot);
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    const TColor under = TScenPicture::PixelAt(*work, x, y);
    if (under == clTransparentPixel || under == TScenPicture::BorderColor)
        return;
    if (under == color) {
        --ColoredCount;
        TScenPicture::FillAt(*work, x, y, White);
    } else {
        PlayActionSound(QStringLiteral("keyclik.wav"));
        if (under == White)
            ++ColoredCount;
        TScenPicture::FillAt(*work, x, y, color);
    }
    UpdateColoredLabel();
}

void Tscen1::AntwoordKnopClick()
{
    if (m_judging)
        return;
    m_judging = true;
    SetInputEnabled(false);
    // Judging waits while wrong regions blink; it runs after the button's
    // click has finished, so nothing can take the button away mid-click.
    QTimer::singleShot(0, Widget(), [this, alive = LifeToken()] {
        if (!alive.expired())
            JudgeExercise();
    });
}

void Tscen1::JudgeExercise()
{
    const std::weak_ptr<bool> alive = LifeToken();
    TKVSprite* model = Model();
    TKVSprite* work = WorkPicture();
    const TKVSpriteBitmap* workImage = TScenPicture::Image(*work);
    const int width = workImage ? workImage->Width() : PictureWidth;
    const bool mirror = MirrorOn();
    const int count = std::clamp(ColorPointCount, 0, TQuiloFile::MaxPoints);
    int correct = 0;
    m_blinkCount = 0;
    for (int i = 0; i < count; ++i) {
        const TQuiloPoint point = ColorPoints[size_t(i)];
        const int workX = mirror ? width - 1 - point.X : point.X;
        const TColor wanted = TScenPicture::PixelAt(*model, point.X, point.Y);
        const TColor given = TScenPicture::PixelAt(*work, workX, point.Y);
        if (wanted == given) {
            ++correct;
            continue;
        }
        ++m_blinkCount;
        const TFloodRegion region = TScenPicture::RegionAt(*work, workX, point.Y);
        {
            TKVUpdateScope update(*TheSpriteControl->Surface(1));
            TScenPicture::FillRegion(*work, region, BlinkColor);
        }
        PlayActionSound(QStringLiteral("keyclik.wav"));
        WaitWithoutInput(BlinkMilliseconds);
        if (alive.expired())
            return;
        TKVUpdateScope update(*TheSpriteControl->Surface(1));
        TScenPicture::FillRegion(*work, region, given);
    }
    m_judging = false;
    ExerciseResult = correct == count ? 1 : 2;
    KVGameStateSequencer->JumpToGameState(ExerciseResult == 1 ? gstIsSuccess : gstIsWrong);
}

void Tscen1::DelayTimerTimer()
{
    DelayTimer->SetEnabled(false);
    auto image = std::make_unique<TKVSpriteBitmap>();
    image->SetSize(ZoomWidth, ZoomHeight, ZoomIdleColor);
    const QPoint pointer = TMouse::GetCursorPos(*this);
    if (pointer.y() < KVFrame2->Top() + KVFrame2->Height())
        BuildZoomImage(pointer, *image);
    TScenPicture::SetImage(*zoom_sprite->Sprite(), std::move(image));
    DelayTimer->SetEnabled(true);
}

void Tscen1::BuildZoomImage(QPoint pointer, TKVSpriteBitmap& image)
{
    const QImage& screen = Surface();
    const uint32_t idle = TKVSpriteBitmap::ColorToPixel(ZoomIdleColor);
    for (int j = 0; j < ZoomRows; ++j) {
        for (int i = 0; i < ZoomColumns; ++i) {
            const QPoint source(pointer.x() + i - ZoomColumns / 2, pointer.y() + j - ZoomRows / 2);
            const uint32_t pixel = screen.rect().contains(source) ? (screen.pixel(source) & 0x00FFFFFFu) : idle;
            for (int row = 0; row < ZoomScale; ++row) {
                uint32_t* line = image.ScanLine(j * ZoomScale + row) + i * ZoomScale;
                std::fill(line, line + ZoomScale, pixel);
            }
        }
    }
    const uint32_t black = TKVSpriteBitmap::ColorToPixel(clBlack);
    for (int y = 0; y < ZoomHeight; ++y)
        image.ScanLine(y)[ZoomWidth / 2] = black;
    uint32_t* middle = image.ScanLine(ZoomHeight / 2);
    std::fill(middle, middle + ZoomWidth, black);
}

void Tscen1::FormKeyDown(int& key, TShiftState shift)
{
    const TShiftState modifiers = shift & (ssAlt | ssCtrl | ssShift);
    if ((key == VK_F10 && modifiers == 0) || (key == VK_MENU && (modifiers & ssAlt))) {
        key = 0;
        return;
    }
    const TGameState state = KVGameStateSequencer->GetCurrentGameState();
    if (state == gstWaitOnInput && modifiers == 0) {
        QPoint pointer = TMouse::GetCursorPos(*this);
        const QPoint origin = TScenPicture::ImageOrigin(*WorkPicture());
        const TKVRect work = WorkPicture()->BoundsRect();
        switch (key) {
        case VK_RETURN:
            if (antwoordknop->Enabled())
                PressButton(antwoordknop, ButtonPressMilliseconds);
            key = 0;
            break;
        case VK_SPACE:
            if (pointer.x() >= work.Left && pointer.x() <= work.Right && pointer.y() >= work.Top
                && pointer.y() <= work.Bottom)
                PaintRegion(pointer.x() - origin.x(), pointer.y() - origin.y());
            break;
        case VK_LEFT:
            pointer.rx() -= 1;
            break;
        case VK_RIGHT:
            pointer.rx() += 1;
            break;
        case VK_UP:
            pointer.ry() -= 1;
            break;
        case VK_DOWN:
            pointer.ry() += 1;
            break;
        default:
            break;
        }
        TMouse::SetCursorPos(*this, pointer);
    } else if (state == gstShowWaiteMouse && ExerciseDone && key != VK_ESCAPE
        && !(key == VK_F1 && (modifiers & ssAlt))) {
        key = 0;
        ContinueAfterExercise();
        return;
    }
    if (key != 0)
        TScenFormQuilo::FormKeyDown(key, shift);
}

// The exercise cycle

void Tscen1::GenerateExerciseActivated()
{
    if (!GenerateExercise()) {
        // Not one picture can be shown: the child is taken back to the menu
        // with a clear message instead of an empty or endless exercise.
        ExerciseDone = false;
        ShowSystemPointerNow();
        MessageDlg(TranslateText(QStringLiteral("No picture can be shown. Please check the picture files.")),
            TMsgDlgType::mtError, mbOK);
        if (MainForm)
            PostMessage(MainForm, WM_SLUITSCENARIO);
        return;
    }
    ExerciseDone = false;
    KVGameStateSequencer->JumpToGameState(gstExerciseGenerated);
}

void Tscen1::ExerciseGeneratedActivated()
{
    SetFocus();
    wachtmuis->SetSpriteVisible(false);
    ShowSystemPointerNow();
    KVGameStateSequencer->JumpToGameState(gstWaitOnInput);
}

void Tscen1::WaitOnInputActivated() { SetInputEnabled(true); }

void Tscen1::ExcerciseDoneActivated()
{
    ExerciseDone = true;
    SetFocus();
    SetInputEnabled(false);
    KVGameStateSequencer->JumpToGameState(gstShowWaiteMouse);
}

void Tscen1::IsSuccessActivated()
{
    DelayTimer->SetEnabled(false);
    zoom_frame->SetVisible(false);
    zoom_sprite->SetSpriteVisible(false);
    ShowElapsedTime();
    const bool playing = SpeelGeluid(ScenarioNumber, true, 0);
    const int length = GameSoundPlayer->Length();
    KVGameStateSequencer->Items()[6].SetGameStateTime(playing && length > 0 ? length : 20);
    KVGameStateSequencer->JumpToGameState(gstAnimationShow);
}

void Tscen1::IsWrongActivated()
{
    const bool playing = SpeelGeluid(ScenarioNumber, false, 0);
    const int length = GameSoundPlayer->Length();
    KVGameStateSequencer->Items()[6].SetGameStateTime(playing && length > 0 ? length : 1000);
    KVGameStateSequencer->JumpToGameState(gstAnimationShow);
}

void Tscen1::AnimationShowActivated()
{
    if (ExerciseResult == 1)
        KVGameStateSequencer->JumpToGameState(gstAnimationDone);
    else if (ExerciseResult == 2)
        KVGameStateSequencer->JumpToGameState(gstIsFailed);
}

void Tscen1::AnimationDoneActivated()
{
    if (ExerciseResult == 1 || ExerciseResult == 2)
        KVGameStateSequencer->JumpToGameState(gstExcerciseDone);
}

void Tscen1::ShowWaiteMouseActivated() { ShowWaitMouse(); }

void Tscen1::ShowWaiteMouseDoneActivated()
{
    if (ExerciseDone)
        ContinueAfterExercise();
}

void Tscen1::IsFailedActivated() { KVGameStateSequencer->JumpToGameState(gstWaitOnInput); }
