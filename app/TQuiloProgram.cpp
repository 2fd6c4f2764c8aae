// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TQuiloProgram.h"

#include "activities/ActivityForms.h"
#include "app/TCommandLine.h"
#include "app/TProgramIcon.h"
#include "app/TTransientParents.h"
#include "audio/TKVSoundLibrary.h"
#include "data/TDataSecrets.h"
#include "data/TKVProjectId.h"
#include "data/TQuiloFiles.h"
#include "data/TUserPictures.h"
#include "desktop/TKVCursors.h"
#include "desktop/TKVDisplaySystem.h"
#include "desktop/TSingleInstance.h"
#include "platform/Exception.h"
#include "platform/TApplication.h"
#include "platform/TDialogs.h"
#include "platform/TFormWidget.h"
#include "platform/TMouse.h"
#include "records/TRecordStore.h"
#include "settings/TDataFolder.h"
#include "settings/TKVProgramSettings.h"
#include "settings/TKVSysReg.h"
#include "settings/TProgramDictionaries.h"
#include "shell/TFormFactories.h"
#include "shell/TLogo.h"
#include "shell/TMainForm.h"
#include "shell/TSession.h"
#include "shell/TStartScreenTimes.h"
#include "shell/TStartup.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

const QString ProgramTitle = QString::fromUtf8(N_("Quilo"));
// Set to 1, the program reports when its splash is on screen, dismisses the
// logo with a key and ends once its window has shown the main menu; the
// start-up benchmark measures the time to those points.
constexpr const char* ExitAfterFirstPaintVariable = "QUILO_EXIT_AFTER_FIRST_PAINT";

// Earlier versions kept the user's pictures in a folder of their own; they
// join the program's data folder before the pictures are read. What cannot
// move stays where it was, and the teacher is told where.
void MoveEarlierUserPictures(const std::function<void()>& selectUsersLanguage)
{
    const TUserPictures pictures;
    const TUserPictures::TMoveReport report = pictures.MoveInFrom(TUserPictures::EarlierFolder());
    if (report.Problems.isEmpty())
        return;
    selectUsersLanguage();
    const QString text
        = TranslateText(QStringLiteral("Some of your pictures could not be moved to %s. Nothing was lost: they are "
                                       "still where they were."))
              .replace(QStringLiteral("%s"), QDir::toNativeSeparators(pictures.Folder()))
        + QStringLiteral("\n\n") + report.Problems.join(u'\n');
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    MessageDlg(text, TMsgDlgType::mtWarning, mbOK);
}

// The data folder, as the machine-wide attributes give it for this program.
// They are read below the untranslated title, as the host reads them.
TDataFolder FindDataFolder()
{
    TKVSysReg registry(TKVSysReg::DefaultRootPath);
    registry.SetAppKey(ProgramTitle);
    TKVProgramSettings attributes;
    attributes.SetRegistry(&registry);
    return TDataFolder::Find(QCoreApplication::applicationFilePath(), attributes);
}

bool ExitAfterFirstPaintAsked() { return qgetenv(ExitAfterFirstPaintVariable) == "1"; }

void PrintMarker(const char* text)
{
    std::printf("quilo: %s\n", text);
    std::fflush(stdout);
}

TForm* FormOf(QObject* watched)
{
    const auto* widget = dynamic_cast<TFormWidget*>(watched);
    return widget ? widget->Form() : nullptr;
}

