// SPDX-License-Identifier: GPL-3.0-or-later
// The end of the program: from the moment the user answers the exit question
// with OK to the end of the process, headless, with the data files of the
// build's program folder. The benchmark starts itself as the program, lets it
// reach the main menu, asks to close the host, answers the question and
// measures how long the process takes to end after that answer.

#include "app/TQuiloProgram.h"
#include "bench/BenchSupport.h"
#include "platform/TApplication.h"
#include "platform/TForm.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* ProgramArgument = "--run-program";
constexpr const char* DecisionMarker = "quilo: exit answered";

// Plays the user inside the program: dismisses the title picture, asks the
// host to close once the menu is up, and answers the exit question with OK.
// It looks every 20 ms; only the end after the answer is measured.
void DriveToExit()
{
    auto* driver = new QTimer(qApp);
    driver->setInterval(20);
    auto closeAsked = std::make_shared<bool>(false);
    QObject::connect(driver, &QTimer::timeout, [driver, closeAsked] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* question = qobject_cast<QDialog*>(modal)) {
            driver->stop();
            std::printf("%s\n", DecisionMarker);
            std::fflush(stdout);
            question->accept();
            return;
        }
        if (modal) {
            // The title picture closes on any character key.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QApplication::sendEvent(modal, &press);
            return;
        }
        TForm* host = Application().MainForm();
        if (!*closeAsked && host && host->Widget() && host->Widget()->isVisible()) {
            *closeAsked = true;
            QTimer::singleShot(0, qApp, [] {
                if (TForm* form = Application().MainForm())
                    form->Close();
            });
        }
    });
    driver->start();
}

// Seconds from the answer to the end of the process, or a negative number
// when the program did not get there or failed.
double EndOnce(const std::string& self, const std::vector<std::string>& environment)
{
    int output[2];
    if (pipe(output) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    std::vector<char*> argv { const_cast<char*>(self.c_str()), const_cast<char*>(ProgramArgument), nullptr };
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        return -1;
    }
    std::string seen;
    char buffer[256];
    ssize_t count = 0;
    std::chrono::steady_clock::time_point answered;
    bool marked = false;
    while (!marked && (count = read(output[0], buffer, sizeof buffer)) > 0) {
        seen.append(buffer, size_t(count));
        if (seen.find(DecisionMarker) != std::string::npos) {
            marked = true;
            answered = std::chrono::steady_clock::now();
        }
    }
    close(output[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const auto ended = std::chrono::steady_clock::now();
    if (!marked || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double>(ended - answered).count();
}

void BM_EndAfterExitAnswer(benchmark::State& state)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    char scratchTemplate[] = "/tmp/quilo-exit-XXXXXX";
    const char* scratch = mkdtemp(scratchTemplate);
    if (!scratch) {
        state.SkipWithError("no scratch folder");
        return;
    }
    std::filesystem::create_directories(std::string(scratch) + "/runtime");
    std::filesystem::permissions(std::string(scratch) + "/runtime", std::filesystem::perms::owner_all);
    std::filesystem::create_directories(std::string(scratch) + "/config");
    // The start screens at a hundredth of their length: only the end is measured.
    const std::vector<std::string> environment
        = BenchSupport::HeadlessProgramEnvironment(scratch, { "QUILO_START_SCREEN_PERCENT=1" });
    for (auto _ : state) {
        const double seconds = EndOnce(self, environment);
        if (seconds < 0) {
            state.SkipWithError("the program did not end through the exit question");
            break;
        }
        state.SetIterationTime(seconds);
    }
    std::filesystem::remove_all(scratch);
}

}

BENCHMARK(BM_EndAfterExitAnswer)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("max", [](const std::vector<double>& values) {
        return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
    });

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], ProgramArgument) == 0) {
        QApplication app(argc, argv);
        DriveToExit();
        return TQuiloProgram::Run();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
