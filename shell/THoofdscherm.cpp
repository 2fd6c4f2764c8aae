// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/THoofdscherm.h"

#include "audio/TKVAudioClip.h"
#include "audio/TKVSoundArchivePlayer.h"
#include "audio/TKVVolumeControl.h"
#include "controls/TKVButtonPress.h"
#include "controls/TKVFrame.h"
#include "controls/TKVLabel.h"
#include "controls/TKVLed.h"
#include "controls/TKVSpeedButton.h"
#include "controls/TKeyNavigation.h"
#include "data/KVUtils.h"
#include "data/TActionParams.h"
#include "data/TColorTable.h"
#include "data/TDataSettings.h"
#include "data/TKVProjectId.h"
#include "data/TKVResourceHelper.h"
#include "data/TSessionParams.h"
#include "desktop/TKVCursors.h"
#include "dialogs/TKVSetupDialog.h"
#include "dialogs/TKVSoundDialog.h"
#include "platform/Exception.h"
#include "platform/TApplication.h"
#include "platform/TBitmap.h"
#include "platform/TCanvas.h"
#include "platform/TPointerWatch.h"
#include "platform/TStream.h"
#include "platform/TTimer.h"
#include "settings/TActivityNames.h"
#include "settings/TKVProgramSettings.h"
#include "settings/TProgramDictionaries.h"
#include "shell/ActionSounds.h"
#include "shell/HostMessages.h"
#include "shell/TChildPicker.h"
#include "shell/TFormFactories.h"
#include "shell/THoofdschermKeyFocus.h"
#include "shell/THoofdschermPictureList.h"
#include "shell/TSession.h"
#include "shell/TSetupProgForm.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteCreator.h"
#include "sprites/TKVSpriteSurface.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QFileInfo>
#include <QObject>

namespace {

// Runs the main menu, where a teacher ticks activities and pictures, sees a coloured preview,
// opens the option dialogs and starts a session. The ticked activities live in m_sessionCopy until
// StartSession or SettingsButtonClick copies them to the session, while ticked pictures go
// straight to the session's picture files. The constructor builds the controls, places the form in
// the host and loads the state in FormCreate; RefreshMenu then fills the picture list. Starting
// and closing reach the host as posted messages, and an idle hook keeps the buttons' enabled state
// up to date.
const QString SharedArchiveName = QStringLiteral("P1Scenall.krf");
// The colouring editor runs in the free-colouring form.
const QString EditorFormName = TFormFactories::Activity(2);

struct TScenarioButtonPlace {
    int Left;
    int Top;
    int LedLeft;
    int LedTop;
    const char* Glyph;
};

// Activities 1 to 4 on the left, 5 to 8 on the right, each with its LED on
// the button's inner side, between the button and the picture, where the
// corner logos cannot cover it.
constexpr TScenarioButtonPlace ScenarioPlaces[8] = {
    { 51, 14, 151, 52, "menu01.bmp" },
    { 51, 116, 151, 154, "menu02.bmp" },
    { 51, 218, 151, 256, "menu03.bmp" },
    { 51, 320, 151, 358, "menu08.bmp" },
    { 485, 15, 471, 53, "menu04.bmp" },
    { 485, 116, 471, 154, "menu06.bmp" },
    { 485, 218, 471, 256, "menu05.bmp" },
    { 485, 320, 471, 358, "menu07.bmp" },
};

// A ticked activity must read from a step away: its button's face turns a
// light green, and its LED is large and bright.
constexpr TColor SelectedFace = RGBColor(0x9C, 0xE0, 0x8C);
// The LED fills the gap between a button and the picture frame.
constexpr int LedSize = 13;
constexpr TColor LedOnColour = RGBColor(0x20, 0xE0, 0x20);
constexpr TColor LedOffColour = RGBColor(0x40, 0x40, 0x40);
// How long the confirmation of a save stays on the menu.
constexpr int SavedNoticeMilliseconds = 2500;

// The fill colour of a colour point in the preview: the picture's own
// colours, with code 11 a colour drawn anew for each point.
std::optional<TColor> PreviewColour(int code, TKVRandom& random)
{
    // Codes 1 to 10 index the colour table directly, so entry 0 is not used for a point.
    if (code >= 1 && code <= 10)
        return ColorTable[size_t(code)];
    // Below(10) gives 0 to 9, so the draw covers the same entries 1 to 10 as the fixed codes.
    if (code == 11)
        return ColorTable[1 + size_t(random.Below(10))];
    // These codes have no colour of their own in the preview and show as white.
    if (code >= 12 && code <= 15)
        return clWhite;
    // For any other code there is no colour, and ColourPreview skips the point.
    return std::nullopt;
}

QString ActionPictureName(const TSession& session)
{
    // An empty name makes SelectCurrentPicture choose a picture itself.
    return session.ActionParams ? session.ActionParams->CurrPictureName : QString();
}

}

THoofdscherm::THoofdscherm(TSession& session, TComponent* owner)
    : TKVSpriteForm(owner)
    , m_session(session)
    , m_host(session.Host)
{
    SetName(QStringLiteral("Hoofdscherm"));
    SetBorderStyle(TBorderStyle::bsNone);
    // Without a host the form gets no parent here, and PlaceMenu leaves its place alone.
    if (m_host)
        SetParent(m_host);
    SetKeyPreview(true);
    SetColor(clGray);
    // The controls must exist before FormCreate, which places the preview by KVFrame1 and sets the
    // activity buttons from m_sessionCopy.
    CreateComponents();
    PlaceMenu();
    FormCreate();
    Show();
}

THoofdscherm::~THoofdscherm()
{
    // A method of this form may still be waiting for a dialog to close. It holds a life token and,
    // once that has expired, returns without touching the form.
    ExpireLifeToken();
    // Deleting the context object breaks the connection to the event dispatcher, so no idle call
    // reaches a form that is half taken down.
    m_idleContext.reset();
    // The dictionaries are shared by the whole program and hold a listener that captures this
    // form, so it has to go before the form does.
    TProgramDictionaries::Instance().RemoveLanguageListener(m_languageListener);
    // The buttons outlive nothing of ours, but must not reach the LEDs while
    // the form takes its components down.
    for (TKVSpeedButton* button : ScenarioButtons)
        if (button)
            button->SetLed(nullptr);
    if (GameSoundPlayer)
        GameSoundPlayer->Close();
}

