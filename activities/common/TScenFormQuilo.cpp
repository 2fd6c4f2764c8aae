// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/common/TScenFormQuilo.h"

#include "activities/common/TExerciseRecorder.h"
#include "activities/common/TKVGameStateSequencer.h"
#include "activities/common/TPaintPots.h"
#include "activities/common/TScenPicture.h"
#include "audio/TKVAudioClip.h"
#include "audio/TKVSoundArchivePlayer.h"
#include "audio/TKVVolumeControl.h"
#include "controls/TKVButtonPress.h"
#include "controls/TKVLabel.h"
#include "controls/TKVSpeedButton.h"
#include "data/KVUtils.h"
#include "data/TActionParams.h"
#include "data/TColorTable.h"
#include "data/TKVProjectId.h"
#include "data/TKVResourceHelper.h"
#include "data/TQuiloFiles.h"
#include "data/TSessionParams.h"
#include "desktop/TKVCursors.h"
#include "desktop/TKVDisplaySystem.h"
#include "platform/TApplication.h"
#include "platform/TBitmap.h"
#include "platform/TDialogs.h"
#include "platform/TMouse.h"
#include "platform/TStream.h"
#include "platform/TTick.h"
#include "platform/TTimer.h"
#include "settings/TKVProgramSettings.h"
#include "settings/TProgramDictionaries.h"
#include "shell/ActionSounds.h"
#include "shell/HostMessages.h"
#include "shell/TMainForm.h"
#include "shell/TSession.h"
#include "sprites/TKVPalette.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteBitmap.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteCreator.h"
#include "sprites/TKVSpriteElement.h"
#include "sprites/TKVSpriteSurface.h"

#include <QSet>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace {

// Picture draws when there are no session options (a form shown on its own).
constexpr TColor BadgeBoardColor = TColor(0x004B00);
// Covers y 95 to 130, so both lines of text, centred on y 105 and y 121, are drawn on freshly
// filled board.
const QRect BadgeBoard(31, 95, 80, 36);
constexpr int BadgeTimeX = 69;
constexpr int BadgeTimeY = 105;
constexpr int BadgeHelpX = 70;
constexpr int BadgeHelpY = 121;
// The x at which the badge's right edge ends up, whatever the width of its image.
constexpr int BadgeRight = 630;

} // namespace

TScenFormQuilo::TScenFormQuilo(TSession& session, int scenario, TComponent* owner)
    : TKVSpriteForm(owner)
    , m_session(session)
    , m_scenario(scenario)
    , m_recorder(std::make_unique<TExerciseRecorder>(session))
{
    SetBorderStyle(TBorderStyle::bsNone);
    SetKeyPreview(true);
    SetClientSize(LogicalWidth, LogicalHeight);
    SetColor(clGray);
    // The order matters: the sequencer, the host placement and FormCreate build on the components
    // made first. No exercise is made here; StartFirstExercise does that, and FormShow hands it to
    // the child.
    CreateComponents();
    BuildSequencer();
    PlaceInHost();
    FormCreate();
    OnShow = [this](TForm*) { FormShow(); };
}

TScenFormQuilo::~TScenFormQuilo()
{
    // Code that waits inside a handler must find the form gone at once.
    ExpireLifeToken();
    // The program closing or the host switching away ends the exercise in
    // play unsolved.
    FinishRecord(false);
    // The items hold handlers bound to this form, so they are dropped before the rest is shut
    // down.
    if (KVGameStateSequencer)
        KVGameStateSequencer->Items().Clear();
    if (PushTimer)
        PushTimer->SetEnabled(false);
    if (DelayTimer)
        DelayTimer->SetEnabled(false);
    if (GameSoundPlayer)
        GameSoundPlayer->Close();
    // The pointer must never stay caught or hidden behind a closed activity.
    ReleaseCursorClip();
    ShowSystemPointer();
}

