// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/TKVAudioClip.h"

#include "audio/TKVMixer.h"
#include "audio/TKVSoundLibrary.h"
#include "data/TKVResourceHelper.h"
#include "platform/Exception.h"
#include "platform/TTimer.h"

#include <QFileInfo>

namespace {

// Drives one sound through the states closed, open, playing and paused. Start asks the mixer for a
// channel and switches the timer on; TimerTick compares the stream's time with the end position,
// fires the events and ends a pass through Halt. Halt leads to AfterStop, which either starts the
// next repetition or clears the play count. A resource is loaded once both its name and its helper
// are set, and replacing the stream closes the old one first.
TKVMixer* Library() { return TKVSoundLibrary::Instance().Mixer(); }

} // namespace

std::recursive_mutex& AudioClipLock()
{
    // A static local is built on first use, so the order in which other statics start does not
    // matter. The lock is recursive because SetStream holds it while Close may fire OnStopPlaying,
    // whose handler can call SetStream again on the same thread.
    static std::recursive_mutex lock;
    return lock;
}

TKVAudioClip::TKVAudioClip(TComponent* owner)
    : TComponent(owner)
    , m_timer(new TTimer(this))
{
    m_timer->SetEnabled(false);
    m_timer->SetInterval(1);
    m_timer->OnTimer = [this](TTimer*) { TimerTick(); };
}

TKVAudioClip::~TKVAudioClip()
{
    // Set before Close, so that AfterStop neither fires OnStopPlaying nor starts a repetition on a
    // clip that is going away.
    m_destroying = true;
    Close();
    SetStream(nullptr);
    m_resourceName.clear();
    m_resourceHelper = nullptr;
}

void TKVAudioClip::Fire(const TKVNotifyEvent& event)
{
    if (event)
        event(this);
}

void TKVAudioClip::SetResourceName(const QString& name)
{
    // Backslashes become slashes first, as QFileInfo does not split at them on every platform:
    // "snd\a.wav" gives "a.wav".
    const QString fileName = QFileInfo(QString(name).replace(u'\\', u'/')).fileName();
    if (fileName == m_resourceName)
        return;
    m_resourceName = fileName;
    LoadResource();
}

void TKVAudioClip::SetResourceHelper(TKVResourceHelper* helper)
{
    if (helper == m_resourceHelper)
        return;
    m_resourceHelper = helper;
    if (helper)
        LoadResource();
}

void TKVAudioClip::LoadResource()
{
    // Either setter may come first; the load waits until both values are there.
    if (m_resourceName.isEmpty() || !m_resourceHelper)
        return;
    Close();
    auto* stream = new TKVFmodStream;
    SetStream(stream);
    auto memory = std::make_unique<TMemoryStream>();
    try {
        m_resourceHelper->ResourceLib()->ExtractToStream(m_resourceName, *memory);
    } catch (const Exception&) {
        // A missing sound is silent: the clip simply has nothing to play.
        memory->Clear();
    }
    // The pointer stays valid here because SetStream took a reference. The clip itself stays
    // closed until Open, although its stream is opened on the next line.
    stream->SetMemoryStream(memory.release());
    stream->Open();
}

void TKVAudioClip::SetStream(TKVFmodStream* stream)
{
    if (m_stream == stream)
        return;
    std::lock_guard guard(AudioClipLock());
    Close();
    // Others may still hold the old stream, so it must stop reporting into this clip's box.
    DisconnectProgress();
    m_stream = TKVRefPtr<TKVFmodStream>(stream);
}

void TKVAudioClip::DisconnectProgress()
{
    if (m_stream)
        m_stream->SetOnProgress(nullptr);
}

int TKVAudioClip::Length() const { return m_stream ? m_stream->GetLengthMs() : 0; }

void TKVAudioClip::Open()
{
    if (!m_enabled || !m_stream)
        return;
    if (!m_stream->IsOpen())
        m_stream->Open();
    // Covers both an empty sound (0) and a stream that did not open (-1); the clip then stays
    // closed and Start does nothing.
    if (m_stream->GetLength() <= 0)
        return;
    m_stream->SetOnProgress([box = m_loadProgress](int32_t progress) {
        // Value is written before Pending, so a tick that sees the flag reads this value or a
        // newer one.
        box->Value = progress;
        box->Pending = true;
    });
    m_state = TKVAudioClipState::acsOpen;
}

void TKVAudioClip::Play()
{
    if (!m_enabled)
        return;
    m_playCount = 0;
    Fire(OnPlay);
    Start();
}

