#pragma once

// What the benchmarks of the program's windows share: timing a piece of work
// against a baseline in the same run, waiting for a form's window to be
// shown, the environment of a headless program run, and a main that runs them
// with a headless Qt application.

#include "platform/TForm.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace BenchSupport {

// The environment of a headless run of the program whose settings, lock and
// socket live in a private folder Scratch, so that no running copy
// interferes; Extra entries ("NAME=value") are added, replacing any of the
// same name.
inline std::vector<std::string> HeadlessProgramEnvironment(
    const std::string& scratch, const std::vector<std::string>& extra = {})
{
    std::vector<std::string> added { "QT_QPA_PLATFORM=offscreen", "SDL_AUDIODRIVER=dummy",
        "XDG_RUNTIME_DIR=" + scratch + "/runtime", "XDG_CONFIG_HOME=" + scratch + "/config" };
    added.insert(added.end(), extra.begin(), extra.end());
    const auto replaced = [&](const std::string& entry) {
        return std::any_of(added.begin(), added.end(), [&](const std::string& name) {
            return entry.compare(0, name.find('=') + 1, name, 0, name.find('=') + 1) == 0;
        });
    };
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        if (!replaced(*entry))
            environment.push_back(*entry);
    environment.insert(environment.end(), added.begin(), added.end());
    return environment;
}

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Medians of one step of the baseline and of the work, in nanoseconds.
struct TMedians {
    double BaselineNs = 0;
    double WorkNs = 0;
};

// Times Work against Baseline, one run of each per iteration, so both meet
// the same machine load and cache state. The reported time is Work's alone;
// the medians are returned, as a busy machine disturbs them far less than
// means or a best-of round measured apart. Work may do Repeats equal steps;
// the figures are per step.
template <typename Baseline, typename Work>
TMedians RunAgainst(benchmark::State& state, Baseline baseline, Work work, int repeats = 1)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> baselineNs;
    std::vector<double> workNs;
    for (auto _ : state) {
        const auto start = Clock::now();
        baseline();
        const auto middle = Clock::now();
        work();
        const auto end = Clock::now();
        baselineNs.push_back(std::chrono::duration<double, std::nano>(middle - start).count());
        workNs.push_back(std::chrono::duration<double, std::nano>(end - middle).count() / repeats);
        state.SetIterationTime(std::chrono::duration<double>(end - middle).count() / repeats);
    }
    return TMedians { Median(std::move(baselineNs)), Median(std::move(workNs)) };
}

// The window paints only once the window system has shown it.
inline void WaitUntilExposed(TForm& form)
{
    for (int i = 0; i < 200 && !(form.Widget()->windowHandle() && form.Widget()->windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

inline int RunWithApplication(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}