void TScenFormQuilo::CreateComponents()
{
    // NewResourceHelper reads KVProjectId1, and NewSpriteCreator reads ScenResourceHelper, so the
    // project id, the shared helper and the sprites have to be made in this order.
    KVProjectId1 = new TKVProjectId(this);
    KVProjectId1->SetName(QStringLiteral("KVProjectId1"));
    KVProjectId1->SetProjectId(QStringLiteral("Quilo"));

    ScenResourceHelper = NewResourceHelper(QStringLiteral("ScenResourceHelper"), SharedArchiveName);

    TheSpriteControl = SpriteControl();
    TheSpriteControl->SetResourceHelper(ScenResourceHelper);

    SoundResourceHelper = NewResourceHelper(QStringLiteral("SoundResourceHelper"), SoundArchiveName);

    wachtmuis = NewSpriteCreator(QStringLiteral("wachtmuis"), QStringLiteral("wachtmuis.bmp"), 0, 0, 0);
    wachtmuis->SetSpriteVisible(false);

    BackgroundSprite = NewSpriteCreator(QStringLiteral("BackgroundSprite"), QString(), 0, 0, 0);
    BackgroundSprite->SetBorder(true);
    BackgroundSprite->SetBackground(true);

    hulpknop = new TKVSpeedButton(this);
    hulpknop->SetName(QStringLiteral("hulpknop"));
    hulpknop->SetResourceHelper(ScenResourceHelper);
    hulpknop->SetBounds(12, 422, 53, 45);
    hulpknop->SetResourceName(QStringLiteral("hulp.bmp"));
    hulpknop->SetCursor(crHand);
    hulpknop->SetVisible(false);

    // PaintTimeBadge borrows this label's font for the text on the badge; the text itself is drawn
    // into the badge's image and not shown by the label.
    vblabel = new TKVLabel(this);
    vblabel->SetName(QStringLiteral("vblabel"));
    vblabel->SetBounds(700, 248, 40, 25);
    TFont badgeFont;
    badgeFont.Name = QStringLiteral("Arial");
    badgeFont.Size = 16;
    badgeFont.Style = fsBold;
    vblabel->SetFont(badgeFont);

    beertje = NewSpriteCreator(QStringLiteral("beertje"), QStringLiteral("beertje.bmp"), 1, 489, 287);
    beertje->Sprite()->SetAutoMouse(false);
    beertje->Sprite()->SetChildDrag(false);
    borstel = NewSpriteCreator(QStringLiteral("borstel"), QStringLiteral("borstelplus.bmp"), 2, 8, 322);
    puzzlogo = NewSpriteCreator(QStringLiteral("puzzlogo"), QStringLiteral("puzzlogo.bmp"), 3, 597, 352);
    puzzlogo->SetSpriteVisible(false);
    oogjes = NewSpriteCreator(QStringLiteral("oogjes"), QStringLiteral("oogjes.bmp"), 4, 532, 404);
    oogjes->SetSpriteVisible(false);

    KVVolumeControl = new TKVVolumeControl(this);
    KVVolumeControl->SetName(QStringLiteral("KVVolumeControl"));
    KVVolumeControl->SetInterval(100);

    KVPalette1 = new TKVPalette(this);
    KVPalette1->SetName(QStringLiteral("KVPalette1"));
    SetPalette(KVPalette1->Handle());

    GameSoundPlayer = new TKVAudioClip(this);
    GameSoundPlayer->SetName(QStringLiteral("GameSoundPlayer"));
    GameSoundPlayer->SetEnabled(true);
    GameSoundPlayer->SetAutoPlay(false);
    GameSoundPlayer->SetAutoRepeat(0);

    DelayTimer = new TTimer(this);
    DelayTimer->SetName(QStringLiteral("DelayTimer"));
    DelayTimer->SetEnabled(false);

    ButtonPress = new TKVButtonPress(this, 1);
    ButtonPress->SetName(QStringLiteral("ButtonPress"));
    // This is the timer inside ButtonPress and not a second one; the destructor switches it off
    // through this pointer.
    PushTimer = ButtonPress->Timer();
    PushTimer->SetName(QStringLiteral("PushTimer"));
}

TKVResourceHelper* TScenFormQuilo::NewResourceHelper(const QString& name, const QString& archive)
{
    auto* helper = new TKVResourceHelper(this);
    helper->SetName(name);
    helper->SetProjectId(KVProjectId1);
    // A missing picture or sound is the activity's to handle, never a message box.
    helper->SetShowErrors(false);
    helper->SetFileName(archive);
    return helper;
}

TKVResourceHelper* TScenFormQuilo::OpenActivityArchive(
    const QString& name, const QString& archive, const QString& background)
{
    TKVResourceHelper* helper = NewResourceHelper(name, archive);
    // NewSpriteCreator gave the background the shared archive. The activity's own helper replaces
    // it before the name is set, so the name is looked up in the right archive.
    BackgroundSprite->SetResourceHelper(helper);
    BackgroundSprite->SetResourceName(background);
    BackgroundSprite->SetBounds(-8, 0, 0, 0);
    return helper;
}

// Makes a sprite that reads from the shared archive. An empty resource leaves the picture unset,
// as for BackgroundSprite, which gets its picture later from OpenActivityArchive.
TKVSpriteCreator* TScenFormQuilo::NewSpriteCreator(
    const QString& name, const QString& resource, int level, int x, int y)
{
    auto* creator = new TKVSpriteCreator(this);
    creator->SetName(name);
    creator->SetResourceHelper(ScenResourceHelper);
    creator->SetBounds(x, y, 0, 0);
    if (!resource.isEmpty())
        creator->SetResourceName(resource);
    creator->SetLevel(level);
    // Shared sprites take no clicks unless an activity enables them.
    creator->SetSpriteEnabled(false);
    return creator;
}

void TScenFormQuilo::PlaceInHost()
{
    TForm* host = m_session.Host;
    // Without a host, or when the form is itself the host, it stays a window of its own and keeps
    // the size the constructor gave it.
    if (!host || host == this)
        return;
    SetParent(host);
    const TKVScreenMode mode = m_session.ProgramSettings ? m_session.ProgramSettings->Screenmode() : smStandard;
    if (mode == smHiddenDeskTop) {
        SetAlign(TAlign::alNone);
        SetClientSize(LogicalWidth, LogicalHeight);
        // Centres the form at its own size: in a host 1024 wide a form 640 wide starts at x = 192.
        // In the other screen modes it fills the host instead.
        SetBounds((host->Width() - Width()) / 2, (host->Height() - Height()) / 2, Width(), Height());
    } else {
        SetAlign(TAlign::alClient);
    }
}

