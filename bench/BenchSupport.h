// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the benchmarks of the program's windows share: timing a step of work
// against a baseline in the same run, in wall and CPU time, pointer messages
// delivered as the window system delivers them, waiting for a form's window
// to be shown, the environment of a headless program run, and a main that
// runs them with a headless Qt application.

#include "platform/TForm.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <time.h>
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

// Wall time and the CPU time of the whole process, read together. The
// process's and not the thread's: the window system's reader thread shares
// the work of showing a change, so benchmarks that use these register with
// MeasureProcessCPUTime() to have the same in Google Benchmark's CPU column.
struct TTimes {
    double WallNs = 0;
    double CpuNs = 0;

    static TTimes Now()
    {
        timespec cpu {};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        const auto wall = std::chrono::steady_clock::now().time_since_epoch();
        return { std::chrono::duration<double, std::nano>(wall).count(),
            double(cpu.tv_sec) * 1e9 + double(cpu.tv_nsec) };
    }
    TTimes operator-(const TTimes& earlier) const { return { WallNs - earlier.WallNs, CpuNs - earlier.CpuNs }; }
    TTimes operator/(double count) const { return { WallNs / count, CpuNs / count }; }
};

// Medians, field by field, of many samples.
inline TTimes Median(const std::vector<TTimes>& samples)
{
    std::vector<double> wall;
    std::vector<double> cpu;
    for (const TTimes& sample : samples) {
        wall.push_back(sample.WallNs);
        cpu.push_back(sample.CpuNs);
    }
    return { Median(std::move(wall)), Median(std::move(cpu)) };
}

// Medians of one run of the baseline and of one step of the work.
struct TMedians {
    TTimes Baseline;
    TTimes Step;
};

// What the event loop would do next: posted events (a deferred repaint
// among them), timers that are due and the window system's replies. A step
// calls it before it ends, so that the pixels are on the window and nothing
// the step left behind is charged to the next one or to the baseline.
inline void ProcessPending() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

// Times Step against Baseline in the same run, so both meet the same machine
// load and cache state. Each benchmark iteration is one step, so Google
// Benchmark's Time and CPU columns are one step's, the baseline not in them
// (it runs with timing paused). Steps come in strokes of StrokeSteps, one
// baseline before each: a drag is a run of pointer moves, which find the
// caches as the previous move left them, not as the baseline did. The
// medians of the strokes are returned, per step, as a busy machine disturbs
// them far less than means; a stroke the run cut short is left out.
template <typename Baseline, typename Step>
TMedians RunAgainst(benchmark::State& state, Baseline baseline, Step step, int strokeSteps = 1)
{
    std::vector<TTimes> baselines;
    std::vector<TTimes> strokes;
    TTimes strokeStart;
    int64_t steps = 0;
    const auto strokeEnds = [&] {
        if (steps > 0)
            strokes.push_back((TTimes::Now() - strokeStart) / strokeSteps);
    };
    for (auto _ : state) {
        if (steps % strokeSteps == 0) {
            state.PauseTiming();
            strokeEnds();
            const TTimes before = TTimes::Now();
            baseline();
            strokeStart = TTimes::Now();
            baselines.push_back(strokeStart - before);
            state.ResumeTiming();
        }
        step();
        ++steps;
    }
    if (steps % strokeSteps == 0)
        strokeEnds();
    return { Median(baselines), Median(strokes) };
}

// Reports the medians as counters, each as wall and as CPU time:
// <step>_us, <step>_cpu_us, <baseline>_us, <baseline>_cpu_us, and the
// step's share of the baseline, x_<baseline> and x_<baseline>_cpu.
inline void ReportAgainst(
    benchmark::State& state, const TMedians& medians, const std::string& baseline, const std::string& step)
{
    const auto ratio = [](double part, double whole) { return whole > 0 ? part / whole : 0.0; };
    state.counters[step + "_us"] = medians.Step.WallNs / 1000;
    state.counters[step + "_cpu_us"] = medians.Step.CpuNs / 1000;
    state.counters[baseline + "_us"] = medians.Baseline.WallNs / 1000;
    state.counters[baseline + "_cpu_us"] = medians.Baseline.CpuNs / 1000;
    state.counters["x_" + baseline] = ratio(medians.Step.WallNs, medians.Baseline.WallNs);
    state.counters["x_" + baseline + "_cpu"] = ratio(medians.Step.CpuNs, medians.Baseline.CpuNs);
}

// The window of Form and the point in it that shows Logical, a point of the
// form's surface.
inline QWindow* WindowOf(TForm& form) { return form.Widget()->window()->windowHandle(); }
inline QPoint WindowPoint(TForm& form, QPoint logical)
{
    QWidget* widget = form.Widget();
    return widget->mapTo(widget->window(), form.Presentation().LogicalToDevice(logical));
}

// Pointer messages as the window system hands them to the program: through
// Qt's delivery to the form's widget and its translation into the form's
// messages. QTest then processes what they left pending, as ProcessPending.
inline void MovePointer(TForm& form, QPoint logical) { QTest::mouseMove(WindowOf(form), WindowPoint(form, logical)); }
inline void ClickPointer(TForm& form, QPoint logical)
{
    QTest::mouseClick(WindowOf(form), Qt::LeftButton, {}, WindowPoint(form, logical));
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