void THoofdscherm::CreateComponents()
{
    // Made first, because both resource helpers below are given it.
    KVProjectId1 = new TKVProjectId(this);
    KVProjectId1->SetName(QStringLiteral("KVProjectId1"));
    KVProjectId1->SetProjectId(QStringLiteral("Quilo"));

    TheResourceHelper = new TKVResourceHelper(this);
    TheResourceHelper->SetName(QStringLiteral("TheResourceHelper"));
    TheResourceHelper->SetProjectId(KVProjectId1);
    TheResourceHelper->SetFileName(SharedArchiveName);
    SoundResourceHelper = new TKVResourceHelper(this);
    SoundResourceHelper->SetName(QStringLiteral("SoundResourceHelper"));
    SoundResourceHelper->SetProjectId(KVProjectId1);
    SoundResourceHelper->SetFileName(SoundArchiveName);

    SpriteControl()->SetResourceHelper(TheResourceHelper);
    // The sprite control paints the bottom of every composed pixel.
    SpriteControl()->SetColor(clGray);

    // Sets what the menu's buttons have in common; the activity buttons replace the pressed face
    // colour afterwards.
    auto newButton = [this](const QString& name, int left, int top, int width, int height, const QString& glyph) {
        auto* button = new TKVSpeedButton(this);
        button->SetName(name);
        button->SetResourceHelper(TheResourceHelper);
        button->SetBounds(left, top, width, height);
        button->SetCursor(crHand);
        button->SetColorFace(clGray);
        button->SetColorFaceDown(clGray);
        button->SetColorLight(clSilver);
        button->SetResourceName(glyph);
        return button;
    };

    for (int i = 0; i < 8; ++i) {
        const TScenarioButtonPlace& place = ScenarioPlaces[i];
        // The tag, 1 to 8, is the activity's number. It also serves as the button's group and as
        // the number of its bit in Scenarios.
        const int tag = i + 1;
        auto* led = new TKVLed(this);
        led->SetName(QStringLiteral("Scenario%1Led").arg(tag));
        led->SetBounds(place.LedLeft, place.LedTop, LedSize, LedSize);
        led->SetLedVorm(TLedVorm::rond);
        led->SetKaderDikte(1);
        led->SetOnColor(LedOnColour);
        led->SetOffColor(LedOffColour);
        ScenarioLeds[size_t(i)] = led;

        TKVSpeedButton* button = newButton(QStringLiteral("Scenario%1Button").arg(tag), place.Left, place.Top, 99, 89,
            QString::fromLatin1(place.Glyph));
        button->SetTag(tag);
        button->SetColorFaceDown(SelectedFace);
        // A group of its own, together with AllowAllUp, makes each button an independent toggle:
        // pressing one does not release another, and a second press lets it up.
        button->SetGroupIndex(tag);
        button->SetAllowAllUp(true);
        button->SetLed(led);
        // The button is captured by value, since the local variable is gone by the time of a
        // click.
        button->OnClick = [this, button](TGraphicControl*) { ScenarioButtonClick(button); };
        ScenarioButtons[size_t(i)] = button;
    }

    KVFrame1 = new TKVFrame(this);
    KVFrame1->SetName(QStringLiteral("KVFrame1"));
    KVFrame1->SetBounds(164, 15, 306, 286);
    KVFrame1->SetControlString(QStringLiteral("+.-"));
    KVFrame1->SetEnabled(false);

    werksprite_hfdm = new TKVSpriteCreator(this);
    werksprite_hfdm->SetName(QStringLiteral("werksprite_hfdm"));
    werksprite_hfdm->SetResourceHelper(TheResourceHelper);
    werksprite_hfdm->SetAutoTransparent(false);
    werksprite_hfdm->SetLevel(0);
    werksprite_hfdm->SetSpriteEnabled(true);
    // The creator may have no sprite, which is why the preview's methods test for it as well.
    if (TKVSprite* preview = werksprite_hfdm->Sprite()) {
        preview->SetCursor(crHand);
        preview->SetAutoMouse(false);
        preview->SetChildDrag(false);
        preview->Events.OnClick = [this](TKVSprite*) { werksprite_hfdmClick(); };
    }

    CheckListPictures = new THoofdschermPictureList(this);
    CheckListPictures->SetName(QStringLiteral("CheckListPictures"));
    CheckListPictures->SetBounds(164, 307, 305, 103);
    // Choosing a line only loads the preview; ticking it, through OnChange, decides whether the
    // picture takes part.
    CheckListPictures->OnSelect = [this](TGraphicControl*) { CheckListPicturesClick(); };
    CheckListPictures->OnDblClick = [this](TGraphicControl*) { CheckListPicturesDblClick(); };
    CheckListPictures->OnChange
        = [this](THoofdschermPictureList*, int index, bool checked) { CheckListPicturesChange(index, checked); };

    auto newDecoration = [this](const QString& name, int left, int top, const QString& bitmap, int level) {
        auto* creator = new TKVSpriteCreator(this);
        creator->SetName(name);
        creator->SetResourceHelper(TheResourceHelper);
        creator->SetBounds(left, top, 0, 0);
        creator->SetResourceName(bitmap);
        creator->SetLevel(level);
        creator->SetSpriteEnabled(false);
        return creator;
    };
    KVSpriteCreator1 = newDecoration(QStringLiteral("KVSpriteCreator1"), 12, 28, QStringLiteral("verflogo.bmp"), 1);
    KVSpriteCreator2 = newDecoration(QStringLiteral("KVSpriteCreator2"), 596, 14, QStringLiteral("puzzlogo.bmp"), 2);

    SettingsButton = newButton(QStringLiteral("SettingsButton"), 36, 424, 78, 43, QStringLiteral("Prof_Instel.bmp"));
    SettingsButton->OnClick = [this](TGraphicControl*) { SettingsButtonClick(); };
    EditorSpeedButton
        = newButton(QStringLiteral("EditorSpeedButton"), 116, 424, 78, 43, QStringLiteral("paletknop.bmp"));
    EditorSpeedButton->SetOpacityDisabled(75);
    EditorSpeedButton->OnClick = [this](TGraphicControl*) { EditorSpeedButtonClick(); };
    SetupSoundButton = newButton(QStringLiteral("SetupSoundButton"), 197, 424, 78, 43, QStringLiteral("sound.bmp"));
    SetupSoundButton->SetOpacityDisabled(75);
    SetupSoundButton->OnClick = [this](TGraphicControl*) { SetupSoundButtonClick(); };
    SaveSettingsButton
        = newButton(QStringLiteral("SaveSettingsButton"), 278, 424, 78, 43, QStringLiteral("toflop.bmp"));
    SaveSettingsButton->OnClick = [this](TGraphicControl*) { SaveSettingsButtonClick(); };
    ButtonSelectAll = newButton(QStringLiteral("ButtonSelectAll"), 358, 424, 78, 43, QStringLiteral("SelectAll.bmp"));
    ButtonSelectAll->OnClick = [this](TGraphicControl*) { ButtonSelectAllClick(); };
    ButtonSelectNone
        = newButton(QStringLiteral("ButtonSelectNone"), 439, 424, 78, 43, QStringLiteral("SelectNone.bmp"));
    ButtonSelectNone->OnClick = [this](TGraphicControl*) { ButtonSelectNoneClick(); };
    StartButton = newButton(QStringLiteral("StartButton"), 520, 424, 78, 43, QStringLiteral("Start.bmp"));
    StartButton->OnClick = [this](TGraphicControl*) { StartButtonClick(); };

    // Laid over the foot of the picture list, the only place no picture covers.
    SavedLabel = new TKVLabel(this);
    SavedLabel->SetName(QStringLiteral("SavedLabel"));
    SavedLabel->SetBounds(164, 380, 305, 30);
    SavedLabel->SetColorFrame(RGBColor(0xFF, 0xF4, 0xB0));
    SavedLabel->SetAlignment(TAlignment::taCenter);
    TFont noticeFont;
    noticeFont.Name = QStringLiteral("DejaVu Sans");
    noticeFont.Size = 11;
    noticeFont.Style = fsBold;
    noticeFont.Color = clBlack;
    SavedLabel->SetFont(noticeFont);
    SavedLabel->SetVisible(false);
    SavedTimer = new TTimer(this);
    // Stays off until SaveSettingsButtonClick shows the notice.
    SavedTimer->SetEnabled(false);
    SavedTimer->SetInterval(SavedNoticeMilliseconds);
    // The timer switches itself off at its first tick, which makes it run once per save instead of
    // every 2500 ms.
    SavedTimer->OnTimer = [this](TTimer*) {
        SavedTimer->SetEnabled(false);
        SavedLabel->SetVisible(false);
    };

    KVVolumeControl = new TKVVolumeControl(this);
    KVVolumeControl->SetInterval(50);
    GameSoundPlayer = new TKVAudioClip(this);
    GameSoundPlayer->SetAutoPlay(false);
    GameSoundPlayer->SetAutoRepeat(0);
    // Takes the clip player by reference and the volume control by pointer, so both are made
    // first.
    m_sounds = std::make_unique<TKVSoundArchivePlayer>(*GameSoundPlayer, KVVolumeControl);
    SetUpActionSounds(*m_sounds, m_session);

    KVSetupDialog1 = new TKVSetupDialog(this);
    KVSetupDialog1->SetResourceHelper(TheResourceHelper);
    KVSetupDialog1->SetPictureName(QStringLiteral("IntroQuilo.bmp"));
    KVSoundDialog1 = new TKVSoundDialog(this);
    KVSoundDialog1->SetPictureResourceHelper(TheResourceHelper);
    KVSoundDialog1->SetPictureFileName(QStringLiteral("Luistermannetje.bmp"));
    KVSoundDialog1->SetSoundResourceHelper(SoundResourceHelper);
    KVSoundDialog1->SetSoundActionSample(QStringLiteral("TestActionSound.Ogg"));
    KVSoundDialog1->SetSoundMusicSample(QStringLiteral("TestMusic.mod"));

    // The menu's buttons are held in a group of their own while a key presses them.
    ButtonPress = new TKVButtonPress(this, 100);
    // Only UpdatePreviewTimer switches this on, for a picture whose preview changes from tick to
    // tick.
    delaytimer = new TTimer(this);
    delaytimer->SetEnabled(false);
    delaytimer->SetInterval(1000);
    delaytimer->OnTimer = [this](TTimer*) { delaytimerTimer(); };

    // Tab goes from the activities to the pictures to the buttons. The
    // buttons' group is entered at Start, the one a session needs.
    THoofdschermKeyFocus::TGroup activities(ScenarioButtons.begin(), ScenarioButtons.end());
    // Made last, because it is handed the activity buttons, the picture list, the lower buttons
    // and the LEDs, all of which must exist by now.
    m_keyFocus = std::make_unique<THoofdschermKeyFocus>(*this,
        std::vector<THoofdschermKeyFocus::TGroup> { activities, { CheckListPictures },
            { StartButton, SettingsButton, EditorSpeedButton, SetupSoundButton, SaveSettingsButton, ButtonSelectAll,
                ButtonSelectNone } },
        // The ring round an activity or the list would hide the LEDs beside them.
        std::vector<TGraphicControl*>(ScenarioLeds.begin(), ScenarioLeds.end()));
}