void TScenFormQuilo::FormCreate()
{
    HelpCount = 0;
    // The archive player works through GameSoundPlayer and the volume control, so it can only be
    // made after CreateComponents. PlayActionSound and SpeelGeluid both use it without a test.
    m_sounds = std::make_unique<TKVSoundArchivePlayer>(*GameSoundPlayer, KVVolumeControl);
    SetUpActionSounds(*m_sounds, m_session);
    SetKeyPreview(true);
    if (TKVCursors* cursors = TKVCursors::Instance())
        SetCursor(cursors->CurrentCursor());
}

void TScenFormQuilo::FormShow()
{
    // The first exercise was made with the form; the child gets it now. When
    // it found no picture, the cycle is already on its way to the end.
    if (!ExerciseDone && m_hasExercise)
        KVGameStateSequencer->JumpToGameState(gstExerciseGenerated);
}

TForm* TScenFormQuilo::HostForm() { return m_session.Host ? m_session.Host : this; }

// Draws come from the session's generator when there is one. Otherwise the form makes its own at
// the first call and keeps it, so later draws carry on in the same sequence instead of starting a
// new one.
TKVRandom& TScenFormQuilo::SessionRandom()
{
    if (m_session.SessionParams)
        return m_session.SessionParams->Random();
    if (!m_ownRandom)
        m_ownRandom = std::make_unique<TKVRandom>();
    return *m_ownRandom;
}

// A nonzero index picks the activity's own success or failure sound from the session, and then
// kind plays no part. Index 0 picks one of four fixed sounds by kind. An index past the success
// sounds, or an unknown kind, leaves the entry empty. The sound that was playing is stopped in
// every case.
bool TScenFormQuilo::SpeelGeluid(uint8_t index, bool success, int kind)
{
    GameSoundPlayer->Close();
    QString entry;
    if (index != 0) {
        if (index < m_session.SuccessSounds.size())
            entry = success ? m_session.SuccessSounds[index] : m_session.FailureSounds[index];
    } else {
        switch (kind) {
        case 1:
            entry = QStringLiteral("SoundOn.kof");
            break;
        case 2:
            entry = QStringLiteral("SoundOff.kof");
            break;
        case 3:
            entry = QStringLiteral("TimeEnd.kof");
            break;
        case 4:
            entry = QStringLiteral("kikker.kof");
            break;
        default:
            break;
        }
    }
    return m_sounds->PlayEnciphered(entry);
}

bool TScenFormQuilo::PlayActionSound(const QString& name) { return m_sounds->PlayPlain(name); }

void TScenFormQuilo::ChooseExercisePicture()
{
    // A reference, so the assignment below replaces the session's own object. Each exercise starts
    // with fresh parameters, and only the scenario number is carried over, which is why it is read
    // first.
    auto& action = m_session.ActionParams;
    const uint8_t scenario = action ? action->Scenario : 0;
    action = TKVPersistent::Create<TActionParams>();
    action->Scenario = scenario;
    QString name;
    TSessionParams* options = m_session.SessionParams.get();
    if (options && !options->PendingPicture.isEmpty()) {
        name = options->PendingPicture;
        // A pending picture counts for one exercise only. Once it is cleared, the next exercise
        // draws its picture again.
        options->PendingPicture.clear();
    } else {
        name = NextPictureName();
    }
    SetExercisePicture(name);
}

// Tries pictures until one loads, starting with the one ChooseExercisePicture picked. The name is
// put in the session before each attempt, so during the load the parameters and the caption
// already agree with it. After a failure they keep the last name tried.
bool TScenFormQuilo::ChooseLoadablePicture(const std::function<bool(const QString&)>& load)
{
    ChooseExercisePicture();
    QString name = m_session.ActionParams->CurrPictureName;
    QSet<QString> tried;
    // Draws can repeat a name, and a repeat uses up an attempt without loading anything. With 10
    // pictures there are at most 40 further draws, which bounds the search even when not one
    // picture loads.
    const int attempts = 4 * std::max(m_session.QuiloFiles().ItemCount(), 1);
    bool loaded = !name.isEmpty() && load(name);
    for (int attempt = 0; !loaded && attempt < attempts; ++attempt) {
        tried.insert(name);
        name = NextPictureName();
        // An empty name means there is nothing to draw from, so further attempts would be
        // pointless.
        if (name.isEmpty())
            break;
        if (tried.contains(name))
            continue;
        SetExercisePicture(name);
        loaded = load(name);
    }
    return loaded;
}

QString TScenFormQuilo::NextPictureName() { return m_session.QuiloFiles().ChooseNextPicture(SessionRandom()); }

void TScenFormQuilo::SetExercisePicture(const QString& name)
{
    auto& action = m_session.ActionParams;
    // ChooseExercisePicture has just made the parameters, but another caller may come here without
    // them; the caption below reads the scenario from them.
    if (!action)
        action = TKVPersistent::Create<TActionParams>();
    action->CurrPictureName = name;
    HostForm()->SetCaption(TMainForm::ActivityCaption(action->Scenario, name));
}

