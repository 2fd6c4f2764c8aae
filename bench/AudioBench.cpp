// SPDX-License-Identifier: GPL-3.0-or-later
// What sound costs: the mixing time for one second of 16-bit stereo output
// with four clips playing (the "CoreShare" counter is seconds of processor
// time per second of sound, so 0.01 is one per cent of a core), and the time
// from a play request to the first mixed sample on the real output device.

#include "audio/TKVFmodStream.h"
#include "audio/TKVMixer.h"
#include "audio/TKVSoundLibrary.h"
#include "platform/TKVRefPtr.h"

#include <QByteArray>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstring>
#include <sndfile.h>
#include <thread>
#include <vector>

namespace {

// Builds sine clips as WAV files in memory, with libsndfile writing through the callbacks below
// into a MemoryFile, and wraps each in a stream that the mixer opens by its identity text. One
// benchmark pulls sound out of a mixer of its own by calling Render, so no device sets the pace.
// The other starts the shared sound library and times a play request until the device has drawn
// from the mixer.
struct MemoryFile {
    QByteArray Bytes;
    sf_count_t Position = 0;
};

sf_count_t FileLength(void* data) { return static_cast<MemoryFile*>(data)->Bytes.size(); }
sf_count_t FileTell(void* data) { return static_cast<MemoryFile*>(data)->Position; }
// Returns the new position. With 44 bytes held, SEEK_END and -4 give 40; a result below zero
// becomes 0.
sf_count_t FileSeek(sf_count_t offset, int whence, void* data)
{
    auto* file = static_cast<MemoryFile*>(data);
    const sf_count_t base = whence == SEEK_CUR ? file->Position : whence == SEEK_END ? file->Bytes.size() : 0;
    return file->Position = std::max<sf_count_t>(0, base + offset);
}
// The file is opened with SFM_WRITE only, so reading has nothing to deliver.
sf_count_t FileRead(void*, sf_count_t, void*) { return 0; }
// Overwrites at Position and grows the array only when the write passes its end. libsndfile goes
// back to complete the header, and that rewrite must not lengthen the file or lose the samples.
sf_count_t FileWrite(const void* buffer, sf_count_t count, void* data)
{
    auto* file = static_cast<MemoryFile*>(data);
    if (file->Position + count > file->Bytes.size())
        file->Bytes.resize(qsizetype(file->Position + count));
    std::memcpy(file->Bytes.data() + file->Position, buffer, size_t(count));
    file->Position += count;
    return count;
}

// A mono 16-bit WAV of a sine at Hz, Seconds long.
QByteArray SineWav(int rate, double hz, int seconds)
{
    MemoryFile file;
    SF_VIRTUAL_IO io { FileLength, FileSeek, FileRead, FileWrite, FileTell };
    SF_INFO info {};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    std::vector<int16_t> samples(size_t(rate) * seconds);
    // At a peak of 8000, four clips add up to 32000 at most, within the 32767 of a 16-bit sample.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(8000 * std::sin(2 * M_PI * hz * double(i) / rate));
    sf_writef_short(sf, samples.data(), sf_count_t(samples.size()));
    // Closing completes the sizes in the header, so the bytes are taken only afterwards.
    sf_close(sf);
    return file.Bytes;
}

// Returns a new object; both callers put it in a TKVRefPtr at once.
TKVFmodStream* StreamOf(const QByteArray& bytes)
{
    auto* stream = new TKVFmodStream;
    stream->SetMemoryStream(new TMemoryStream(bytes));
    return stream;
}

void MixFourClips(benchmark::State& state)
{
    const int outputRate = int(state.range(0));
    const int soundRate = int(state.range(1));
    TKVMixer mixer(outputRate);
    mixer.SetFileCallbacks(TKVFmodStream::FileCallbacks());
    // These references keep the streams alive while the mixer plays them by handle.
    std::vector<TKVRefPtr<TKVFmodStream>> streams;
    std::vector<int> handles;
    for (double hz : { 220.0, 330.0, 440.0, 660.0 }) {
        streams.emplace_back(StreamOf(SineWav(soundRate, hz, 3)));
        handles.push_back(mixer.StreamOpen(streams.back()->IdentityText().toStdString()));
        mixer.StreamPlay(TKVMixer::AnyFreeChannel, handles.back());
    }
    // One second of output, two samples to a frame.
    std::vector<int16_t> out(size_t(outputRate) * 2);
    for (auto _ : state) {
        mixer.Render(out.data(), outputRate);
        benchmark::DoNotOptimize(out.data());
        state.PauseTiming();
        // Sounds that played out start again, so four always play.
        for (int handle : handles) {
            if (mixer.StreamGetTime(handle) >= mixer.StreamGetLengthMs(handle))
                mixer.StreamPlay(TKVMixer::AnyFreeChannel, handle, 0);
        }
        state.ResumeTiming();
    }
    // Iterations divided by time, then inverted: 100 iterations in 0.5 s give 200, reported as
    // 0.005.
    state.counters["CoreShare"]
        = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// First equal rates, then two pairs in which clip and output rates differ.
BENCHMARK(MixFourClips)
    ->Args({ 44100, 44100 })
    ->Args({ 48000, 44100 })
    ->Args({ 44100, 22050 })
    ->Unit(benchmark::kMillisecond);

void PlayToFirstMixedSample(benchmark::State& state)
{
    // Must be set before Startup opens the device; a driver already chosen in the environment
    // stays.
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    TKVSoundLibrary& library = TKVSoundLibrary::Instance();
    if (!library.Startup()) {
        state.SkipWithError("no audio output device");
        return;
    }
    TKVRefPtr<TKVFmodStream> stream(StreamOf(SineWav(44100, 440.0, 2)));
    stream->Open();
    TKVMixer& mixer = *library.Mixer();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int channel = mixer.StreamPlay(TKVMixer::AnyFreeChannel, stream->Handle(), 0);
        // Polling sleeps 100 microseconds at a time, so the measured time includes up to about one
        // such sleep.
        while (mixer.StreamGetPosition(stream->Handle()) == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        const auto elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        mixer.StopSound(channel);
    }
    state.counters["DeviceRate"] = library.DeviceRate();
    state.counters["BufferFrames"] = library.DeviceBufferFrames();
}
// Manual time leaves StopSound out of the result.
BENCHMARK(PlayToFirstMixedSample)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