void THoofdscherm::FormCreate()
{
    if (!m_sessionCopy) {
        // The menu works on a copy of its own, so ticking activities leaves the session's options
        // alone until the teacher starts or opens the settings.
        if (m_session.SessionParams) {
            m_sessionCopy = TKVPersistent::CreateCopy<TSessionParams>(
                *m_session.SessionParams, m_session.SessionParams->ApplName());
        } else {
            // Before the first session the host has no options yet: a new user
            // starts from the default options and can press Start at once.
            m_sessionCopy = TKVPersistent::Create<TSessionParams>(TSessionParams::DefaultApplName);
            m_sessionCopy->SetDefaults();
        }
    }
    SetKeyPreview(true);
    if (TKVCursors* cursors = TKVCursors::Instance())
        SetCursor(cursors->CurrentCursor());
    // Sits inside the frame's border: with the frame at 164, 15 the preview lands at 167, 22.
    werksprite_hfdm->SetBounds(KVFrame1->Left() + 3, KVFrame1->Top() + 7, 0, 0);
    ShowScenarioSelection();
    TranslateHints();
    InstallIdleHook();
    // Registered after the controls exist, since Translate rebuilds the list and the hints. The
    // destructor needs the returned value to remove the listener.
    m_languageListener = TProgramDictionaries::Instance().AddLanguageListener([this] { Translate(); });
}