void TKVAudioClip::Start()
{
    if (m_state == TKVAudioClipState::acsClosed)
        Open();
    if (m_state == TKVAudioClipState::acsOpen) {
        TKVMixer* library = Library();
        if (library && m_stream && m_stream->IsOpen()) {
            // The start position goes with the play request, so the first
            // mixed samples already come from it.
            m_channel = library->StreamPlay(TKVMixer::AnyFreeChannel, m_stream->Handle(), m_startPosition);
            library->SetPan(m_channel, TKVMixer::PanPassThrough);
            library->SetVolume(m_channel, 255);
        }
        ++m_playCount;
    } else if (m_state == TKVAudioClipState::acsPaused) {
        TKVMixer* library = Library();
        if (library && m_stream && m_stream->IsOpen())
            library->SetPaused(m_channel, false);
    } else {
        return;
    }
    // Cleared on a resume as well as on a new pass, so the events guarded by these flags can fire
    // again after a pause.
    m_started = false;
    m_signalled = false;
    m_ended = false;
    m_timer->SetEnabled(true);
    m_state = TKVAudioClipState::acsPlaying;
}

void TKVAudioClip::TimerTick()
{
    if (!m_stream || m_state == TKVAudioClipState::acsClosed)
        return;
    const int p = m_stream->GetTime();
    const int length = m_stream->GetLengthMs();
    // An end position counts only inside the sound: with a length of 5000, 3000 ends at 3000,
    // while 0 or 6000 ends at 5000.
    const int e = (m_endPosition > 0 && m_endPosition < length) ? m_endPosition : length;
    if (OnStartPlaying && !m_started) {
        m_started = true;
        m_position = p;
        Fire(OnStartPlaying);
    }
    if (OnPlayProgress && p != m_position) {
        m_position = p;
        OnPlayProgress(this, p);
    }
    // The exchange reads and clears the flag in one step. Several reports between two ticks merge
    // into one event with the latest value.
    if (m_loadProgress->Pending.exchange(false) && OnLoadProgress)
        OnLoadProgress(this, m_loadProgress->Value);
    // With an end at 3000 and a delta of 500 the signal comes at the first tick from 2500 on.
    if (OnSignalEnd && !m_signalled && p >= e - m_signalEndDelta) {
        m_signalled = true;
        m_position = p;
        Fire(OnSignalEnd);
    }
    if (OnEndOfStream && !m_ended && p >= e) {
        m_ended = true;
        m_position = p;
        Fire(OnEndOfStream);
    }
    if (p >= e) {
        m_position = p;
        // If a handler above has already stopped the clip, Halt sees the state and returns.
        Halt(true);
    }
}

void TKVAudioClip::Stop()
{
    Fire(OnStop);
    Halt(false);
}

void TKVAudioClip::Halt(bool repeat)
{
    if (m_state != TKVAudioClipState::acsPlaying && m_state != TKVAudioClipState::acsPaused)
        return;
    if (TKVMixer* library = Library())
        library->StopSound(m_channel);
    m_channel = -1;
    m_timer->SetEnabled(false);
    // The timer and the state are settled before AfterStop, because it may call Start, which needs
    // acsOpen to begin a new pass and enables the timer again.
    m_state = TKVAudioClipState::acsOpen;
    AfterStop(repeat);
}

void TKVAudioClip::Pause()
{
    if (!m_enabled)
        return;
    Fire(OnPause);
    if (m_state != TKVAudioClipState::acsPlaying)
        return;
    TKVMixer* library = Library();
    if (library && m_stream && m_stream->IsOpen())
        library->SetPaused(m_channel, true);
    // A paused sound does not move, so there is nothing to follow until it
    // plays on.
    m_timer->SetEnabled(false);
    m_state = TKVAudioClipState::acsPaused;
    AfterStop(true);
}

void TKVAudioClip::AfterStop(bool repeat)
{
    if (!m_destroying)
        Fire(OnStopPlaying);
    // An explicit Stop or Close ends the repetitions too; otherwise a clip
    // that repeats without end could never be silenced.
    const bool due = m_autoRepeat < 0 || (m_autoRepeat > 0 && m_playCount < m_autoRepeat);
    if (repeat && due && !m_destroying)
        Start();
    else
        m_playCount = 0;
}

void TKVAudioClip::Close()
{
    // Halt takes the clip back to acsOpen, which lets the next step close the stream.
    if (m_state == TKVAudioClipState::acsPlaying || m_state == TKVAudioClipState::acsPaused)
        Halt(false);
    if (m_state == TKVAudioClipState::acsOpen && m_stream)
        m_stream->Close();
    m_state = TKVAudioClipState::acsClosed;
}

void TKVAudioClip::SetPosition(int ms)
{
    if (m_state == TKVAudioClipState::acsClosed)
        m_position = ms;
    else if (m_stream)
        m_stream->SetTime(ms);
}

void TKVAudioClip::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    // Close runs while the clip still counts as enabled.
    if (m_enabled)
        Close();
    m_enabled = enabled;
}

void TKVAudioClip::Loaded()
{
    if (m_autoPlay)
        Play();
}
