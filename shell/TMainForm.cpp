#include "shell/TMainForm.h"

#include "data/KVUtils.h"
#include "data/TActionParams.h"
#include "data/TKVPersistent.h"
#include "data/TQuiloFiles.h"
#include "data/TSessionParams.h"
#include "desktop/TKVCursors.h"
#include "desktop/TKVDisplaySystem.h"
#include "dialogs/TKVExitDialog.h"
#include "platform/Exception.h"
#include "platform/TApplication.h"
#include "platform/TDialogs.h"
#include "settings/TKVMouseSpeed.h"
#include "settings/TKVSysReg.h"
#include "settings/TProgramDictionaries.h"
#include "shell/ShellGlobals.h"
#include "shell/TFormFactories.h"
#include "shell/THoofdscherm.h"
#include "shell/TSetupProgForm.h"
#include "shell/TStartup.h"
#include "sprites/TKVSpriteControl.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

const QString ProgramTitle = QStringLiteral("Quilo");

QRect ScreenArea(const QWidget* window)
{
    const QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, LogicalWidth, LogicalHeight);
}

}

TMainForm::TMainForm(TComponent* owner)
    : TKVSpriteForm(owner)
{
    SetName(QStringLiteral("MainForm"));
    SetBorderStyle(TBorderStyle::bsSingle);
    m_settings = new TKVProgramSettings(this);
    m_settings->SetName(QStringLiteral("ProgramSettings"));
    KVExitDialog1 = new TKVExitDialog(this);
    KVExitDialog1->SetName(QStringLiteral("KVExitDialog1"));

    MainForm = this;
    ProgramSettings = m_settings;
    if (!ActionParams)
        ActionParams = TKVPersistent::Create<TActionParams>();
    Application().SetMainForm(this);

    MenuFactory = [](TMainForm& host) -> TForm* { return new THoofdscherm(nullptr, &host); };
    ExitQuestion = [this] {
        KVExitDialog1->SetProgramFolder(ExecDir);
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
    TProgramDictionaries::Instance().RemoveLanguageListener(m_languageListener);
    RestoreMouseSpeed();
    // The children are windows inside ours; they go first, while we are whole.
    delete CurrentScenForm;
    CurrentScenForm = nullptr;
    delete CurrentHoofdscherm;
    CurrentHoofdscherm = nullptr;
    SessionParams.reset();
    if (MainForm == this)
        MainForm = nullptr;
    if (ProgramSettings == m_settings)
        ProgramSettings = nullptr;
    DestroyComponents();
}

void TMainForm::FormCreate()
{
    if (TKVSysReg* registry = TKVSysReg::Instance())
        registry->SetAppKey(TranslateText(ProgramTitle).trimmed());
    ReadOptionsDir();
    ExecVersionText = m_settings->ExecVersion();
    ScanSoundArchive();

    // The host's own choice of settings, before the stored ones are read.
    m_settings->SetChildDragmode(false);
    m_settings->SetMouseSpeed(1);
    m_settings->SetActionSoundsEnabled(false);
    m_settings->SetRealSoundEnabled(false);
    m_settings->SetSpeechEnabled(false);
    m_settings->SetMusicEnabled(false);
    m_settings->SetUseSettings({ useScreenmode, useScreenSaverActive, useBackGroundColor, useChildDragmode,
        useMouseSpeed, useProgramLanguage, useActionSound });
    m_settings->LinkDictionary(&TProgramDictionaries::Instance().Program());
    m_settings->ReadAll();

    SaveMouseSpeed();
    ApplyMouseSpeed();
    SetKeyPreview(false);
    SetColor(m_settings->BackGroundColor());
    m_firstActivation = true;
    m_firstShow = true;
}

void TMainForm::ReadOptionsDir()
{
    const QString stored = m_settings->VariableDataPath();
    if (!stored.isEmpty() && QDir(stored).exists())
        OptionsDir = IncludeBackslash(stored);
    else
        OptionsDir = ExecDir + QStringLiteral("Files/");
}

void TMainForm::ScanSoundArchive()
{
    TStartup::TSoundLists lists = TStartup::ScanSoundArchive(ExecDir);
    SuccessSoundList = std::move(lists.Success);
    FailureSoundList = std::move(lists.Failure);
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
    if (TKVMouseSpeed::Available() && m_savedMouseSpeed > 0)
        TKVMouseSpeed::Set(m_savedMouseSpeed);
}

// Events -----------------------------------------------------------------------

void TMainForm::FormShow()
{
    // The menu works on a copy of the session's options, so they must exist
    // before it does, even when the window system has not activated us yet.
    if (m_firstActivation)
        FirstActivation();
    if (m_firstShow) {
        CreateHoofdscherm();
        if (TForm* logo = TFormFactories::Create(TFormFactories::Logo, nullptr)) {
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
    SetCaption(title);
    Application().SetTitle(title);
    if (m_firstActivation)
        FirstActivation();
    if (TKVCursors* cursors = TKVCursors::Instance())
        SetCursor(cursors->CurrentCursor());
}

void TMainForm::FirstActivation()
{
    m_settings->SelectLanguage(m_settings->ProgramLanguage());
    SessionParams = TKVPersistent::Create<TSessionParams>(TSessionParams::DefaultApplName);
    SessionParams->SetDefaults();
    LoadStartingOptions();
    if (SessionParams->DataSettings)
        QuiloFiles().ApplySettings(*SessionParams->DataSettings);
    m_firstActivation = false;
}

void TMainForm::LoadStartingOptions()
{
    // The first menu starts from the current options file: the one shipped
    // with the program, or the teacher's last saved choices. A file that
    // cannot be read leaves the default options.
    const QString fileName = QDir(OptionsDir).filePath(OptionsFileName);
    if (QFileInfo::exists(fileName)) {
        try {
            SessionParams->LoadFromFile(fileName);
        } catch (const std::exception&) {
        }
    }
    // Only an activity the program has a form for can take part.
    for (int n = 1; n <= SessionParams->ScenarioCount(); ++n)
        if (!TFormFactories::Has(TFormFactories::Activity(n)))
            SessionParams->Scenarios &= ~TKVSessionParams::Bit(n);
}

void TMainForm::FormCloseQuery(bool& canClose)
{
    if (CurrentScenForm) {
        // Closing during an activity means going back to the menu.
        canClose = false;
        CloseScenForm();
        CreateHoofdscherm();
        RefreshMenu();
        return;
    }
    canClose = ExitQuestion && ExitQuestion();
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
        } catch (const Exception& error) {
            ShowActivityError(error.ClassName() + u' ' + error.Message());
        } catch (const std::exception& error) {
            ShowActivityError(QString::fromLocal8Bit(error.what()));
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
    // window: say why and go back to the menu.
    MessageDlg(text, TMsgDlgType::mtError, mbOK);
    try {
        if (!CurrentScenForm && !CurrentHoofdscherm) {
            CreateHoofdscherm();
            RefreshMenu();
        }
    } catch (const std::exception& error) {
        MessageDlg(QString::fromLocal8Bit(error.what()), TMsgDlgType::mtError, mbOK);
    }
}

void TMainForm::Resize()
{
    TKVSpriteForm::Resize();
    for (TForm* child : ChildForms())
        if (child->Align() != TAlign::alClient)
            PlaceChild(child);
}

// Children -----------------------------------------------------------------------

void TMainForm::AdoptChild(TForm* child)
{
    if (child->Parent() != this)
        child->SetParent(this);
    child->SetBorderStyle(TBorderStyle::bsNone);
    PlaceChild(child);
}

void TMainForm::PlaceChild(TForm* child)
{
    if (!child)
        return;
    if (m_settings->Screenmode() == smHiddenDeskTop) {
        child->SetAlign(TAlign::alNone);
        child->SetBounds((Width() - LogicalWidth) / 2, (Height() - LogicalHeight) / 2, LogicalWidth, LogicalHeight);
    } else {
        child->SetAlign(TAlign::alClient);
    }
}

void TMainForm::CreateHoofdscherm()
{
    if (CurrentHoofdscherm)
        return;
    TForm* menu = MenuFactory ? MenuFactory(*this) : nullptr;
    if (!menu)
        return;
    AdoptChild(menu);
    CurrentHoofdscherm = menu;
    menu->Show();
    menu->SetFocus();
    SetCaption(TranslateText(ProgramTitle));
}

void TMainForm::CloseHoofdscherm()
{
    TForm* menu = CurrentHoofdscherm;
    if (!menu)
        return;
    CurrentHoofdscherm = nullptr;
    menu->Close();
    // The menu frees itself when closed; releasing it again is harmless and
    // makes sure of it.
    menu->Release();
    SetCaption(QString());
}

void TMainForm::CloseScenForm()
{
    TForm* activity = CurrentScenForm;
    if (!activity)
        return;
    CurrentScenForm = nullptr;
    activity->Close();
    activity->Release();
}

void TMainForm::RefreshMenu()
{
    if (auto* menu = dynamic_cast<THoofdscherm*>(CurrentHoofdscherm))
        menu->RefreshMenu();
}

void TMainForm::KiesScenario(intptr_t how)
{
    if (how == ksColouringEditor) {
        CloseHoofdscherm();
        OpenScenario(int(ksColouringEditor));
        return;
    }
    if (how == ksStartSession) {
        if (SessionParams) {
            SessionParams->ResetChoice();
            NextScenario = 0;
            if (SessionParams->CountAllowed() > 0)
                NextScenario = uint8_t(SessionParams->DrawNextScenario());
        }
        CloseHoofdscherm();
    } else {
        CloseScenForm();
    }
    if (SessionParams && SessionParams->CountAllowed() > 0)
        OpenScenario(NextScenario);
}

void TMainForm::SluitScenario() { Close(); }

void TMainForm::OpenScenario(int n)
{
    CloseHoofdscherm();
    CloseScenForm();
    if (!ActionParams)
        ActionParams = TKVPersistent::Create<TActionParams>();
    ActionParams->Scenario = uint8_t(n);
    TForm* activity = nullptr;
    if (n >= 1 && n <= 8)
        activity = TFormFactories::Create(TFormFactories::Activity(n), nullptr);
    else if (n == ksColouringEditor)
        activity = TFormFactories::Create(TFormFactories::Activity(2), nullptr);
    if (!activity)
        return;
    AdoptChild(activity);
    CurrentScenForm = activity;
    activity->Show();
    activity->SetFocus();
    UpdateCaption();
}

QString TMainForm::ActivityCaption(int n, const QString& pictureName)
{
    return TranslateText(QStringLiteral("Quilo : activity ")) + QString::number(n)
        + TranslateText(QStringLiteral(", picture : ")) + pictureName;
}

void TMainForm::UpdateCaption()
{
    if (CurrentScenForm && ActionParams)
        SetCaption(ActivityCaption(ActionParams->Scenario, ActionParams->CurrPictureName));
    else if (CurrentHoofdscherm)
        SetCaption(TranslateText(ProgramTitle));
}

// Screen mode ----------------------------------------------------------------------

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
    case smStandard:
        if (display)
            display->RestoreDisplayMode();
        SetWindowState(TWindowState::wsNormal);
        SetBorderStyle(TBorderStyle::bsSingle);
        SetBounds(screen.x() + (screen.width() - LogicalWidth) / 2, screen.y() + (screen.height() - LogicalHeight) / 2,
            LogicalWidth, LogicalHeight);
        break;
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