// Runs the menu's idle work whenever the event loop is about to wait. The connection lives as long
// as m_idleContext, so resetting that object is enough to end it.
void THoofdscherm::InstallIdleHook()
{
    m_idleContext = std::make_unique<QObject>();
    auto* dispatcher = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread());
    // Without a dispatcher there is no idle work, and the buttons keep the enabled state they
    // have.
    if (!dispatcher)
        return;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, m_idleContext.get(), [this] {
        if (Visible())
            ApplicationEvents1Idle();
    });
}

// The base class runs first and may choose an action of its own; setting caFree afterwards makes
// sure that closing the menu frees it.
void THoofdscherm::DoClose(TCloseAction& action)
{
    TKVSpriteForm::DoClose(action);
    action = TCloseAction::caFree;
}

// The list has to be filled before a picture is selected, because selecting looks for the
// picture's line.
void THoofdscherm::RefreshMenu()
{
    FillPictureList();
    SelectCurrentPicture();
    m_previewTimerWanted = true;
    // Selecting may already have set the timer under the old value of the flag, so it is settled
    // again here.
    UpdatePreviewTimer();
}

void THoofdscherm::UpdatePreviewTimer()
{
    // Only code 11 takes a new colour at each tick; for any other picture the
    // timer would wake the program to draw the same preview again.
    const int count = std::clamp(m_colorPointCount, 0, TQuiloFile::MaxPoints);
    const bool changes = std::any_of(m_colorPoints.begin(), m_colorPoints.begin() + count,
        [](const TQuiloPoint& point) { return point.Color == 11; });
    delaytimer->SetEnabled(m_previewTimerWanted && changes);
}

void THoofdscherm::PlaceMenu()
{
    if (!m_host)
        return;
    // Without program settings the menu is placed as in the standard mode.
    const TKVScreenMode mode = m_session.ProgramSettings ? m_session.ProgramSettings->Screenmode() : smStandard;
    switch (mode) {
    case smStandard:
    case smFullScreen:
        SetAlign(TAlign::alClient);
        break;
    case smHiddenDeskTop: {
        // The form is hidden while its alignment, size and place change, so the steps in between
        // are not seen. It is shown again only if it was visible before; during construction the
        // constructor's own Show does that.
        const bool wasVisible = Visible();
        Hide();
        SetAlign(TAlign::alNone);
        SetClientSize(LogicalWidth, LogicalHeight);
        // Centres the form in the host and must follow the sizing, as it reads Width and Height. A
        // form 640 wide in a host 1280 wide starts at 320; in a narrower host the left edge
        // becomes negative and both sides are cut off equally.
        SetBounds((m_host->Width() - Width()) / 2, (m_host->Height() - Height()) / 2, Width(), Height());
        if (wasVisible)
            Show();
        break;
    }
    // Leaves the alignment and the place as they are.
    case smNone:
        break;
    }
}

// Finds the button by its tag and not by its place in the array; a number no button carries gives
// nullptr.
TKVSpeedButton* THoofdscherm::ScenarioButtonFor(int n) const
{
    for (TKVSpeedButton* button : ScenarioButtons)
        if (button && button->Tag() == n)
            return button;
    return nullptr;
}

void THoofdscherm::ShowScenarioSelection()
{
    // Each button is set in both directions, so one whose bit has been cleared comes up again.
    for (int n = 1; n <= 8; ++n)
        if (TKVSpeedButton* button = ScenarioButtonFor(n))
            button->SetDown((m_sessionCopy->Scenarios & TKVSessionParams::Bit(n)) != 0);
}

void THoofdscherm::SelectAllScenarios()
{
    // Adds the bits of activities 1 to 8 and leaves other bits alone, whereas SelectNoScenarios
    // clears the whole value.
    for (int n = 1; n <= 8; ++n)
        m_sessionCopy->Scenarios |= TKVSessionParams::Bit(n);
    ShowScenarioSelection();
}

void THoofdscherm::SelectNoScenarios()
{
    m_sessionCopy->Scenarios = 0;
    ShowScenarioSelection();
}

namespace {

// The picture's name as the list shows it, in the user's language, with its
// number of colour points and, when the picture has one, its kind, so that a
// teacher can pick simple pictures for the youngest and richer ones later.
QString PictureLineText(const QString& name, int pointCount, const QString& kind)
{
    // A picture named House with 12 points gives "House (12)"; if its kind is Easy, the line reads
    // "House (12) - Easy". The name and the kind are translated separately.
    QString text = TranslateText(name) + QStringLiteral(" (") + QString::number(pointCount) + QLatin1Char(')');
    if (!kind.isEmpty())
        text += QStringLiteral(" - ") + TranslateText(kind);
    return text;
}

}

void THoofdscherm::AddPictureLines()
{
    // Keeps a line's text, its sort key and the picture's index together while sorting, because
    // the order on the list differs from the order of the files.
    struct TLine {
        QString Text;
        QString Key;
        int Index;
    };
    TQuiloFiles& files = m_session.QuiloFiles();
    std::vector<TLine> lines;
    // A picture without a file gets no line, which is one more reason why a line number must not
    // be used as a picture index.
    for (int i = 0; i < files.ItemCount(); ++i)
        if (const TQuiloFile* file = files.FileByIndex(i)) {
            const QString text = PictureLineText(files.ItemName(i), file->ItemCount(), file->Kind);
            lines.push_back({ text, THoofdschermPictureList::LookupKey(text), i });
        }
    // A teacher looks a picture up by the name the list shows, in the
    // language the list shows it in.
    std::stable_sort(lines.begin(), lines.end(), [](const TLine& a, const TLine& b) { return a.Key < b.Key; });
    // The picture's index goes along as the line's object, and ItemObject gives it back later. If
    // picture 7 sorts to the top, ItemObject(0) is 7. The tick is the opposite of the picture's
    // exclusion.
    for (const TLine& line : lines)
        CheckListPictures->AddItem(line.Text, !files.IsItemExcluded(line.Index), line.Index);
}

void THoofdscherm::FillPictureList()
{
    TQuiloFiles& files = m_session.QuiloFiles();
    CheckListPictures->Clear();
    AddPictureLines();
    if (!files.HasEnoughItems(1)) {
        // With every picture left out no session could run: all take part
        // again, and the list says so.
        files.ExcludeNone();
        // The lines were added before the exclusions were lifted, so their ticks have to be
        // brought into line here.
        CheckListPictures->SetAllChecked(true);
    }
}