void TScenFormQuilo::ColourFromPoints(TKVSprite* sprite, int count, const TQuiloFile::TPoints& points)
{
    if (!sprite)
        return;
    const bool pictureColours = !m_session.SessionParams || m_session.SessionParams->opt_picturecolors;
    const std::vector<int> pots = TPaintPots::SessionColours(m_session.SessionParams.get());
    TKVRandom& random = SessionRandom();
    TKVSpriteSurface* surface = TheSpriteControl->Surface(1);
    TKVUpdateScope update(*surface);
    // The clamp keeps the index inside the array of points, whatever count the picture gives.
    for (int i = 0; i < std::clamp(count, 0, TQuiloFile::MaxPoints); ++i) {
        const TQuiloPoint& point = points[size_t(i)];
        // Stays in use for a point whose colour is outside 1 to 11, and for every point when the
        // pots are needed but there are none.
        TColor color = ColorTable[ColorTableSize];
        if (point.Color >= 1 && point.Color <= 11) {
            // With the picture's own colours, 1 to 10 name a table colour and 11 draws one of
            // those ten at random. Without them the point's number is ignored and each point draws
            // from the pots the session offers, so the example holds no colour the child cannot
            // paint with.
            if (pictureColours)
                color = point.Color == 11 ? TableColor(random.Below(10) + 1) : TableColor(point.Color);
            else if (!pots.empty())
                color = TableColor(pots[size_t(random.Below(int(pots.size())))]);
        }
        TScenPicture::FillAt(*sprite, point.X, point.Y, color);
    }
}

// Gives minutes and seconds, with the minutes counted within the hour and the hours left out of
// the text. 65000 ms gives 1:05. 3725000 ms is 1 hour, 2 minutes and 5 seconds and gives 02:05,
// the extra zero coming from the hour.
QString TScenFormQuilo::ElapsedTimeText(uint64_t milliseconds)
{
    const uint64_t seconds = milliseconds / 1000;
    const uint64_t hours = milliseconds / 3600000;
    const uint64_t minutes = (seconds % 3600) / 60;
    QString minutesText = QString::number(minutes);
    if (hours != 0 && minutes < 10)
        minutesText.prepend(u'0');
    QString secondsText = QString::number(seconds % 60);
    if (seconds % 60 < 10)
        secondsText.prepend(u'0');
    return minutesText + u':' + secondsText;
}

QString TScenFormQuilo::HelpCountText(int count)
{
    return count >= 100 ? QStringLiteral(":>99") : QStringLiteral(": ") + QString::number(count);
}

uint64_t TScenFormQuilo::ElapsedMilliseconds() const
{
    const uint64_t now = GetTickCount64();
    // The ticks are unsigned, so a start later than now would wrap round to a huge time; it counts
    // as 0 instead.
    return now >= ExerciseStartTick ? now - ExerciseStartTick : 0;
}

void TScenFormQuilo::ShowElapsedTime()
{
    TKVSprite* badge = beertje->Sprite();
    // Read before the drawing starts, so the time spent on the badge is not part of what it shows.
    const uint64_t elapsed = ElapsedMilliseconds();
    TKVUpdateScope update(*TheSpriteControl->Surface(1));
    // The badge is repainted away from its place and only then moved to where it belongs. Its
    // position is worked out from the width it has after the new image is in, and the update scope
    // brackets all the steps.
    badge->MoveTo(900, badge->Y());
    badge->SetVisible(true);
    badge->BringToFront();
    PaintTimeBadge(ElapsedTimeText(elapsed));
    badge->MoveTo(BadgeRight - badge->Width(), badge->Y());
}

// Copies the badge's present image, draws the texts on the copy and gives the result back as the
// new image. Without an image it leaves everything as it is, the help sprite included.
void TScenFormQuilo::PaintTimeBadge(const QString& text)
{
    TKVSprite* badge = beertje->Sprite();
    const TKVSpriteBitmap* image = TScenPicture::Image(*badge);
    if (!image || image->Empty())
        return;
    TBitmap board(image->Width(), image->Height());
    image->DrawToBitmap(board, 0, 0, false);
    TCanvas canvas(&board.Image());
    canvas.Brush = TBrush { BadgeBoardColor, TBrushStyle::bsSolid };
    // The copy may still carry the text of an earlier exercise, and this fill wipes it out.
    canvas.FillRect(BadgeBoard);
    canvas.Font = vblabel->Font();
    canvas.Font.Color = clWhite;
    // A clear brush lets the letters stand on the board without a box of their own behind them.
    canvas.Brush.Style = TBrushStyle::bsClear;
    // Centred on the point both ways: a text 40 wide starts at x = 49, which is 69 less 20. The
    // help count is centred in height only and starts at its x, so it grows to the right.
    canvas.TextOut(BadgeTimeX - canvas.TextWidth(text) / 2, BadgeTimeY - canvas.TextHeight(text) / 2, text);
    if (HelpCount <= 0) {
        oogjes->SetSpriteVisible(false);
    } else {
        oogjes->SetSpriteVisible(true);
        oogjes->Sprite()->BringToFront();
        const QString help = HelpCountText(HelpCount);
        canvas.TextOut(BadgeHelpX, BadgeHelpY - canvas.TextHeight(help) / 2, help);
    }

    // Read back as any imported picture is: pixels the drawing left alone
    // keep their value, so the badge keeps its transparent outline, and
    // everything drawn becomes an ordinary opaque pixel.
    auto result = std::make_unique<TKVSpriteBitmap>(board, false);
    badge->Element(0)->SetBitmap(TKVRefPtr<TKVSpriteBitmap>(std::move(result)));
}

