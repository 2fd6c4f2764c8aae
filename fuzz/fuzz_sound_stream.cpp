// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes offered to the sound library as a sound: opening must fail
// cleanly or give a sound that plays out, seeks and closes without fault.

#include "audio/TKVFmodStream.h"
#include "audio/TKVMixer.h"
#include "platform/TKVRefPtr.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TKVMixer mixer(44100);
    static const bool ready = [] {
        mixer.SetFileCallbacks(TKVFmodStream::FileCallbacks());
        return true;
    }();
    (void)ready;

    TKVRefPtr<TKVFmodStream> stream(new TKVFmodStream);
    stream->SetMemoryStream(new TMemoryStream(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))));
    const int handle = mixer.StreamOpen(stream->IdentityText().toStdString());
    if (handle == 0)
        return 0;
    const int lengthMs = mixer.StreamGetLengthMs(handle);
    mixer.StreamGetLength(handle);
    const int channel = mixer.StreamPlay(TKVMixer::AnyFreeChannel, handle);
    std::vector<int16_t> out(4096 * 2);
    // Bounded work per input: a few blocks, a seek into the middle, a few more.
    for (int block = 0; block < 4 && mixer.IsPlaying(channel); ++block)
        mixer.Render(out.data(), 4096);
    mixer.StreamSetTime(handle, lengthMs / 2);
    for (int block = 0; block < 4 && mixer.IsPlaying(channel); ++block)
        mixer.Render(out.data(), 4096);
    mixer.StreamGetTime(handle);
    mixer.StreamClose(handle);
    return 0;
}