void THoofdscherm::Translate()
{
    // The names sort differently in another language: the lines are made
    // again, and the same picture stays selected.
    const int selected = CheckListPictures->ItemObject(CheckListPictures->ItemIndex());
    const int top = CheckListPictures->TopIndex();
    CheckListPictures->Clear();
    // Called directly instead of through FillPictureList, which would tick every picture again if
    // the teacher had just unticked them all.
    AddPictureLines();
    CheckListPictures->SetTopIndex(top);
    CheckListPictures->SetItemIndex(CheckListPictures->IndexOfObject(selected));
    TranslateHints();
}

void THoofdscherm::TranslateHints()
{
    for (int i = 0; i < 8; ++i) {
        // Whether an activity is available depends on its form being registered, so the forms have
        // to be registered before the hints are made for them to be right.
        const QString what = m_session.Forms.Has(TFormFactories::Activity(i + 1))
            ? TranslateText(QStringLiteral("Click to let this activity take part or not"))
            : TranslateText(QStringLiteral("This activity is not available yet"));
        ScenarioButtons[size_t(i)]->SetHint(TActivityNames::Name(i + 1) + QLatin1Char('\n') + what);
    }
    SettingsButton->SetHint(TranslateText(QStringLiteral("Teacher options: colours, puzzle sizes and judging")));
    EditorSpeedButton->SetHint(TranslateText(QStringLiteral("Colouring editor: colour and print a picture yourself")));
    SetupSoundButton->SetHint(TranslateText(QStringLiteral("Sound settings")));
    SaveSettingsButton->SetHint(TranslateText(QStringLiteral("Save these choices in the options file")));
    ButtonSelectAll->SetHint(TranslateText(QStringLiteral("Select all pictures")));
    ButtonSelectNone->SetHint(TranslateText(QStringLiteral("Select no pictures")));
    StartButton->SetHint(TranslateText(QStringLiteral("Start the chosen activities with the chosen pictures")));
    CheckListPictures->SetHint(TranslateText(QStringLiteral("Tick the pictures that take part")));
}

QString THoofdscherm::SelectedPictureName() const
{
    const int index = CheckListPictures->ItemObject(CheckListPictures->ItemIndex());
    TQuiloFiles& files = m_session.QuiloFiles();
    // An index outside the files gives an empty name, which the callers take as nothing selected.
    if (index < 0 || index >= files.ItemCount())
        return QString();
    return files.ItemName(index);
}

void THoofdscherm::SelectCurrentPicture()
{
    QString name = ActionPictureName(m_session);
    // With no current picture in the session, the picture files choose one using the menu's own
    // random numbers.
    if (name.isEmpty())
        name = m_session.QuiloFiles().ChooseNextPicture(m_random);
    const int index = m_session.QuiloFiles().IndexOfName(name);
    if (index < 0) {
        // An unknown name selects nothing and leaves the preview as it is.
        CheckListPictures->SetItemIndex(-1);
        return;
    }
    CheckListPictures->SetItemIndex(CheckListPictures->IndexOfObject(index));
    CheckListPicturesClick();
}

// Loads the selected picture with its colour points and colours it, or empties the preview when
// either part fails. With nothing selected the preview and its points stay as they are.
void THoofdscherm::CheckListPicturesClick()
{
    const QString name = SelectedPictureName();
    TKVSprite* preview = werksprite_hfdm->Sprite();
    if (name.isEmpty() || !preview)
        return;
    // Drops the previous picture's points first, so they cannot be painted on a picture that is
    // not theirs.
    m_colorPointCount = 0;
    bool loaded = false;
    try {
        // A missing stream leaves loaded false and ends in the same empty preview as a picture
        // that cannot be read.
        if (TStream* stream = m_session.QuiloFiles().GetPictureStream(name))
            loaded = preview->LoadFromStream(*stream, true);
        if (loaded)
            m_session.QuiloFiles().GetPicturePoints(name, m_colorPointCount, m_colorPoints);
    } catch (const Exception&) {
        // A picture that cannot be read shows an empty preview; the menu
        // itself goes on.
        loaded = false;
    }
    if (!loaded) {
        m_colorPointCount = 0;
        TKVUpdateScope update(*preview);
        preview->ClearElements();
        // With the count at 0 nothing changes from tick to tick, so this switches the timer off.
        UpdatePreviewTimer();
        return;
    }
    UpdatePreviewTimer();
    ColourPreview();
}

// Takes the preview's picture as a bitmap, fills the area round each colour point and puts the
// result back. It starts from what the preview shows now, so a repeated call paints over its own
// earlier colours.
void THoofdscherm::ColourPreview()
{
    TKVSprite* preview = werksprite_hfdm->Sprite();
    if (!preview || !preview->Surface() || preview->ElementCount() == 0)
        return;
    TKVUpdateScope update(*preview->Surface());
    std::unique_ptr<TBitmap> image = preview->ToBitmap();
    if (!image || image->Empty())
        return;
    TCanvas canvas(&image->Image());
    canvas.Brush.Style = TBrushStyle::bsSolid;
    const int count = std::clamp(m_colorPointCount, 0, TQuiloFile::MaxPoints);
    for (int i = 0; i < count; ++i) {
        const TQuiloPoint& point = m_colorPoints[size_t(i)];
        const std::optional<TColor> colour = PreviewColour(point.Color, m_random);
        // Points with an unknown code or outside the bitmap are passed over. For a bitmap 300
        // wide, X may run from 0 to 299.
        if (!colour || point.X < 0 || point.Y < 0 || point.X >= image->Width() || point.Y >= image->Height())
            continue;
        canvas.Brush.Color = *colour;
        // The fill stops only at black, whatever colour the area has already. That is what lets a
        // second pass replace the first one's colours; a fill that followed the present colour
        // would stop at other shades.
        canvas.FloodFill(point.X, point.Y, clBlack, TFillStyle::fsBorder);
    }
    preview->AddBitmap(*image, true);
}

// Colouring again gives the points with code 11 new colours, while the others come out the same.
void THoofdscherm::CheckListPicturesDblClick() { ColourPreview(); }

void THoofdscherm::werksprite_hfdmClick()
{
    if (m_colorPointCount > 0)
        ColourPreview();
}

void THoofdscherm::delaytimerTimer()
{
    // The timer goes on ticking while the preview is hidden, but the work of filling is left out.
    if (werksprite_hfdm->SpriteVisible())
        ColourPreview();
}

void THoofdscherm::CheckListPicturesChange(int index, bool checked)
{
    TQuiloFiles& files = m_session.QuiloFiles();
    // The event gives a line number; the picture files need the index stored with that line.
    const int picture = CheckListPictures->ItemObject(index);
    if (picture < 0 || picture >= files.ItemCount())
        return;
    files.SetExcluded(picture, !checked);
    // Only a tick sets this flag; removing a tick leaves it as it was.
    if (checked)
        files.ApplyExcludes = true;
}