void TScenFormQuilo::ReleaseCursorClip() { TMouse::ClipCursor(std::nullopt); }

void TScenFormQuilo::HideSystemPointer()
{
    HidePointer();
    // WMKillFocus uses this flag to bring the pointer back only when it was hidden here.
    m_pointerHidden = true;
}

void TScenFormQuilo::ShowSystemPointer()
{
    ShowPointer();
    m_pointerHidden = false;
}

void TScenFormQuilo::ConfineToWaitMouse()
{
    TKVSprite* mouse = wachtmuis->Sprite();
    ClipTheCursor(mouse->Width() / 2, mouse->Height() / 2, mouse->Height(), mouse->Width());
}

void TScenFormQuilo::ShowWaitMouse()
{
    // Takes the focus first, since any key may now start the next exercise and has to arrive at
    // this form.
    SetFocus();
    // Remembered before the pointer is confined and set again afterwards, so that the child's
    // pointer stays where it was as far as the confinement allows.
    const QPoint pointer = TMouse::GetCursorPos(*this);
    TKVSprite* mouse = wachtmuis->Sprite();
    {
        TKVUpdateScope update(*mouse);
        // Placed where the pointer-follow will keep it, centred on the pointer.
        mouse->MoveTo(pointer.x() - mouse->Width() / 2, pointer.y() - mouse->Height() / 2);
        mouse->SetLevel(100);
        // The offsets are half the sprite's size, so the sprite stays centred: with a width of 40
        // and the pointer at x = 300 its left edge is at 280. ContinueAfterExercise undoes this
        // with Drop.
        PickUp(mouse, -mouse->Width() / 2, -mouse->Height() / 2);
        ConfineToWaitMouse();
    }
    TMouse::SetCursorPos(*this, pointer);
    HideSystemPointer();
    mouse->SetVisible(true);
}

void TScenFormQuilo::ContinueAfterExercise()
{
    // Only one continue per finished exercise: a click and a key that arrive
    // together must not draw two activities.
    if (!ExerciseDone)
        return;
    ExerciseDone = false;

    ReleaseCursorClip();
    TKVSprite* mouse = wachtmuis->Sprite();
    mouse->SetVisible(false);
    // Ends the PickUp of ShowWaitMouse; otherwise the hidden sprite would still be held when the
    // next exercise starts.
    Drop(mouse);
    ShowSystemPointer();

    const uint8_t current = m_session.ActionParams ? m_session.ActionParams->Scenario : 0;
    const int drawn = m_session.SessionParams ? m_session.SessionParams->DrawNextScenario() : 0;
    // With no activity allowed the draw names none; the exercise goes on here.
    m_session.NextScenario = drawn > 0 ? uint8_t(drawn) : current;
    // The same activity goes on in this form with a new exercise. For another one the host gets a
    // message with the number of the activity that is ending and finds the new number in
    // NextScenario, which is why that is set before the message goes out.
    if (m_session.NextScenario == current) {
        KVGameStateSequencer->JumpToGameState(gstGenerateExercise);
        return;
    }
    // Posted and not sent, so the key or mouse handler that led here finishes before the host acts
    // on it.
    if (m_session.Host)
        PostMessage(m_session.Host, WM_KIESSCENARIO, current, ksNextActivity);
}

void TScenFormQuilo::PressButton(TKVSpeedButton* button, int milliseconds) { ButtonPress->Press(button, milliseconds); }

void TScenFormQuilo::PressForKey(TKVSpeedButton* button, int& key)
{
    if (button->Enabled())
        PressButton(button, ButtonPressMilliseconds);
    // The key is used up even when the button is disabled, so it does not go on to do something
    // else.
    key = 0;
}

TKVSpeedButton* TScenFormQuilo::PushedButton() const { return ButtonPress->PushedButton(); }

// A key set to 0 has been dealt with and stops here. F2, Alt+F1 and Alt+F10 are acted on but not
// set to 0, so they still reach the base form.
void TScenFormQuilo::KeyDown(int& key, TShiftState shift)
{
    FormKeyDown(key, shift);
    if (key != 0)
        TKVSpriteForm::KeyDown(key, shift);
}

