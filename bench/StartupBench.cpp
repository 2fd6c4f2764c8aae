// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the program, headless, with the data files of the build's
// program folder and the splash and logo at their full length: from process
// start to the first splash frame on screen (counter splash_frame_ms), and to
// the main menu painted after the logo was dismissed with a key as soon as it
// showed (the measured time), with the peak memory of the process then and
// the CPU time of its whole run (counter program_cpu_ms): the CPU column is
// this benchmark's own, which only waits.

#include "bench/BenchSupport.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::filesystem::path ProgramFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

struct TStartResult {
    bool Ok = false;
    double SplashSeconds = -1;
    double Seconds = 0;
    long PeakKilobytes = 0;
    double CpuSeconds = 0;
};

TStartResult StartOnce(const std::string& program, const std::vector<std::string>& environment)
{
    TStartResult result;
    int output[2];
    if (pipe(output) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    std::vector<char*> argv { const_cast<char*>(program.c_str()), nullptr };
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        return result;
    }
    // The program prints its markers right after the paints.
    std::string seen;
    char buffer[256];
    bool marked = false;
    ssize_t count = 0;
    while (!marked && (count = read(output[0], buffer, sizeof buffer)) > 0) {
        seen.append(buffer, size_t(count));
        const double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (result.SplashSeconds < 0 && seen.find("quilo: splash shown") != std::string::npos)
            result.SplashSeconds = now;
        if (seen.find("quilo: first paint") != std::string::npos) {
            marked = true;
            result.Seconds = now;
        }
    }
    close(output[0]);
    int status = 0;
    rusage usage {};
    wait4(pid, &status, 0, &usage);
    result.PeakKilobytes = usage.ru_maxrss;
    const auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    result.CpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    result.Ok = marked && result.SplashSeconds >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

void BM_StartupToMenuAfterLogo(benchmark::State& state)
{
    const std::filesystem::path program = ProgramFolder() / "quilo";
    char scratchTemplate[] = "/tmp/quilo-startup-XXXXXX";
    const char* scratch = mkdtemp(scratchTemplate);
    if (!scratch || !std::filesystem::exists(program)) {
        state.SkipWithError("the program or a scratch folder is missing");
        return;
    }
    std::filesystem::create_directories(std::string(scratch) + "/runtime");
    std::filesystem::permissions(std::string(scratch) + "/runtime", std::filesystem::perms::owner_all);
    std::filesystem::create_directories(std::string(scratch) + "/config");
    const std::vector<std::string> environment = BenchSupport::HeadlessProgramEnvironment(
        scratch, { "QUILO_EXIT_AFTER_FIRST_PAINT=1", "QUILO_START_SCREEN_PERCENT=100" });

    long peak = 0;
    double splash = 0;
    double cpu = 0;
    for (auto _ : state) {
        const TStartResult result = StartOnce(program.string(), environment);
        if (!result.Ok) {
            state.SkipWithError("the program did not show its splash and then its menu");
            break;
        }
        state.SetIterationTime(result.Seconds);
        splash = std::max(splash, result.SplashSeconds);
        peak = std::max(peak, result.PeakKilobytes);
        cpu = std::max(cpu, result.CpuSeconds);
    }
    state.counters["splash_frame_ms"] = splash * 1000.0;
    state.counters["peak_rss_MB"] = double(peak) / 1024.0;
    state.counters["program_cpu_ms"] = cpu * 1000.0;
    std::filesystem::remove_all(scratch);
}

}

// Every start waits for the whole splash animation, so a few runs suffice.
BENCHMARK(BM_StartupToMenuAfterLogo)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7)
    ->ComputeStatistics("max", [](const std::vector<double>& values) {
        return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
    });

BENCHMARK_MAIN();