void THoofdscherm::ButtonSelectAllClick()
{
    // The picture files and the ticks on the list hold the same choice, so both are changed
    // together, here and in ButtonSelectNoneClick.
    m_session.QuiloFiles().ExcludeNone();
    m_session.QuiloFiles().ApplyExcludes = true;
    CheckListPictures->SetAllChecked(true);
}

void THoofdscherm::ButtonSelectNoneClick()
{
    // Leaving out every picture is allowed for the moment: the idle work then disables Start and
    // the editor until a picture is ticked. If the list is filled anew through FillPictureList
    // before that, all pictures take part again.
    m_session.QuiloFiles().ExcludeAll();
    CheckListPictures->SetAllChecked(false);
}

// Sets the buttons from the present choices, so the methods that change a choice need not do so
// themselves. It runs often and therefore only reads state and enables or disables.
void THoofdscherm::ApplicationEvents1Idle()
{
    TQuiloFiles& files = m_session.QuiloFiles();
    const bool anyIncluded = files.HasEnoughItems(1);
    // With 3 of 40 pictures excluded both selection buttons are enabled; with none excluded only
    // Select none is, and with all 40 excluded only Select all.
    ButtonSelectAll->SetEnabled(files.ExcludedCount() > 0);
    ButtonSelectNone->SetEnabled(files.ExcludedCount() < files.ItemCount());
    // A session needs at least one activity and one picture.
    StartButton->SetEnabled(m_sessionCopy->CountAllowed() > 0 && anyIncluded);
    EditorSpeedButton->SetEnabled(anyIncluded && m_session.Forms.Has(EditorFormName));
}

void THoofdscherm::PressButton(TKVSpeedButton* button, int milliseconds) { ButtonPress->Press(button, milliseconds); }

TKVSpeedButton* THoofdscherm::PushedButton() const { return ButtonPress->PushedButton(); }

void THoofdscherm::ScenarioButtonClick(TKVSpeedButton* sender)
{
    const int n = int(sender->Tag());
    // A tag outside the range has no bit in Scenarios and is ignored.
    if (n < 1 || n > TKVSessionParams::MaxScenario)
        return;
    // Relies on the button having changed already when its click arrives: Down is the new state,
    // so a button just pressed sets its bit.
    if (sender->Down())
        m_sessionCopy->Scenarios |= TKVSessionParams::Bit(n);
    else
        m_sessionCopy->Scenarios &= ~TKVSessionParams::Bit(n);
}

// Hands the menu's choices to the session, chooses the picture to begin with and lets the host
// take over. The argument tells the host whether a session or the colouring editor is wanted.
void THoofdscherm::StartSession(intptr_t how)
{
    // An existing object is filled instead of replaced, so pointers to it stay valid; only the
    // first start creates one.
    if (m_session.SessionParams)
        m_session.SessionParams->Assign(m_sessionCopy.get());
    else
        m_session.SessionParams = TKVPersistent::CreateCopy<TSessionParams>(*m_sessionCopy, m_sessionCopy->ApplName());
    // Has to follow the copying above, as it uses the session options' own random numbers and
    // stores its result in them.
    m_session.SessionParams->PendingPicture
        = m_session.QuiloFiles().ChooseNextPicture(m_session.SessionParams->Random());
    // With action sounds off nothing is drawn, and the sounds picked earlier stay in place.
    if (m_session.ProgramSettings && m_session.ProgramSettings->ActionSoundsEnabled())
        DrawSessionSounds();
    // Posted and not sent, so this click is finished before the host acts on it.
    PostMessage(m_host, WM_KIESSCENARIO, 1, how);
}

void THoofdscherm::StartButtonClick()
{
    // The start is passed on as a callback, so that it can wait until a child has been chosen.
    // Whether to ask comes from the menu's own copy of the options.
    TChildPicker::ShowOrStart(m_session, this, m_sessionCopy->opt_askchild, [this] { StartSession(ksStartSession); });
}

// Goes to the editor without the child picker that Start passes through.
void THoofdscherm::EditorSpeedButtonClick() { StartSession(ksColouringEditor); }

// Lends the menu's choices to the options form and takes them back afterwards. The order is fixed:
// picture choices into the copy, copy into the session, dialog, session back into the copy, and
// then the list and the preview.
void THoofdscherm::SettingsButtonClick()
{
    // The name is kept and not the index, which may shift when drawings are added or removed.
    const QString remembered = SelectedPictureName();
    TQuiloFiles& files = m_session.QuiloFiles();
    // Must come before the copying below, or the options form would not see the latest picture
    // choices.
    if (m_sessionCopy->DataSettings)
        files.SaveToSettings(*m_sessionCopy->DataSettings);
    if (m_session.SessionParams)
        m_session.SessionParams->Assign(m_sessionCopy.get());
    else
        m_session.SessionParams = TKVPersistent::CreateCopy<TSessionParams>(*m_sessionCopy, m_sessionCopy->ApplName());

    // The menu can be deleted while the modal form is open. The token is a local variable, so it
    // can still be asked afterwards, when the members may be gone.
    const auto life = LifeToken();
    if (m_session.OptionsForm)
        m_session.OptionsForm->ShowModal();
    if (life.expired() || !m_session.SessionParams)
        return;

    m_sessionCopy->Assign(m_session.SessionParams.get());
    ShowScenarioSelection();
    // The exclusions have to be in place before FillPictureList, which takes the ticks from them.
    if (m_session.SessionParams->DataSettings)
        files.ApplySettings(*m_session.SessionParams->DataSettings);
    // The teacher may have added or removed drawings: the list shows the
    // pictures as they are now. A drawing just added is selected and shown,
    // so the teacher sees it at once; a removed picture that was selected
    // makes way for another one.
    FillPictureList();
    const QString added = m_session.OptionsForm ? m_session.OptionsForm->LastAddedDrawing() : QString();
    const QString shown = files.IndexOfName(added) >= 0 ? added : remembered;
    // When neither name exists any more the empty name makes SelectCurrentPicture choose another
    // picture.
    if (m_session.ActionParams)
        m_session.ActionParams->CurrPictureName = files.IndexOfName(shown) >= 0 ? shown : QString();
    SelectCurrentPicture();
}

