// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A read-only stream that holds one sound in memory and presents it to the
// sound library. The library finds it by its identity text (eight hex digits
// of a process-wide registration number) through the file callbacks, so any
// number of sounds can be played from memory without temporary files.
// Heap-only: Release frees the object when the last holder lets go.

#include "audio/TKVSoundFileCallbacks.h"
#include "platform/TStream.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class TKVFmodStream : public TStream {
public:
    TKVFmodStream();
    ~TKVFmodStream() override;
    TKVFmodStream(const TKVFmodStream&) = delete;
    TKVFmodStream& operator=(const TKVFmodStream&) = delete;

    // The stream interface over the held memory stream; writing is refused.
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() const override;
    void SetSize(int64_t size) override;

    // Library queries; -1 (or 0) when not open or when sound is unavailable.
    virtual int GetLength();
    virtual int GetLengthMs();
    virtual int GetTime();
    virtual bool SetTime(int ms);
    virtual double GetRateKHz();
    virtual double GetKBytesPerSecond();
    // Opens the held sound in the library; afterwards IsOpen tells whether it
    // could be decoded.
    virtual void Open();
    virtual void Close();

    void AddRef() { ++m_refCount; }
    // Gives back one reference and frees the object when none is left; does
    // nothing when no reference is held.
    void Release();
    int RefCount() const { return m_refCount; }

    bool IsOpen() const { return m_handle != 0; }
    int Handle() const { return m_handle; }
    int Mode() const { return m_mode; }
    int Sample() const { return m_sample; }
    int Channels() const;
    int BitsTimesChannels() const;

    // Takes ownership of Stream (when OwnsStream); a different stream held
    // before is freed. Passing the stream already held does nothing.
    void SetMemoryStream(TMemoryStream* stream);
    TMemoryStream* MemoryStream() const { return m_memoryStream; }
    bool OwnsStream() const { return m_ownsStream; }
    void SetOwnsStream(bool owns) { m_ownsStream = owns; }

    // The last estimated play position in ms, updated as the library reads.
    int32_t Progress() const { return m_progress; }
    // Called from the library's reading thread with each new Progress value.
    void SetOnProgress(std::function<void(int32_t)> handler);

    // The text the library opens this stream by.
    QString IdentityText() const;
    // The callbacks that lead the library to registered streams.
    static TKVSoundFileCallbacks FileCallbacks();

private:
    void FreeMemoryStream();
    void ReportProgress();

    TMemoryStream* m_memoryStream = nullptr;
    int m_refCount = 0;
    bool m_ownsStream = true;
    int m_handle = 0;
    int m_mode = 0;
    int m_sample = 0;
    std::atomic<int32_t> m_progress { 0 };
    uint32_t m_identity = 0;
    std::mutex m_progressLock;
    std::function<void(int32_t)> m_onProgress;
};