// Plays the user of a measured start: it dismisses the logo with a key as
// soon as the logo has painted, and ends the program after the first paint
// of the main menu once the logo is gone.
class TFirstPaintWatcher : public QObject {
public:
    // Made a child of the host's window, so it goes when the host goes.
    explicit TFirstPaintWatcher(TMainForm& host)
        : QObject(host.Widget())
        , m_host(host)
        , m_hostAlive(host.LifeToken())
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_hostAlive.expired() || m_finishing)
            return QObject::eventFilter(watched, event);
        TForm* form = FormOf(watched);
        if (auto* logo = dynamic_cast<TLogo*>(form)) {
            m_logoSeen = true;
            if (event->type() == QEvent::Paint && !m_keyPressed) {
                m_keyPressed = true;
                QTimer::singleShot(0, logo->Widget(), [widget = logo->Widget()] { PressSpace(widget); });
            } else if (event->type() == QEvent::Hide) {
                m_logoGone = true;
                FinishWhenMenuUsable();
            }
        } else if (event->type() == QEvent::Paint && form && form == m_host.CurrentHoofdscherm()) {
            m_menuPainted = true;
            FinishWhenMenuUsable();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void PressSpace(QWidget* widget)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(widget, &press);
        QCoreApplication::sendEvent(widget, &release);
    }

    // The menu is usable once it has been painted and the logo over it is
    // gone; the check runs again after the logo's own loop has unwound.
    void FinishWhenMenuUsable()
    {
        if (!m_menuPainted || (m_logoSeen && !m_logoGone))
            return;
        m_finishing = true;
        QTimer::singleShot(0, [] {
            PrintMarker("first paint");
            // After the paint has finished, through the normal ending.
            Application().Terminate();
        });
    }

    const TMainForm& m_host;
    std::weak_ptr<const bool> m_hostAlive;
    bool m_keyPressed = false;
    bool m_logoSeen = false;
    bool m_logoGone = false;
    bool m_menuPainted = false;
    bool m_finishing = false;
};

}

std::optional<int> TQuiloProgram::AnswerCommandLine()
{
    const TCommandLine commandLine = TCommandLine::Parse(QCoreApplication::arguments().mid(1));
    if (commandLine.Request() == TCommandLine::TRequest::Run)
        return std::nullopt;
    SelectUsersLanguage();
    return commandLine.Answer();
}

void TQuiloProgram::SelectUsersLanguage()
{
    // The language the program would show: the one stored in the user's
    // settings, else the command line's switch. The settings store is only
    // read here; the host's application key is the untranslated title.
    TKVSysReg registry(TKVSysReg::DefaultRootPath);
    registry.SetAppKey(ProgramTitle);
    TKVProgramSettings settings;
    settings.SetRegistry(&registry);
    settings.SetUseSettings({ useProgramLanguage });
    settings.ReadAll();
    TProgramDictionaries& dictionaries = TProgramDictionaries::Instance();
    dictionaries.Load(FindDataFolder().Path());
    settings.LinkDictionary(&dictionaries.Program());
    settings.SelectLanguage(settings.ProgramLanguage());
}

int TQuiloProgram::Run()
{
    // The desktop groups the window with its menu entry by this name.
    QGuiApplication::setDesktopFileName(DesktopFileName);
    QApplication::setWindowIcon(TProgramIcon::Make());
    AnswerMessageBoxesWhenHeadless();
    // A data file that the start-up finds damaged is named in the user's language.
    SelectUsersLanguage();
    // The lock is taken before anything else, so that a second start does as
    // little as possible.
    TSingleInstance instance(QCoreApplication::applicationName());
    const bool isFirstInstance = instance.IsFirstInstance();
    int exitCode = 0;
    try {
        auto session = std::make_unique<TSession>();
        const bool filesThere = InitialiseProcessWideObjects(*session);
        if (!isFirstInstance)
            instance.ForwardCommandLine(QCoreApplication::arguments());
        else if (filesThere)
            exitCode = RunFirstInstance(std::move(session));
        else
            TMouse::ClipCursor(std::nullopt);
    } catch (...) {
        TStartup::ReportStartupError(std::current_exception());
        exitCode = ErrorExitCode;
    }
    FreeProcessWideObjects();
    return exitCode;
}