void TScenFormQuilo::FormKeyDown(int& key, TShiftState shift)
{
    const TShiftState modifiers = shift & (ssAlt | ssCtrl | ssShift);
    // Swallows F10 alone or with Ctrl, and the Alt key itself, which in Windows would otherwise
    // move the focus to a menu. Alt+F10 passes this test and switches the action sounds further
    // down.
    if ((key == VK_F10 && (modifiers == 0 || modifiers == ssCtrl)) || (key == VK_MENU && (modifiers & ssAlt))) {
        key = 0;
        return;
    }
    const TGameState state = GameState();
    // The activity sees a key first, but only while it waits for input and without Alt, Ctrl or
    // Shift. It sets the key to 0 when it has used it; a key it leaves alone goes on to the shared
    // keys below.
    if (state == gstWaitOnInput && modifiers == 0) {
        InputKeyDown(key);
        if (key == 0)
            return;
    } else if (WaitMouseShown() && key != VK_ESCAPE && !(key == VK_F1 && (modifiers & ssAlt))) {
        // While the wait-mouse is shown, any key that got this far continues, so F2 does not
        // change the cursor then. Escape and Alt+F1 are excepted and keep their own meaning.
        key = 0;
        ContinueAfterExercise();
        return;
    }
    if (key == VK_F2 && modifiers == 0) {
        if (TKVCursors* cursors = TKVCursors::Instance()) {
            TMouse::ShowCursor(false);
            SetCursor(cursors->NextCursor());
            // Sets the pointer to the position it already has, so changing the cursor's picture
            // does not move it.
            TMouse::SetCursorPos(TMouse::GetCursorPos());
            TMouse::ShowCursor(true);
        }
        return;
    }
    if (key == VK_F10 && (modifiers & ssAlt)) {
        TKVProgramSettings* settings = m_session.ProgramSettings;
        if (m_session.SoundCardFound && settings) {
            settings->SetActionSoundsEnabled(!settings->ActionSoundsEnabled());
            // Tested after the switch, so the sound is heard on turning the sounds on and turning
            // them off is silent.
            if (settings->ActionSoundsEnabled())
                SpeelGeluid(0, false, 1);
        }
        return;
    }
    if (key == VK_F1 && (modifiers & ssAlt)) {
        // Frees the pointer from any confinement, then confines it again if the wait-mouse is
        // visible, since that sprite has to stay within its bounds.
        ReleaseCursorClip();
        if (wachtmuis->SpriteVisible())
            ConfineToWaitMouse();
        return;
    }
    if (key == VK_ESCAPE) {
        // Leaving in the middle ends the record as unsolved, and this happens before the host is
        // asked to close the form.
        FinishRecord(false);
        ReleaseCursorClip();
        ShowSystemPointer();
        if (m_session.Host)
            PostMessage(m_session.Host, WM_SLUITSCENARIO);
    }
}

// Both tests are needed. ExerciseDone is set one state before the sprite appears, and
// ContinueAfterExercise clears it before it hides the sprite.
bool TScenFormQuilo::WaitMouseShown() const { return ExerciseDone && wachtmuis->SpriteVisible(); }

// Returns true when the message has been used up here. The press that continues is taken together
// with its release, so the next exercise does not receive a release without a press.
bool TScenFormQuilo::ContinueOnPress(const TMessage& message)
{
    switch (message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        // A new press means any release still awaited was lost elsewhere.
        m_continuePressHeld = false;
        // The press is taken before any sprite or control sees it: a child
        // clicks on the pictures as often as on the background, and a
        // picture or a frame must not keep the click for itself.
        if (!WaitMouseShown())
            return false;
        m_continuePressHeld = true;
        ContinueAfterExercise();
        return true;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        if (!m_continuePressHeld)
            return false;
        // WParam tells which buttons are still down. If left and right were both pressed, the
        // first release leaves the flag set and is swallowed, and the second clears it and is
        // swallowed too.
        m_continuePressHeld = (message.WParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) != 0;
        return true;
    default:
        return false;
    }
}

void TScenFormQuilo::WndProc(TMessage& message)
{
    // Comes before everything else, so neither the base form nor a sprite sees a press that
    // continues.
    if (ContinueOnPress(message))
        return;
    switch (message.Msg) {
    case WM_KILLFOCUS:
        // The base form does not get this message, whereas a regained focus is passed on to it
        // after the wait-mouse has been taken up again.
        WMKillFocus();
        return;
    case WM_SETFOCUS:
        // Coming back to a waiting exercise takes the wait-mouse up again.
        if (WaitMouseShown()) {
            ConfineToWaitMouse();
            HideSystemPointer();
        }
        break;
    default:
        break;
    }
    TKVSpriteForm::WndProc(message);
}

void TScenFormQuilo::WMKillFocus()
{
    ReleaseCursorClip();
    // Another window must never find the pointer hidden; the wait-mouse takes
    // it again when the focus returns.
    if (m_pointerHidden)
        ShowSystemPointer();
    if (!ExerciseDone) {
        // During an exercise a left press and release at (0, 0) are played to the form.
        // ContinueOnPress lets both through: ExerciseDone is false, and the press clears
        // m_continuePressHeld, so the release is not swallowed either. After a finished exercise
        // the press would count as a wish to continue, hence the test.
        Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(0, 0));
        Perform(WM_LBUTTONUP, 0, MakeLParam(0, 0));
    }
}