void THoofdscherm::SetupSoundButtonClick()
{
    if (m_session.ProgramSettings)
        KVSoundDialog1->Execute(*m_session.ProgramSettings);
}

void THoofdscherm::SaveSettingsButtonClick()
{
    // The teacher keeps today's choices for the next start, in the current
    // options file, exactly as the teacher options' Save keeps them.
    const auto life = LifeToken();
    // The notice appears only after a successful save, and only if the form still exists.
    if (!TSetupProgForm::SaveOptions(m_session, *m_sessionCopy) || life.expired())
        return;
    SavedLabel->SetCaption(TranslateText(QStringLiteral("Choices saved in %s"))
                               .replace(QStringLiteral("%s"), QFileInfo(m_session.OptionsFileName).fileName()));
    SavedLabel->SetVisible(true);
    SavedLabel->BringToFront();
    // Switching off and on starts the interval anew: a second save 2000 ms after the first keeps
    // the notice for another 2500 ms instead of the 500 that were left.
    SavedTimer->SetEnabled(false);
    SavedTimer->SetEnabled(true);
}

void THoofdscherm::DrawSessionSounds()
{
    // Ten different picks from First..Last, or none when the range is smaller.
    auto drawDistinct = [this](int first, int last) {
        m_soundPicks.fill(0);
        // Nine sounds run from 0 to 8, so 8 - 0 + 1 = 9 is fewer than the ten picks and nothing is
        // drawn. Without this test the loop below could never find a tenth different number.
        if (last - first + 1 < int(m_soundPicks.size()))
            return false;
        for (size_t k = 0; k < m_soundPicks.size(); ++k) {
            int pick = 0;
            // Draws again until the number differs from the k picks already made. Only those are
            // compared, so the zeros filled in above do not count as picks.
            do
                pick = first + m_random.Below(last - first + 1);
            while (std::find(m_soundPicks.begin(), m_soundPicks.begin() + ptrdiff_t(k), pick)
                != m_soundPicks.begin() + ptrdiff_t(k));
            m_soundPicks[k] = pick;
        }
        return true;
    };
    // An empty list makes last -1 and the range 0, so nothing is read from it. When the draw
    // fails, the session keeps the sounds it had.
    if (drawDistinct(0, int(m_session.SuccessSoundList.size()) - 1))
        for (size_t k = 1; k <= m_soundPicks.size(); ++k)
            m_session.SuccessSounds[k] = m_session.SuccessSoundList.at(m_soundPicks[k - 1]);
    if (drawDistinct(0, int(m_session.FailureSoundList.size()) - 1))
        for (size_t k = 1; k <= m_soundPicks.size(); ++k)
            m_session.FailureSounds[k] = m_session.FailureSoundList.at(m_soundPicks[k - 1]);
}

void THoofdscherm::PlayMenuSound(int kind)
{
    switch (kind) {
    case msSoundOn:
        m_sounds->PlayEnciphered(QStringLiteral("SoundOn.kof"));
        break;
    case msSoundOff:
        m_sounds->PlayEnciphered(QStringLiteral("SoundOff.kof"));
        break;
    case msTimeEnd:
        m_sounds->PlayEnciphered(QStringLiteral("TimeEnd.kof"));
        break;
    // Any other kind plays nothing.
    default:
        break;
    }
}

void THoofdscherm::ShowProgramSettings()
{
    if (!m_session.ProgramSettings)
        return;
    // The form may be deleted while this dialog is open, so the token is checked before a member
    // is used again.
    const auto life = LifeToken();
    const bool confirmed = KVSetupDialog1->Execute(*m_session.ProgramSettings);
    if (life.expired())
        return;
    // The menu is placed anew only when the host has a function for its screen mode and that
    // function reports true; cancelling the dialog changes nothing.
    if (confirmed)
        if (m_session.ApplyHostScreenMode && m_session.ApplyHostScreenMode())
            PlaceMenu();
    // Both after confirming and after cancelling, the keyboard goes back to the menu.
    SetFocus();
}

void THoofdscherm::NextPointerCursor()
{
    if (TKVCursors* cursors = TKVCursors::Instance())
        SetCursor(cursors->NextCursor());
}

void THoofdscherm::WndProc(TMessage& message)
{
    // A held key repeats only where repeating makes sense, moving through the
    // picture list or the ring over a group; any other key (Space above all)
    // acts once however long it is held.
    const bool keyMessage = message.Msg == WM_KEYDOWN || message.Msg == WM_CHAR;
    // WM_CHAR does not count as moving, so a held letter is typed once, while a held arrow key
    // goes on moving.
    const bool moves = message.Msg == WM_KEYDOWN
        && (IsListKey(int(message.WParam)) || TKeyNavigation::DirectionOfVirtualKey(int(message.WParam)));
    if (keyMessage && (message.LParam & KF_REPEAT) && !moves) {
        // The message ends here, so neither KeyDown nor KeyPress sees the repeat.
        message.Result = 0;
        return;
    }
    // Comes before the wheel is handled, because that branch returns early and turning the wheel
    // must hide the ring too.
    PointerUsed(message);
    if (message.Msg == WM_MOUSEWHEEL) {
        // The picture list scrolls under the wheel; three lines a notch.
        const QPoint point(LParamX(message.LParam), LParamY(message.LParam));
        if (CheckListPictures->BoundsRect().contains(point)) {
            // The turn is a signed number in the upper word. One notch down arrives as 0xFF88,
            // which the cast to int16_t makes -120, and the list scrolls 3 lines down; unsigned it
            // would look like a turn up.
            const int delta = int16_t(uint16_t((message.WParam >> 16) & 0xFFFF));
            CheckListPictures->ScrollBy(delta > 0 ? -3 : 3);
            message.Result = 0;
            return;
        }
    }
    TKVSpriteForm::WndProc(message);
}

