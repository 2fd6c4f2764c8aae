// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TMainForm.h"

#include "data/KVUtils.h"
#include "data/TActionParams.h"
#include "data/TKVPersistent.h"
#include "data/TQuiloFiles.h"
#include "data/TSessionParams.h"
#include "desktop/TKVCursors.h"
#include "desktop/TKVDisplaySystem.h"
#include "desktop/TStandardWindowSize.h"
#include "dialogs/TKVExitDialog.h"
#include "platform/ProgramVersion.h"
#include "platform/TApplication.h"
#include "platform/TDialogs.h"
#include "settings/TKVMouseSpeed.h"
#include "settings/TKVSysReg.h"
#include "settings/TOptionsFolder.h"
#include "settings/TProgramDictionaries.h"
#include "shell/HostMessages.h"
#include "shell/TFormFactories.h"
#include "shell/THoofdscherm.h"
#include "shell/TSession.h"
#include "shell/TSetupProgForm.h"
#include "shell/TStartup.h"
#include "sprites/TKVSpriteControl.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <utility>

namespace {

const QString ProgramTitle = QString::fromUtf8(N_("Quilo"));

// What the user is told when an activity fails; the details go to standard error.
QString ActivityErrorText()
{
    return TranslateText(QStringLiteral("Something went wrong in this activity. Quilo goes back to the menu."));
}

const QScreen* ScreenOf(const QWidget* window)
{
    return window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

QRect ScreenArea(const QWidget* window)
{
    const QScreen* screen = ScreenOf(window);
    return screen ? screen->geometry() : QRect(0, 0, LogicalWidth, LogicalHeight);
}

// The screen without its panels.
QRect FreeArea(const QWidget* window)
{
    const QScreen* screen = ScreenOf(window);
    return screen ? screen->availableGeometry() : QRect(0, 0, LogicalWidth, LogicalHeight);
}

// The window manager's frame, once the window has one; before the first show
// a typical title bar and border stand in for it.
QMargins FrameOf(const QWidget* window)
{
    if (window && window->windowHandle()) {
        const QMargins known = window->windowHandle()->frameMargins();
        if (!known.isNull())
            return known;
    }
    return QMargins(4, 30, 4, 4);
}

}

TMainForm::TMainForm(std::unique_ptr<TSession> session, TComponent* owner)
    : TKVSpriteForm(owner)
    , m_session(session ? std::move(session) : std::make_unique<TSession>())
{
    SetName(QStringLiteral("MainForm"));
    SetBorderStyle(TBorderStyle::bsSingle);
    m_settings = new TKVProgramSettings(this);
    m_settings->SetName(QStringLiteral("ProgramSettings"));
    KVExitDialog1 = new TKVExitDialog(this);
    KVExitDialog1->SetName(QStringLiteral("KVExitDialog1"));

    m_session->Host = this;
    m_session->ProgramSettings = m_settings;
    m_session->ApplyHostScreenMode = [this] { return ApplyScreenMode(); };
    if (!m_session->ActionParams)
        m_session->ActionParams = TKVPersistent::Create<TActionParams>();
    Application().SetMainForm(this);
    m_previousOnException
        = std::exchange(Application().OnException, [this](const QString& text) { ApplicationException(text); });

    MenuFactory = [](TMainForm& host) -> TForm* { return new THoofdscherm(host.Session()); };
    ExitQuestion = [this] {
        KVExitDialog1->SetProgramFolder(m_session->ExecDir);
        return KVExitDialog1->Execute();
    };
    OnShow = [this](TForm*) { FormShow(); };
    OnActivate = [this](TForm*) { FormActivate(); };
    OnCloseQuery = [this](TForm*, bool& canClose) { FormCloseQuery(canClose); };
    m_languageListener = TProgramDictionaries::Instance().AddLanguageListener([this] { UpdateCaption(); });
    FormCreate();
}

TMainForm::~TMainForm()
{
    // Whoever watches the host's window from outside stops asking it now,
    // while the window lives on through the base's destructor.
    ExpireLifeToken();
    m_session->OptionsForm.reset();
    TProgramDictionaries::Instance().RemoveLanguageListener(m_languageListener);
    RestoreMouseSpeed();
    // The children are windows inside ours; they go first, while we are whole.
    delete std::exchange(m_activity, nullptr);
    delete std::exchange(m_menu, nullptr);
    m_session->Host = nullptr;
    m_session->ProgramSettings = nullptr;
    m_session->ApplyHostScreenMode = nullptr;
    if (Application().MainForm() == this)
        Application().SetMainForm(nullptr);
    Application().OnException = std::move(m_previousOnException);
    DestroyComponents();
}

void TMainForm::CreateOptionsForm() { m_session->OptionsForm = std::make_unique<TSetupProgForm>(*m_session, Widget()); }

void TMainForm::FormCreate()
{
    if (TKVSysReg* registry = TKVSysReg::Instance())
        registry->SetAppKey(TranslateText(ProgramTitle).trimmed());
    ReadOptionsDir();
    // The version shown is the one the program was built as, the same that
    // its command line reports.
    m_session->ExecVersionText = QString::fromLatin1(ProgramVersion);
    ScanSoundArchive();

    // The host's own choice of settings, before the stored ones are read.
    m_settings->SetChildDragmode(false);
    m_settings->SetMouseSpeed(1);
    m_settings->SetActionSoundsEnabled(false);
    m_settings->SetRealSoundEnabled(false);
    m_settings->SetSpeechEnabled(false);
    m_settings->SetMusicEnabled(false);
    m_settings->SetUseSettings(UsedSettings());
    m_settings->LinkDictionary(&TProgramDictionaries::Instance().Program());
    m_settings->ReadAll();

    SaveMouseSpeed();
    ApplyMouseSpeed();
    SetKeyPreview(false);
    SetColor(m_settings->BackGroundColor());
    m_firstActivation = true;
    m_firstShow = true;
}

TKVUseSettings TMainForm::UsedSettings()
{
    // Music is among them since the program has a tune of its own; it stays
    // off until the teacher switches it on.
    return { useScreenmode, useScreenSaverActive, useBackGroundColor, useChildDragmode, useMouseSpeed,
        useProgramLanguage, useActionSound, useMusic };
}

void TMainForm::ReadOptionsDir()
{
    m_session->OptionsDir = TOptionsFolder::Choose(m_settings->VariableDataPath(), m_session->ExecDir,
        TSession::DefaultOptionsFileName, TOptionsFolder::DefaultUserDataFolder(),
        m_session->DataInstalled ? TOptionsFolder::TDataFiles::Installed : TOptionsFolder::TDataFiles::BesideProgram);
}

void TMainForm::ScanSoundArchive()
{
    TStartup::TSoundLists lists = TStartup::ScanSoundArchive(m_session->ExecDir);
    m_session->SuccessSoundList = std::move(lists.Success);
    m_session->FailureSoundList = std::move(lists.Failure);
}

void TMainForm::SaveMouseSpeed()
{
    if (TKVMouseSpeed::Available())
        m_savedMouseSpeed = TKVMouseSpeed::Get();
}

void TMainForm::ApplyMouseSpeed()
{
    if (TKVMouseSpeed::Available())
        TKVMouseSpeed::Set(m_settings->MouseSpeed());
}

void TMainForm::RestoreMouseSpeed()
{
    // A value above zero is what counts as a saved speed. Without one the system's speed is left
    // alone.
    if (TKVMouseSpeed::Available() && m_savedMouseSpeed > 0)
        TKVMouseSpeed::Set(m_savedMouseSpeed);
}

void TMainForm::FormShow()
{
    // The menu works on a copy of the session's options, so they must exist
    // before it does, even when the window system has not activated us yet.
    if (m_firstActivation)
        FirstActivation();
    if (m_firstShow) {
        CreateHoofdscherm();
        if (TForm* logo = m_session->Forms.Create(TFormFactories::Logo, *m_session, nullptr)) {
            logo->Update();
            logo->ShowModal();
            logo->Hide();
            delete logo;
        }
        m_firstShow = false;
    }
    RefreshMenu();
}

void TMainForm::FormActivate()
{
    m_settings->SelectLanguage(m_settings->ProgramLanguage());
    const QString title = TranslateText(ProgramTitle);
    // Activation comes back after every dialog (printing, a question): the
    // title that names the open activity and its picture stays.
    if (m_activity)
        UpdateCaption();
    else
        SetCaption(title);
    Application().SetTitle(title);
    if (m_firstActivation)
        FirstActivation();
    if (TKVCursors* cursors = TKVCursors::Instance())
        SetCursor(cursors->CurrentCursor());
}

void TMainForm::FirstActivation()
{
    // The order matters: defaults first, then the stored file over them, then the limit to
    // activities that have a form, and the data settings last, so that the files follow the values
    // that were loaded.
    m_settings->SelectLanguage(m_settings->ProgramLanguage());
    auto& options = m_session->SessionParams;
    options = TKVPersistent::Create<TSessionParams>(TSessionParams::DefaultApplName);
    options->SetDefaults();
    LoadStartingOptions();
    LimitDrawToActivityForms();
    if (options->DataSettings)
        m_session->QuiloFiles().ApplySettings(*options->DataSettings);
    m_firstActivation = false;
}

void TMainForm::LimitDrawToActivityForms()
{
    if (!m_session->SessionParams)
        return;
    TKVSessionParams::TKVScenarios playable = 0;
    for (int n = 1; n <= TKVSessionParams::MaxScenario; ++n)
        if (m_session->Forms.Has(TFormFactories::Activity(n)))
            playable |= TKVSessionParams::Bit(n);
    m_session->SessionParams->Playable = playable;
}

void TMainForm::LoadStartingOptions()
{
    // The first menu starts from the current options file: the one shipped
    // with the program, or the teacher's last saved choices. A file that
    // cannot be read leaves the default options.
    TSessionParams& options = *m_session->SessionParams;
    const QString fileName = QDir(m_session->OptionsDir).filePath(m_session->OptionsFileName);
    if (QFileInfo::exists(fileName)) {
        try {
            options.LoadFromFile(fileName);
        } catch (const std::exception&) {
        }
    }
    // Only an activity the program has a form for can take part.
    for (int n = 1; n <= options.ScenarioCount(); ++n)
        if (!m_session->Forms.Has(TFormFactories::Activity(n)))
            options.Scenarios &= ~TKVSessionParams::Bit(n);
}

void TMainForm::FormCloseQuery(bool& canClose)
{
    if (m_activity) {
        // Closing during an activity means going back to the menu.
        canClose = false;
        CloseScenForm();
        CreateHoofdscherm();
        RefreshMenu();
        return;
    }
    canClose = ExitQuestion && ExitQuestion();
    if (canClose && m_windowSizeGiven)
        m_settings->WriteWindowSize();
}

void TMainForm::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_KIESSCENARIO:
    case WM_SLUITSCENARIO:
        try {
            if (message.Msg == WM_KIESSCENARIO)
                KiesScenario(message.LParam);
            else
                SluitScenario();
        } catch (...) {
            ShowActivityError(TApplication::ErrorText(std::current_exception()));
        }
        return;
    case CM_DIALOGKEY:
        // Dialog keys never move the focus or press buttons: every form sees
        // its keys through its own key handling instead.
        message.Result = 0;
        return;
    default:
        TKVSpriteForm::WndProc(message);
    }
}

