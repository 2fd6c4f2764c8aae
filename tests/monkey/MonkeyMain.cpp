// SPDX-License-Identifier: GPL-3.0-or-later
// The monkey: runs the real program in this process, headless, and plays it
// at random for a given time. Every run prints its seed; a crash, a hang or
// an error exit prints the seed and the last inputs, so that the run can be
// repeated with --seed.
//
// Usage: quilo_monkey [--seconds N] [--seed S] [--home DIR] [--keep-running]
//                     [--activities N,N,...]
//
// The program's data files are read from this executable's folder; all that
// the program writes (settings, the teacher's options, the user's pictures)
// goes to a temporary folder, so the monkey never changes the build. With
// --home the caller gives that folder (and may have put files there first).
// With --keep-running the exit question is always cancelled, so one program
// run lasts the whole time, as through a classroom morning.
// With --activities it plays inside those activities only, in turn.
// Headless, every message box the program shows is written as
// "monkey: message: TEXT".
// The exit code is 0 after a clean run, the program's own code when it ended
// on an error it reported, and 3 on a hang.

#include "TInputLog.h"
#include "TMonkey.h"
#include "app/TQuiloProgram.h"
#include "platform/TDialogs.h"
#include "platform/TGuardedApplication.h"
#include "tests/common/PrivateHome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
#include <sanitizer/common_interface_defs.h>
#define QUILO_MONKEY_SANITIZED 1
#endif

namespace {

// A hang: the event loop gave the monkey no step for this long.
constexpr qint64 HangMilliseconds = 60000;

void OnFatalSignal(int signal)
{
    TInputLog::Instance().Dump(signal == SIGSEGV ? "the program crashed (SIGSEGV)"
            : signal == SIGABRT                  ? "the program aborted (SIGABRT)"
                                                 : "the program ended by a signal");
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// The headless platform warns at every pointer grab and raise; those say
// nothing about the program and would bury what matters.
void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// Without a screen, answers every message box as the program's own headless
// answer does and writes its text on one line, so that a caller can judge
// what the user would have read. On a screen the monkey answers the boxes.
void LogMessageBoxes()
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        return;
    SetMessageDlgResponder([](const QString& text, TMsgDlgType, TMsgDlgButtons buttons) -> TModalResult {
        QString line = text;
        line.replace(QLatin1String("\r\n"), QLatin1String(" / ")).replace(u'\r', u' ').replace(u'\n', u' ');
        std::printf("monkey: message: %s\n", line.toUtf8().constData());
        std::fflush(stdout);
        if (buttons & mbCancel)
            return mrCancel;
        if (buttons & mbNo)
            return mrNo;
        return mrOk;
    });
}

std::vector<int> ActivityList(const char* text)
{
    std::vector<int> activities;
    for (const QString& number : QString::fromLatin1(text).split(u',', Qt::SkipEmptyParts))
        activities.push_back(number.toInt());
    return activities;
}

#ifdef QUILO_MONKEY_SANITIZED
void OnSanitizerReport() { TInputLog::Instance().Dump("a sanitizer found a fault"); }
#endif

}

int main(int argc, char** argv)
{
    int seconds = 60;
    unsigned seed = std::random_device {}();
    QString givenHome;
    bool keepRunning = false;
    std::vector<int> activities;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (option == "--seconds" && hasValue)
            seconds = std::atoi(argv[++i]);
        else if (option == "--seed" && hasValue)
            seed = unsigned(std::strtoul(argv[++i], nullptr, 10));
        else if (option == "--home" && hasValue)
            givenHome = QString::fromLocal8Bit(argv[++i]);
        else if (option == "--keep-running")
            keepRunning = true;
        else if (option == "--activities" && hasValue)
            activities = ActivityList(argv[++i]);
        else {
            std::fprintf(stderr,
                "usage: %s [--seconds N] [--seed S] [--home DIR] [--keep-running] [--activities N,N,...]\n", argv[0]);
            return 2;
        }
    }
    std::printf("monkey: seed %u, %d seconds\n", seed, seconds);
    std::fflush(stdout);

    QTemporaryDir temporaryHome;
    if (givenHome.isEmpty() && !temporaryHome.isValid())
        return 1;
    const QString homePath = givenHome.isEmpty() ? temporaryHome.path() : givenHome;
    qunsetenv("QUILO_EXIT_AFTER_FIRST_PAINT");
    // The program's own draws follow the seed too, so a replay meets the
    // same pictures, pieces and sounds.
    qputenv("QUILO_RANDOM_SEED", QByteArray::number(seed));
    // The splash and the logo at a hundredth of their length: the monkey
    // starts the program often and has no time to watch them.
    if (qEnvironmentVariableIsEmpty("QUILO_START_SCREEN_PERCENT"))
        qputenv("QUILO_START_SCREEN_PERCENT", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");

    qInstallMessageHandler(QuietMessages);
    TGuardedApplication app(argc, argv);
    const PrivateHome home(homePath, QCoreApplication::applicationDirPath());
    if (!home.Ready()) {
        std::fprintf(stderr, "monkey: cannot prepare the temporary home\n");
        return 1;
    }
    // The program finds its archives in its own folder, never the current one.
    QDir::setCurrent(homePath);

    std::signal(SIGSEGV, OnFatalSignal);
    std::signal(SIGABRT, OnFatalSignal);
    std::signal(SIGFPE, OnFatalSignal);
    std::signal(SIGBUS, OnFatalSignal);
#ifdef QUILO_MONKEY_SANITIZED
    __sanitizer_set_death_callback(OnSanitizerReport);
#endif

    TMonkey monkey(seed, seconds);
    if (keepRunning)
        monkey.KeepProgramRunning();
    monkey.PlayActivities(activities);
    LogMessageBoxes();
    std::atomic<bool> finished { false };
    std::thread watchdog([&] {
        while (!finished.load()) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            if (!finished.load() && monkey.SinceLastStep() > HangMilliseconds) {
                TInputLog::Instance().Dump("the program stopped answering (no event loop turn for a minute)");
                std::_Exit(3);
            }
        }
    });

    monkey.Start();
    int exitCode = 0;
    int starts = 0;
    // The exit question may end the program early; it is then started again
    // until the time is up, as a class starts it many times a day.
    while (!monkey.TimeIsUp() && exitCode == 0) {
        ++starts;
        exitCode = TQuiloProgram::Run();
    }
    finished = true;
    watchdog.join();
    if (exitCode != 0) {
        TInputLog::Instance().Dump("the program ended with an error");
        return exitCode;
    }
    std::printf("monkey: ok, %d inputs, %d starts, seed %u; inputs by form:\n", monkey.InputCount(), starts, seed);
    for (const auto& [form, inputs] : monkey.Visited())
        std::printf("  %6d  %s\n", inputs, qPrintable(form));
    return 0;
}