// The first branch that fits wins, so the order counts: FocusKey comes before the list keys
// because it takes the arrows while the ring is on a button. Setting key to 0 keeps the base class
// from acting on it.
void THoofdscherm::KeyDown(int& key, TShiftState shift)
{
    const bool ctrl = shift & ssCtrl;
    const bool alt = shift & ssAlt;
    const bool shiftKey = shift & ssShift;
    const bool none = !ctrl && !alt && !shiftKey;

    // Swallows Shift+F10, Ctrl+F10 and Alt+F4, so none of them closes the menu by way of the base
    // class.
    if ((key == VK_F10 && (shiftKey || ctrl)) || (key == VK_F4 && alt)) {
        key = 0;
    } else if (key == VK_F10 && none) {
        key = 0;
        // Asks the host to close; the message is posted, so this key is finished first.
        PostMessage(m_host, WM_SLUITSCENARIO, 0, 0);
    } else if (key == VK_F1 && ctrl) {
        key = 0;
        ShowProgramSettings();
        // Returns without calling the base class, since the form may have been deleted while the
        // dialog was open.
        return;
    } else if (key == VK_F3 && ctrl) {
        // The key presses the button itself and so takes the same path as a mouse click. The
        // enabled state is tested here because PressButton does not look at it.
        if (SetupSoundButton->Enabled())
            PressButton(SetupSoundButton, 150);
    } else if (key == VK_F2 && none) {
        NextPointerCursor();
    } else if (key == VK_F2 && ctrl) {
        if (SettingsButton->Enabled())
            PressButton(SettingsButton, 150);
    } else if (key == VK_F10 && alt) {
        key = 0;
        // The confirming sound is heard only after switching on; switching off stays silent.
        if (m_session.SoundCardFound && m_session.ProgramSettings) {
            m_session.ProgramSettings->SetActionSoundsEnabled(!m_session.ProgramSettings->ActionSoundsEnabled());
            if (m_session.ProgramSettings->ActionSoundsEnabled())
                PlayMenuSound(msSoundOn);
        }
    } else if ((key == 'A' || key == 'X') && !CheckListPictures->TypingAhead()) {
        // Within a picture name being typed the letter belongs to the name.
        m_letterTaken = true;
        if (key == 'A')
            SelectAllScenarios();
        else
            SelectNoScenarios();
    } else if (key == VK_RETURN && none) {
        // Enter presses Start wherever the ring is; Space is the key that acts on the focused
        // control.
        if (StartButton->Enabled())
            PressButton(StartButton, 150);
    } else if (FocusKey(key, shift)) {
        key = 0;
    } else if (IsListKey(key)) {
        // These keys move the list's selection as in any list, wherever the
        // ring is.
        switch (key) {
        case VK_UP:
        case VK_DOWN:
            CheckListPictures->MoveSelection(key == VK_UP ? -1 : 1);
            break;
        case VK_PRIOR:
        case VK_NEXT:
            CheckListPictures->MovePages(key == VK_PRIOR ? -1 : 1);
            break;
        case VK_HOME:
            CheckListPictures->SelectLine(0);
            break;
        case VK_END:
            CheckListPictures->SelectLine(CheckListPictures->Count() - 1);
            break;
        }
    }
    TKVSpriteForm::KeyDown(key, shift);
}

void THoofdscherm::KeyPress(QChar& key)
{
    // Reads the flag and clears it in one step. KeyDown sets it for A and X, and the character of
    // the same key press follows here; without it that letter would also start a search in the
    // picture list. The next letter is free again.
    const bool taken = std::exchange(m_letterTaken, false);
    // The first letters of a picture name select it, as in any list.
    if (!taken && key.isLetterOrNumber())
        CheckListPictures->TypeAhead(key);
    TKVSpriteForm::KeyPress(key);
}

// WndProc uses this too, to decide which held keys may repeat, so a key added here will repeat as
// well.
bool THoofdscherm::IsListKey(int key)
{
    return key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT || key == VK_HOME || key == VK_END;
}

// Handles the keys of the focus ring and returns true when the key is used up, after which KeyDown
// clears it. False lets KeyDown go on to the list keys.
bool THoofdscherm::FocusKey(int key, TShiftState shift)
{
    THoofdschermKeyFocus& focus = *m_keyFocus;
    // Read before anything changes, because Reveal alters it and the test near the end needs the
    // earlier state.
    const bool shown = focus.Visible();
    const bool plain = !(shift & (ssCtrl | ssAlt | ssShift));
    const std::optional<TKeyDirection> direction = TKeyNavigation::DirectionOfVirtualKey(key);
    if (key == VK_TAB && !(shift & (ssCtrl | ssAlt))) {
        // The first Tab shows where the focus is; the next ones move it.
        if (shown)
            focus.NextGroup(shift & ssShift);
        else
            focus.Reveal();
    } else if (key == VK_SPACE && plain) {
        // Space acts only on a focus the user can see.
        if (shown)
            ActOnFocus();
    } else if (direction && plain) {
        // With no ring shown, Down returns false and moves the list, while Right reveals the ring.
        // With the ring on a button, Down steps within the group.
        const bool onList = !shown || focus.Focused() == CheckListPictures;
        // Up and Down stay the list's own while the list has the focus and
        // while no ring shows, as they were before there was a ring.
        if (onList && (key == VK_UP || key == VK_DOWN))
            return false;
        if (!shown)
            focus.Reveal();
        else if (!onList)
            focus.Step(*direction);
    } else {
        return false;
    }
    // Keeps the pointer's place at the moment the ring appears, so that PointerUsed can tell a
    // real movement from a move message at the same spot.
    if (!shown && focus.Visible())
        m_pointerAtReveal = TPointerWatch::PointerOn(*this);
    // Also reached by Space while no ring shows, and by Left or Right while the list has the
    // focus; those keys are used up without effect.
    return true;
}

void THoofdscherm::ActOnFocus()
{
    TGraphicControl* focused = m_keyFocus->Focused();
    if (focused == CheckListPictures) {
        // With no line selected there is nothing to tick.
        if (CheckListPictures->ItemIndex() >= 0)
            CheckListPictures->ToggleSelected();
        return;
    }
    // A button shows pressed for a moment and then clicks, as Enter presses Start.
    auto* button = dynamic_cast<TKVSpeedButton*>(focused);
    // The cast gives nullptr for a control that is not a button, and a disabled button ignores the
    // key.
    if (button && button->Enabled())
        PressButton(button, 150);
}

void THoofdscherm::PointerUsed(const TMessage& message)
{
    // Messages can arrive while CreateComponents is still at work, before m_keyFocus exists.
    if (!m_keyFocus || !m_keyFocus->Visible())
        return;
    switch (message.Msg) {
    case WM_MOUSEMOVE:
        // A move message at the place where the pointer already was is no sign that the mouse is
        // in use, so the ring stays.
        if (m_pointerAtReveal == QPoint(LParamX(message.LParam), LParamY(message.LParam)))
            return;
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
        break;
    default:
        // Keys and all other messages leave the ring as it is.
        return;
    }
    m_keyFocus->Hide();
}