void TScenFormQuilo::DoClose(TCloseAction& action)
{
    GameSoundPlayer->Close();
    // Set before the base form's handling, so that closing frees the form instead of only hiding
    // it.
    action = TCloseAction::caFree;
    TKVSpriteForm::DoClose(action);
}

// Ties each game state to a method. A right answer runs from WaitOnInput through IsSuccess,
// AnimationShow, AnimationDone and ExcerciseDone to ShowWaiteMouse, where the cycle rests until
// the child continues. A wrong one goes through IsWrong, AnimationShow and IsFailed back to
// WaitOnInput.
void TScenFormQuilo::BuildSequencer()
{
    KVGameStateSequencer = new TKVGameStateSequencer(this);
    KVGameStateSequencer->SetName(QStringLiteral("KVGameStateSequencer"));
    auto add = [this](const char* name, TGameState state, void (TScenFormQuilo::*handler)()) {
        KVGameStateSequencer->Items().Add(QString::fromLatin1(name), state, 0,
            [this, handler](TKVGameStateSequencer*, const QString&) { (this->*handler)(); });
    };
    add("GenerateExercise", gstGenerateExercise, &TScenFormQuilo::GenerateExerciseActivated);
    add("ExerciseGenerated", gstExerciseGenerated, &TScenFormQuilo::ExerciseGeneratedActivated);
    add("WaitOnInput", gstWaitOnInput, &TScenFormQuilo::WaitOnInputActivated);
    add("ExcerciseDone", gstExcerciseDone, &TScenFormQuilo::ExcerciseDoneActivated);
    add("IsSuccess", gstIsSuccess, &TScenFormQuilo::IsSuccessActivated);
    add("IsWrong", gstIsWrong, &TScenFormQuilo::IsWrongActivated);
    add("AnimationShow", gstAnimationShow, &TScenFormQuilo::AnimationShowActivated);
    add("AnimationDone", gstAnimationDone, &TScenFormQuilo::AnimationDoneActivated);
    add("ShowWaiteMouse", gstShowWaiteMouse, &TScenFormQuilo::ShowWaiteMouseActivated);
    add("ShowWaiteMouseDone", gstShowWaiteMouseDone, &TScenFormQuilo::ShowWaiteMouseDoneActivated);
    add("IsFailed", gstIsFailed, &TScenFormQuilo::IsFailedActivated);
}

// Clears the counts of the last exercise before the activity makes a new one. The clock starts
// only afterwards, so time spent loading pictures is not charged to the child.
bool TScenFormQuilo::NewExercise()
{
    HelpCount = 0;
    ExerciseResult = 0;
    m_hasExercise = GenerateExercise();
    if (m_hasExercise)
        ExerciseStartTick = GetTickCount64();
    return m_hasExercise;
}

// Makes the first exercise without showing it. On success no state is entered here, and FormShow
// starts the cycle once the form is visible.
void TScenFormQuilo::StartFirstExercise()
{
    ExerciseDone = false;
    // Without a picture the child is never handed an exercise: the cycle
    // goes to its end, and the continue step tries again or moves on.
    if (!NewExercise())
        KVGameStateSequencer->JumpToGameState(gstExcerciseDone);
}

void TScenFormQuilo::GenerateExerciseActivated()
{
    ExerciseDone = false;
    if (!NewExercise()) {
        // Not one picture can be shown: the child is taken back to the menu
        // with a clear message instead of an empty or endless exercise.
        ShowSystemPointer();
        MessageDlg(TranslateText(QStringLiteral("No picture can be shown. Please check the picture files.")),
            TMsgDlgType::mtError, mbOK);
        if (m_session.Host)
            PostMessage(m_session.Host, WM_SLUITSCENARIO);
        // No next state is entered, so the cycle stops here and the message is not shown again and
        // again.
        return;
    }
    KVGameStateSequencer->JumpToGameState(gstExerciseGenerated);
}

void TScenFormQuilo::ExerciseGeneratedActivated()
{
    // The activity presents the exercise before the record begins and before input is switched on,
    // which happens only in WaitOnInput.
    ExercisePresented();
    BeginRecord();
    SetFocus();
    wachtmuis->SetSpriteVisible(false);
    ShowSystemPointer();
    KVGameStateSequencer->JumpToGameState(gstWaitOnInput);
}

void TScenFormQuilo::WaitOnInputActivated() { SetInputEnabled(true); }

void TScenFormQuilo::ExcerciseDoneActivated()
{
    // Has to be set before the wait-mouse appears: ContinueAfterExercise does nothing without it,
    // and the child could not get any further.
    ExerciseDone = true;
    SetFocus();
    SetInputEnabled(false);
    KVGameStateSequencer->JumpToGameState(gstShowWaiteMouse);
}

// Sets how long AnimationShow lasts, so it must be called before the jump to that state. A sound
// of 2300 ms gives 2300; when nothing plays or the length is unknown, the silent time is used so
// that the outcome can still be seen.
void TScenFormQuilo::WaitForSound(bool playing, int silentMilliseconds)
{
    const int length = GameSoundPlayer->Length();
    if (TKVGameStateItem* show = KVGameStateSequencer->Items().FindItem(gstAnimationShow))
        show->SetGameStateTime(playing && length > 0 ? length : silentMilliseconds);
}

