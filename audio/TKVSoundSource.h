// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One sound opened through the file callbacks and decoded with libsndfile
// (WAV, Ogg Vorbis and the other formats it reads). It converts the decoded
// samples to the output rate and layout and mixes them into the output buffer;
// it keeps its own play position. Not thread-safe: the mixer serialises access.

#include "audio/TKVSoundFileCallbacks.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct _SDL_AudioStream;
struct sf_private_tag;

class TKVSoundSource {
public:
    // Opens Name through Callbacks; nullptr when it is not a sound we can play
    // (unknown format, damaged header, no frames, unusual layout).
    static std::unique_ptr<TKVSoundSource> Open(
        const std::string& name, const TKVSoundFileCallbacks& callbacks, int outputRate);
    ~TKVSoundSource();
    TKVSoundSource(const TKVSoundSource&) = delete;
    TKVSoundSource& operator=(const TKVSoundSource&) = delete;

    int Mode() const { return m_mode; }
    int Channels() const { return m_channels; }
    int SampleRate() const { return m_sampleRate; }
    // Length of the decoded 16-bit data in bytes and in milliseconds.
    int64_t LengthBytes() const { return m_frames * m_channels * 2; }
    int LengthMs() const;
    int64_t PositionFrames() const;
    int64_t PositionBytes() const { return PositionFrames() * m_channels * 2; }
    int PositionMs() const;
    bool Finished() const { return m_finished; }
    // Moves the play position; false when Ms lies outside the sound.
    bool SetTimeMs(int ms);
    void Rewind() { SetFrame(0); }

    // Adds up to Frames stereo frames at the output rate to Mix, each channel
    // scaled by its gain. Returns false once the sound has been played out.
    bool MixInto(float* mix, int frames, float leftGain, float rightGain);

    // Callback glue for libsndfile's virtual I/O.
    const TKVSoundFileCallbacks& Callbacks() const { return m_callbacks; }
    void* FileHandle() const { return m_file; }

private:
    TKVSoundSource(const TKVSoundFileCallbacks& callbacks, void* file, int outputRate);
    bool Decode(int wantedFrames);
    void FinishDecoding();
    bool SetFrame(int64_t frame);

    TKVSoundFileCallbacks m_callbacks;
    void* m_file = nullptr;
    sf_private_tag* m_sndfile = nullptr;
    _SDL_AudioStream* m_converter = nullptr;
    int m_outputRate = 0;
    int m_sampleRate = 0;
    int m_channels = 0;
    int m_mode = 0;
    int64_t m_frames = 0;
    int64_t m_startFrame = 0;
    int64_t m_outputFramesMixed = 0;
    int64_t m_framesDecoded = 0;
    // Output frames due from the start frame; known once all data is decoded.
    int64_t m_outputFramesDue = -1;
    bool m_endOfData = false;
    bool m_finished = false;
    std::vector<int16_t> m_decodeBuffer;
    std::vector<float> m_convertedBuffer;
};
