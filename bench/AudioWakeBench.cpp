// SPDX-License-Identifier: GPL-3.0-or-later
// The first sound after a silence: the output device is closed while nothing
// plays, so a play request must open it again. This measures the time from the
// request to the first mixed sample when the device was closed, on the real
// output device (SDL's dummy driver when headless).

#include "BenchSupport.h"
#include "audio/TKVFmodStream.h"
#include "audio/TKVMixer.h"
#include "audio/TKVSoundLibrary.h"
#include "platform/TKVRefPtr.h"
#include "tests/audio/TestSounds.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Lets the user-interface thread close the silent device; false when it stays open.
bool WaitForClosedDevice(const TKVSoundLibrary& library)
{
    QElapsedTimer clock;
    clock.start();
    while (library.DeviceRunning()) {
        if (clock.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

void PlayAfterSilenceToFirstMixedSample(benchmark::State& state)
{
    TKVSoundLibrary& library = TKVSoundLibrary::Instance();
    if (!library.Startup()) {
        state.SkipWithError("no audio output device");
        return;
    }
    TKVRefPtr<TKVFmodStream> stream(TestSounds::StreamOf(TestSounds::SineWav(200)));
    stream->Open();
    TKVMixer& mixer = *library.Mixer();
    // How much of the time the play request itself takes, opening the device.
    double requestSeconds = 0;
    // A busy machine delays single iterations a lot; the median shows the rule.
    std::vector<double> milliseconds;
    for (auto _ : state) {
        if (!WaitForClosedDevice(library)) {
            state.SkipWithError("the silent device stayed open");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        const int channel = mixer.StreamPlay(TKVMixer::AnyFreeChannel, stream->Handle(), 0);
        requestSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        while (mixer.StreamGetPosition(stream->Handle()) == 0)
            std::this_thread::yield();
        const auto elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        milliseconds.push_back(std::chrono::duration<double, std::milli>(elapsed).count());
        mixer.StopSound(channel);
    }
    state.counters["MedianMs"] = BenchSupport::Median(milliseconds);
    state.counters["RequestMs"] = benchmark::Counter(requestSeconds * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(PlayAfterSilenceToFirstMixedSample)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    // The device is closed on the application's thread, so one must exist.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
