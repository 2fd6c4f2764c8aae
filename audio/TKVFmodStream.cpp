// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/TKVFmodStream.h"

#include "audio/TKVMixer.h"
#include "audio/TKVSoundLibrary.h"
#include "audio/TKVSoundModes.h"

#include <cmath>
#include <limits>
#include <unordered_map>

namespace {

// Streams are looked up by a registration number rather than by address: the
// library hands the identity text back to the open callback, and a number
// that is not registered simply finds nothing.
struct StreamRegistry {
    std::mutex Lock;
    std::unordered_map<uint32_t, TKVFmodStream*> Streams;
    uint32_t Next = 1;

    uint32_t Register(TKVFmodStream* stream)
    {
        std::lock_guard guard(Lock);
        // After the counter wraps round, zero and numbers still in use are passed over, so a new
        // stream never takes the place of a living one.
        while (Next == 0 || Streams.count(Next))
            ++Next;
        const uint32_t identity = Next++;
        Streams.emplace(identity, stream);
        return identity;
    }

    void Unregister(uint32_t identity)
    {
        std::lock_guard guard(Lock);
        Streams.erase(identity);
    }

    // The lock covers only the lookup, and the pointer comes back without a reference.
    TKVFmodStream* Find(uint32_t identity)
    {
        std::lock_guard guard(Lock);
        auto it = Streams.find(identity);
        return it == Streams.end() ? nullptr : it->second;
    }
};

StreamRegistry& Registry()
{
    static StreamRegistry registry;
    return registry;
}

// The inverse of IdentityText: exactly eight hex digits and then the terminator, so "0000002A"
// gives 42. A shorter name fails at its terminator, which is no digit, so nothing beyond it is
// read.
bool ParseIdentity(const char* name, uint32_t& identity)
{
    if (!name)
        return false;
    identity = 0;
    for (int i = 0; i < 8; ++i) {
        const char c = name[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        // Each digit moves the earlier ones up by four bits: 2 followed by A is 2 * 16 + 10 = 42.
        identity = identity << 4 | uint32_t(digit);
    }
    return name[8] == '\0';
}

void* CallbackOpen(const char* name)
{
    uint32_t identity = 0;
    if (!ParseIdentity(name, identity))
        return nullptr;
    return Registry().Find(identity);
}

// The handle is the TKVFmodStream itself, whose life hangs on its reference count, so closing the
// file frees nothing.
void CallbackClose(void*) { }

int64_t CallbackRead(void* buffer, int64_t size, void* handle)
{
    return static_cast<TKVFmodStream*>(handle)->Read(buffer, size);
}

int64_t CallbackSeek(void* handle, int64_t position, int origin)
{
    // The numbers follow C's SEEK_CUR (1) and SEEK_END (2); any other value counts from the
    // beginning.
    const TSeekOrigin seekOrigin = origin == 1 ? TSeekOrigin::soCurrent
        : origin == 2                          ? TSeekOrigin::soEnd
                                               : TSeekOrigin::soBeginning;
    return static_cast<TKVFmodStream*>(handle)->Seek(position, seekOrigin);
}

int64_t CallbackTell(void* handle) { return static_cast<TKVFmodStream*>(handle)->Position(); }

TKVMixer* Library() { return TKVSoundLibrary::Instance().Mixer(); }

// Narrows without wrapping round: 3000000000 becomes 2147483647 rather than a negative length.
int ClampToInt(int64_t value)
{
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

TKVFmodStream::TKVFmodStream()
    : m_identity(Registry().Register(this))
{
}

TKVFmodStream::~TKVFmodStream()
{
    // The order matters: the library lets go of the stream while its number and bytes still exist,
    // then the number is withdrawn, and the bytes go last.
    Close();
    Registry().Unregister(m_identity);
    FreeMemoryStream();
}

TKVSoundFileCallbacks TKVFmodStream::FileCallbacks()
{
    TKVSoundFileCallbacks callbacks;
    callbacks.Open = CallbackOpen;
    callbacks.Close = CallbackClose;
    callbacks.Read = CallbackRead;
    callbacks.Seek = CallbackSeek;
    callbacks.Tell = CallbackTell;
    return callbacks;
}

QString TKVFmodStream::IdentityText() const
{
    // Padded with zeros to the eight digits ParseIdentity insists on: 42 becomes "0000002A".
    return QStringLiteral("%1").arg(m_identity, 8, 16, QLatin1Char('0')).toUpper();
}

void TKVFmodStream::Release()
{
    // A surplus call must not push the count below zero.
    if (m_refCount <= 0)
        return;
    if (--m_refCount == 0)
        delete this;
}

void TKVFmodStream::FreeMemoryStream()
{
    // A stream that is not owned is only forgotten, not deleted.
    if (m_ownsStream)
        delete m_memoryStream;
    m_memoryStream = nullptr;
}

void TKVFmodStream::SetMemoryStream(TMemoryStream* stream)
{
    // Setting the same stream again must not free the bytes that are to be kept.
    if (stream == m_memoryStream)
        return;
    // The library may be reading the old bytes on its own thread; it must let
    // go of them before they are freed.
    Close();
    FreeMemoryStream();
    m_memoryStream = stream;
}

int64_t TKVFmodStream::Read(void* buffer, int64_t count)
{
    if (!m_memoryStream)
        return 0;
    const int64_t read = m_memoryStream->Read(buffer, count);
    // While StreamOpen is still reading, m_handle is not yet set, and ReportProgress needs it for
    // its queries.
    if (IsOpen())
        ReportProgress();
    return read;
}

void TKVFmodStream::ReportProgress()
{
    TKVMixer* library = Library();
    if (!library)
        return;
    const int64_t length = library->StreamGetLength(m_handle);
    const int64_t position = library->StreamGetPosition(m_handle);
    const int lengthMs = library->StreamGetLengthMs(m_handle);
    if (length <= 0 || position < 0 || lengthMs < 0)
        return;
    // Scales the byte position to time: 250 of 1000 bytes in a sound of 10000 ms gives 2500. The
    // check above keeps the division away from zero.
    const int32_t progress = static_cast<int32_t>(std::llround(double(lengthMs) * double(position) / double(length)));
    m_progress = progress;
    std::function<void(int32_t)> handler;
    {
        // Only the copy is made under the lock. The handler runs outside it, so it may call
        // SetOnProgress itself, but a handler just replaced can still finish one last call.
        std::lock_guard guard(m_progressLock);
        handler = m_onProgress;
    }
    if (handler)
        handler(progress);
}

void TKVFmodStream::SetOnProgress(std::function<void(int32_t)> handler)
{
    std::lock_guard guard(m_progressLock);
    m_onProgress = std::move(handler);
}

// The sound is read-only for the library: no bytes are taken, and SetSize likewise changes
// nothing.
int64_t TKVFmodStream::Write(const void*, int64_t) { return 0; }

int64_t TKVFmodStream::Seek(int64_t offset, TSeekOrigin origin)
{
    if (!m_memoryStream)
        return 0;
    // Offsets from a damaged sound header may be huge; keep the arithmetic
    // of the memory stream well inside its range.
    constexpr int64_t Limit = int64_t(1) << 40;
    return m_memoryStream->Seek(std::clamp(offset, -Limit, Limit), origin);
}

int64_t TKVFmodStream::Size() const { return m_memoryStream ? m_memoryStream->Size() : 0; }

void TKVFmodStream::SetSize(int64_t) { }

int TKVFmodStream::GetLength()
{
    TKVMixer* library = Library();
    // -1 tells "not open" apart from a length of 0; TKVAudioClip::Open refuses both.
    if (!library || !IsOpen())
        return -1;
    return ClampToInt(library->StreamGetLength(m_handle));
}

int TKVFmodStream::GetLengthMs()
{
    TKVMixer* library = Library();
    if (!library || !IsOpen())
        return -1;
    return library->StreamGetLengthMs(m_handle);
}

int TKVFmodStream::GetTime()
{
    TKVMixer* library = Library();
    if (!library || !IsOpen())
        return -1;
    return library->StreamGetTime(m_handle);
}

bool TKVFmodStream::SetTime(int ms)
{
    TKVMixer* library = Library();
    return library && IsOpen() && library->StreamSetTime(m_handle, ms);
}

double TKVFmodStream::GetRateKHz()
{
    TKVMixer* library = Library();
    if (!library || !IsOpen())
        return 0.0;
    // From Hz to kHz: 44100 gives 44.1.
    return library->StreamGetDefaultFrequency(m_sample) / 1000.0;
}

// Thousands of bits per second divided by 8: 44.1 kHz in 16-bit stereo is 44.1 * 32 / 8 = 176.4. A
// closed stream gives 0.
double TKVFmodStream::GetKBytesPerSecond() { return GetRateKHz() * BitsTimesChannels() / 8.0; }

void TKVFmodStream::Open()
{
    if (IsOpen())
        return;
    m_progress = 0;
    TKVMixer* library = Library();
    if (!m_memoryStream || !library)
        return;
    // An earlier opening may have left the position anywhere, and the library has to find the
    // sound's header at the start.
    m_memoryStream->SetPosition(0);
    // The identity text stands in for a file name; CallbackOpen turns it back into this stream.
    const int handle = library->StreamOpen(IdentityText().toStdString());
    // Zero means failure; m_handle is left alone, so a later Open can try again.
    if (handle == 0)
        return;
    m_mode = library->StreamGetMode(handle);
    // The decoded sound is its own sample, so the stream handle serves for both.
    m_sample = handle;
    m_handle = handle;
}

void TKVFmodStream::Close()
{
    if (!IsOpen())
        return;
    if (TKVMixer* library = Library())
        library->StreamClose(m_handle);
    // Cleared even when the mixer is already gone. The bytes stay, so the stream can be opened
    // again.
    m_handle = 0;
}

int TKVFmodStream::Channels() const
{
    if (!IsOpen())
        return 0;
    // Stereo is tested first; a mode with neither flag gives 0.
    if (m_mode & TKVSoundMode::Stereo)
        return 2;
    return (m_mode & TKVSoundMode::Mono) ? 1 : 0;
}

// 16-bit stereo gives 32 and 8-bit mono 8; without the 16-bit flag, 8 bits are assumed.
int TKVFmodStream::BitsTimesChannels() const { return ((m_mode & TKVSoundMode::Bits16) ? 16 : 8) * Channels(); }