void TScenFormQuilo::IsSuccessActivated()
{
    ExerciseSucceeded();
    // The record is closed before the badge and the sound, so the time they take does not count.
    FinishRecord(true);
    ShowElapsedTime();
    WaitForSound(SpeelGeluid(uint8_t(m_scenario), true, 0), SilentSuccessMilliseconds);
    KVGameStateSequencer->JumpToGameState(gstAnimationShow);
}

// The record stays open here, since the child goes on with the same exercise after a wrong answer.
void TScenFormQuilo::IsWrongActivated()
{
    ExerciseWrong();
    WaitForSound(SpeelGeluid(uint8_t(m_scenario), false, 0), SilentFailureMilliseconds);
    KVGameStateSequencer->JumpToGameState(gstAnimationShow);
}

// The same state follows both outcomes, and ExerciseResult, set by ShowJudgement, decides the way
// out: 1 finishes the exercise and 2 gives the child another try. With 0 there has been no
// judgement and no jump is made.
void TScenFormQuilo::AnimationShowActivated()
{
    if (ExerciseResult == 1)
        KVGameStateSequencer->JumpToGameState(gstAnimationDone);
    else if (ExerciseResult == 2)
        KVGameStateSequencer->JumpToGameState(gstIsFailed);
}

void TScenFormQuilo::AnimationDoneActivated()
{
    if (ExerciseResult == 1 || ExerciseResult == 2)
        KVGameStateSequencer->JumpToGameState(gstExcerciseDone);
}

void TScenFormQuilo::ShowWaiteMouseActivated() { ShowWaitMouse(); }

void TScenFormQuilo::ShowWaiteMouseDoneActivated()
{
    if (ExerciseDone)
        ContinueAfterExercise();
}

// Back to the same exercise: WaitOnInput switches the input on again, while the clock and the help
// count run on.
void TScenFormQuilo::IsFailedActivated()
{
    ExerciseFailed();
    KVGameStateSequencer->JumpToGameState(gstWaitOnInput);
}

bool TScenFormQuilo::MirrorOn() const { return Session().SessionParams && Session().SessionParams->opt_mirror; }

void TScenFormQuilo::CreateConfirmButton(TKVResourceHelper* resources)
{
    antwoordknop = new TKVSpeedButton(this);
    antwoordknop->SetName(QStringLiteral("antwoordknop"));
    antwoordknop->SetResourceHelper(resources);
    antwoordknop->SetBounds(568, 432, 60, 40);
    antwoordknop->SetResourceName(QStringLiteral("confirm.bmp"));
    antwoordknop->SetCursor(crHand);
    // The click goes to the activity's own handler; judging starts once ConfirmAnswer is called.
    antwoordknop->OnClick = [this](TGraphicControl*) { AntwoordKnopClick(); };
}

void TScenFormQuilo::ConfirmAnswer()
{
    // An exercise without a picture has nothing to judge: it is never right.
    if (m_judging || !m_hasExercise)
        return;
    // Set before the judging is put off, so a second confirmation in between is ignored. Only
    // ShowJudgement clears it, so JudgeExercise has to end there, or no later answer would be
    // taken.
    m_judging = true;
    SetInputEnabled(false);
    // Judging may wait (wrong regions blink); it runs after the click that
    // confirmed has finished, so nothing can take the button away mid-click.
    QTimer::singleShot(0, Widget(), [this, alive = LifeToken()] {
        // The form may be closed before this runs. Its destructor expires the token, and then
        // nothing of the form may be touched.
        if (!alive.expired())
            JudgeExercise();
    });
}

// Takes the outcome of JudgeExercise and sends the cycle on. The result is stored before the jump
// because AnimationShow reads it, and wrong tries are counted here, once for each judgement.
void TScenFormQuilo::ShowJudgement(bool right)
{
    m_judging = false;
    ExerciseResult = right ? 1 : 2;
    if (!right)
        m_recorder->CountWrongTry();
    KVGameStateSequencer->JumpToGameState(right ? gstIsSuccess : gstIsWrong);
}

void TScenFormQuilo::BeginRecord()
{
    // The colouring editor is no exercise; one already in play keeps its row.
    if (!m_hasExercise || m_scenario < 1 || m_scenario > 8 || m_recorder->InPlay())
        return;
    // Notes the settings as they are when the exercise begins. Without session options, zoom and
    // mirror count as off.
    TExerciseRecord row;
    row.Activity = m_scenario;
    row.Picture = m_session.ActionParams ? m_session.ActionParams->CurrPictureName : QString();
    row.PuzzleSize = ExerciseSize();
    row.Mirror = MirrorOn();
    row.Zoom = m_session.SessionParams && m_session.SessionParams->opt_zoom;
    m_recorder->Begin(row);
}

// Passes on the time and the help count as they stand at the call. Only IsSuccessActivated reports
// the exercise as solved; Escape and the destructor report it as unsolved.
void TScenFormQuilo::FinishRecord(bool solved)
{
    m_recorder->Finish(solved, int64_t(ElapsedMilliseconds()), HelpCount);
}