bool TQuiloProgram::InitialiseProcessWideObjects(TSession& session)
{
    // A setting the store cannot keep is told to the user, who may lose it.
    TKVSysReg::Create(TKVSysReg::DefaultRootPath).SetErrorReporter([](const QString& message) {
        MessageDlg(message, TMsgDlgType::mtWarning, mbOK);
    });
    // The sound library would otherwise take over SIGTERM and SIGINT for
    // events nobody reads, and the program could no longer be stopped.
    qputenv("SDL_NO_SIGNAL_HANDLERS", "1");
    TKVSoundLibrary::Instance().Startup();
    const TDataFolder data = FindDataFolder();
    TKVCursors::Create(data.Path());
    session.QuiloFiles();
    session.SoundCardFound = TKVSoundLibrary::Instance().WaveOutputFound();
    session.ExecDir = data.Path();
    session.DataInstalled = data.IsInstalled();
    // The forms find their archives below the project folder: the data
    // folder, wherever the program was started from.
    TKVProjectId::SetStartFolder(session.ExecDir);
    const bool filesThere = TStartup::CheckRequiredFiles(session.ExecDir);
    if (filesThere)
        session.SoundPassphrase = TStartup::DecryptSoundPassphrase(TDataSecrets::Current());
    TKVDisplaySystem::Create();
    return filesThere;
}

int TQuiloProgram::RunFirstInstance(std::unique_ptr<TSession> session)
{
    TMouse::ClipCursor(std::nullopt);
    // The record outlives the host: an activity closed with the program
    // writes its exercise as its form goes.
    const std::unique_ptr<TRecordStore> record = TStartup::OpenRecord();
    session->RecordStore = record.get();
    std::unique_ptr<TMainForm> host;
    // Also when an error ends the start-up, the desktop is given back first.
    const auto ending = qScopeGuard([&host] {
        if (TKVDisplaySystem* display = TKVDisplaySystem::Instance())
            display->RestoreDisplayMode();
        host.reset();
    });
    session->Forms.RegisterStartScreens(TStartScreenTimes::FromEnvironment());
    std::unique_ptr<TForm> splash(session->Forms.Create(TFormFactories::Splash, *session, nullptr));
    if (splash) {
        splash->Show();
        splash->Update();
        if (ExitAfterFirstPaintAsked())
            PrintMarker("splash shown");
    }
    Application().SetTitle(ProgramTitle);
    RegisterActivityForms(session->Forms);
    TProgramDictionaries::Instance().Load(session->ExecDir);
    MoveEarlierUserPictures(SelectUsersLanguage);
    host = std::make_unique<TMainForm>(std::move(session));
    TTransientParents transientParents([&host] { return host ? host->Widget() : nullptr; });
    qApp->installEventFilter(&transientParents);
    host->CreateOptionsForm();
    TStartup::LoadPictures(host->Session().QuiloFiles(), 10);
    TStartup::WaitForSplash(splash.get());
    if (splash) {
        splash->Hide();
        splash.reset();
    }
    host->ApplyScreenMode();
    ExitAfterFirstPaintWhenAsked(*host);
    host->Show();
    Application().Run();
    return 0;
}

void TQuiloProgram::FreeProcessWideObjects()
{
    // Forms released during the last messages are deleted now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Application().ProcessMessages();
    TKVDisplaySystem::Free();
    TKVCursors::Free();
    TKVSysReg::Free();
    TKVSoundLibrary::Instance().Shutdown();
}

void TQuiloProgram::AnswerMessageBoxesWhenHeadless()
{
    // Without a screen nobody can see or answer a message box, so it must not
    // wait: it is answered as if closed. The messages that end the program
    // are written to standard error as well by those who show them.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        return;
    auto previous = SetMessageDlgResponder([](const QString&, TMsgDlgType, TMsgDlgButtons buttons) -> TModalResult {
        if (buttons & mbCancel)
            return mrCancel;
        if (buttons & mbNo)
            return mrNo;
        return mrOk;
    });
    // A responder already installed (a test running the program) answers instead.
    if (previous)
        SetMessageDlgResponder(std::move(previous));
}

void TQuiloProgram::ExitAfterFirstPaintWhenAsked(TMainForm& host)
{
    if (!ExitAfterFirstPaintAsked())
        return;
    qApp->installEventFilter(new TFirstPaintWatcher(host));
}