void TMainForm::ShowActivityError(const QString& text)
{
    // An activity that cannot be built must not leave the child with an empty
    // window: say so and go back to the menu.
    std::fprintf(stderr, "quilo: an activity could not be opened: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    MessageDlg(ActivityErrorText(), TMsgDlgType::mtError, mbOK);
    try {
        if (!m_activity && !m_menu)
            ReturnToMenu();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quilo: the menu could not be opened: %s\n", error.what());
        std::fflush(stderr);
    }
}

void TMainForm::ApplicationException(const QString&)
{
    // The technical text is already on standard error. An activity that
    // failed once may fail at every tick until it is gone: one message is
    // enough for them all.
    if (m_errorPending)
        return;
    m_errorPending = true;
    if (m_activity) {
        PostMessage(this, WM_SLUITSCENARIO);
        ShowErrorSoon(ActivityErrorText());
    } else {
        ShowErrorSoon(TranslateText(QStringLiteral("Something went wrong. Quilo goes on.")));
    }
}

void TMainForm::ShowErrorSoon(const QString& plainText)
{
    // Not from inside the handler that failed (a paint, a drag): from the
    // loop, after the close posted before it.
    QMetaObject::invokeMethod(
        Widget(),
        [this, plainText] {
            MessageDlg(plainText, TMsgDlgType::mtError, mbOK);
            m_errorPending = false;
        },
        Qt::QueuedConnection);
}

void TMainForm::Resize()
{
    TKVSpriteForm::Resize();
    // A size the user gives the standard window is kept for the next start.
    if (!m_placingWindow && m_appliedScreenMode == smStandard && WindowState() == TWindowState::wsNormal && Visible()
        && !Widget()->isMaximized() && !Widget()->isFullScreen() && QSize(Width(), Height()) != m_placedSize) {
        m_settings->SetWindowSize(QSize(Width(), Height()));
        m_windowSizeGiven = true;
    }
    for (TForm* child : ChildForms())
        if (child->Align() != TAlign::alClient)
            PlaceChild(child);
}

void TMainForm::AdoptChild(TForm* child)
{
    if (child->Parent() != this)
        child->SetParent(this);
    // A child is drawn as part of this window, so it loses its own border before its bounds are
    // set.
    child->SetBorderStyle(TBorderStyle::bsNone);
    PlaceChild(child);
}

void TMainForm::PlaceChild(TForm* child)
{
    if (!child)
        return;
    // In this mode the window covers the whole screen while the child keeps its logical size in
    // the middle: a window 200 wider than LogicalWidth puts it at x = 100. Alignment is switched
    // off first so that it does not override these bounds. In the other modes the child fills the
    // window.
    if (m_settings->Screenmode() == smHiddenDeskTop) {
        child->SetAlign(TAlign::alNone);
        child->SetBounds((Width() - LogicalWidth) / 2, (Height() - LogicalHeight) / 2, LogicalWidth, LogicalHeight);
    } else {
        child->SetAlign(TAlign::alClient);
    }
}

void TMainForm::CreateHoofdscherm()
{
    // Makes repeated calls harmless: a menu that is already there stays, and its state is kept.
    if (m_menu)
        return;
    TForm* menu = MenuFactory ? MenuFactory(*this) : nullptr;
    if (!menu)
        return;
    AdoptChild(menu);
    // Recorded before it is shown, so that whatever Show sets off already finds the menu.
    m_menu = menu;
    menu->Show();
    menu->SetFocus();
    SetCaption(TranslateText(ProgramTitle));
}

void TMainForm::CloseHoofdscherm()
{
    // Emptying the member first means that a call coming back in while the menu closes finds
    // nothing left to close.
    TForm* menu = std::exchange(m_menu, nullptr);
    if (!menu)
        return;
    menu->Close();
    // The menu frees itself when closed; releasing it again is harmless and
    // makes sure of it.
    menu->Release();
    // The title goes with the menu; opening an activity or a new menu writes the next one.
    SetCaption(QString());
}

void TMainForm::CloseScenForm()
{
    // Cleared before closing, as for the menu. It also makes FormCloseQuery treat the window as
    // having no activity from here on.
    TForm* activity = std::exchange(m_activity, nullptr);
    if (!activity)
        return;
    activity->Close();
    activity->Release();
}

void TMainForm::RefreshMenu()
{
    // A replaced factory may supply another kind of form, and there may be no menu at all. In both
    // cases the cast gives null and nothing is refreshed.
    if (auto* menu = dynamic_cast<THoofdscherm*>(m_menu))
        menu->RefreshMenu();
}

// Handles three requests. The editor opens directly, without a draw. A new session resets the
// choice and draws its first activity. Any other value closes the current activity and goes on
// with the NextScenario that the session already holds.
void TMainForm::KiesScenario(intptr_t how)
{
    if (how == ksColouringEditor) {
        CloseHoofdscherm();
        OpenScenario(int(ksColouringEditor));
        return;
    }
    TSessionParams* options = m_session->SessionParams.get();
    if (how == ksStartSession) {
        // Zero stands for no activity: OpenScenario has no form for it and goes back to the menu.
        // It stays zero when nothing may be drawn.
        m_session->NextScenario = 0;
        if (options) {
            // The mask of playable activities is renewed before the count and the draw below.
            LimitDrawToActivityForms();
            options->ResetChoice();
            if (options->CountAllowed() > 0)
                m_session->NextScenario = uint8_t(options->DrawNextScenario());
        }
        CloseHoofdscherm();
    } else {
        CloseScenForm();
    }
    // With no options, or none allowed, the menu comes back. On a new session the old menu was
    // closed above, so this builds a fresh one.
    if (options && options->CountAllowed() > 0)
        OpenScenario(m_session->NextScenario);
    else
        ReturnToMenu();
}

void TMainForm::ReturnToMenu()
{
    CreateHoofdscherm();
    RefreshMenu();
}

// Goes through the close query on purpose of its effect: with an activity open that refuses the
// close and returns to the menu. Without one, the exit question is asked.
void TMainForm::SluitScenario() { Close(); }

void TMainForm::OpenScenario(int n)
{
    CloseHoofdscherm();
    CloseScenForm();
    if (!m_session->ActionParams)
        m_session->ActionParams = TKVPersistent::Create<TActionParams>();
    m_session->ActionParams->Scenario = uint8_t(n);
    TForm* activity = nullptr;
    if (n >= 1 && n <= 8)
        activity = m_session->Forms.Create(TFormFactories::Activity(n), *m_session, nullptr);
    else if (n == ksColouringEditor)
        activity = m_session->Forms.Create(TFormFactories::Activity(2), *m_session, nullptr);
    if (!activity) {
        ReturnToMenu();
        return;
    }
    AdoptChild(activity);
    m_activity = activity;
    activity->Show();
    activity->SetFocus();
    UpdateCaption();
}

QString TMainForm::ActivityCaption(int n, const QString& pictureName)
{
    // The picture goes by the name the menu lists it under; the colons follow
    // the language's own typography through the translations.
    if (n == int(ksColouringEditor))
        return TranslateText(QStringLiteral("Quilo editor ")) + u' ' + TranslateText(QStringLiteral("picture : "))
            + TranslateText(pictureName);
    // Number 3 with a picture named Farm gives "Quilo : activity 3, picture : Farm" when nothing
    // is translated. The pieces are translated separately, so their spaces belong to the keys.
    return TranslateText(QStringLiteral("Quilo : activity ")) + QString::number(n)
        + TranslateText(QStringLiteral(", picture : ")) + TranslateText(pictureName);
}

void TMainForm::UpdateCaption()
{
    const TActionParams* action = m_session->ActionParams.get();
    // An activity takes precedence over the menu. With neither, the caption stays as it is, which
    // also holds when a language change calls this.
    if (m_activity && action)
        SetCaption(ActivityCaption(action->Scenario, action->CurrPictureName));
    else if (m_menu)
        SetCaption(TranslateText(ProgramTitle));
}

bool TMainForm::ApplyScreenMode()
{
    const TKVScreenMode mode = m_settings->Screenmode();
    SetColor(m_settings->BackGroundColor());
    SpriteControl()->SetColor(m_settings->BackGroundColor());
    TKVDisplaySystem* display = TKVDisplaySystem::Instance();
    if (display) {
        // The setting asks that the screen saver stay away while a child plays;
        // the display system gives it back when the program ends.
        display->SetScreenSaverActive(!m_settings->DeactivateScreenSaver());
        display->ShowTaskbar(mode == smNone || mode == smStandard);
    }
    if (mode == m_appliedScreenMode)
        return false;
    const QRect screen = ScreenArea(Widget());
    switch (mode) {
    case smStandard: {
        if (display)
            display->RestoreDisplayMode();
        SetWindowState(TWindowState::wsNormal);
        // The user may size the window; the surface keeps its whole factor.
        SetBorderStyle(TBorderStyle::bsSizeable);
        const QRect free = FreeArea(Widget());
        const QMargins frame = FrameOf(Widget());
        const QSize size = TStandardWindowSize::Choose(
            m_settings->WindowSize(), QSize(LogicalWidth, LogicalHeight), free.size(), frame);
        const QRect placed = TStandardWindowSize::Centred(size, free, frame);
        m_placingWindow = true;
        m_placedSize = size;
        SetBounds(placed.x(), placed.y(), placed.width(), placed.height());
        m_placingWindow = false;
        break;
    }
    case smHiddenDeskTop:
        if (display)
            display->RestoreDisplayMode();
        SetBorderStyle(TBorderStyle::bsNone);
        SetBounds(screen.x(), screen.y(), screen.width(), screen.height());
        SetWindowState(TWindowState::wsFullScreen);
        break;
    case smFullScreen:
        if (display)
            display->SetDisplayMode(LogicalWidth, LogicalHeight, display->ColorDepth());
        SetBorderStyle(TBorderStyle::bsNone);
        SetBounds(screen.x(), screen.y(), screen.width(), screen.height());
        SetWindowState(TWindowState::wsFullScreen);
        BringToFront();
        break;
    case smNone:
        break;
    }
    m_appliedScreenMode = mode;
    for (TForm* child : ChildForms())
        PlaceChild(child);
    return true;
}
