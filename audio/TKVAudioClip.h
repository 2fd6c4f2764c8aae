// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Plays one sound at a time, either a named resource from a resource helper
// or a prepared TKVFmodStream, and turns the library's play position, polled
// by a fast timer on the user-interface thread, into events: start of
// playing, progress, a signal shortly before the end, end of stream, stop.

#include "audio/TKVAudioEvents.h"
#include "audio/TKVFmodStream.h"
#include "platform/TComponent.h"
#include "platform/TKVRefPtr.h"

#include <QString>
#include <atomic>
#include <memory>
#include <mutex>

class TKVResourceHelper;
class TTimer;

enum class TKVAudioClipState { acsClosed, acsOpen, acsPlaying, acsPaused };

class TKVAudioClip : public TComponent {
public:
    explicit TKVAudioClip(TComponent* owner = nullptr);
    ~TKVAudioClip() override;

    virtual void Open();
    virtual void Close();
    virtual void Play();
    virtual void Stop();
    virtual void Pause();

    // Holds Stream (adding a reference) in place of the current one, which is
    // closed and released; nullptr lets go of the current stream.
    void SetStream(TKVFmodStream* stream);
    TKVFmodStream* Stream() const { return m_stream.Get(); }

    const QString& ResourceName() const { return m_resourceName; }
    // Keeps only the file-name part of Name and loads the resource.
    void SetResourceName(const QString& name);
    TKVResourceHelper* ResourceHelper() const { return m_resourceHelper; }
    void SetResourceHelper(TKVResourceHelper* helper);

    TKVAudioClipState State() const { return m_state; }
    // The stream's length in ms; 0 without a stream.
    int Length() const;
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    int Position() const { return m_position; }
    void SetPosition(int ms);
    bool AutoPlay() const { return m_autoPlay; }
    void SetAutoPlay(bool autoPlay) { m_autoPlay = autoPlay; }
    int AutoRepeat() const { return m_autoRepeat; }
    void SetAutoRepeat(int count) { m_autoRepeat = count; }
    int StartPosition() const { return m_startPosition; }
    void SetStartPosition(int ms) { m_startPosition = ms; }
    int EndPosition() const { return m_endPosition; }
    void SetEndPosition(int ms) { m_endPosition = ms; }
    int SignalEndDelta() const { return m_signalEndDelta; }
    void SetSignalEndDelta(int ms) { m_signalEndDelta = ms; }
    int PlayCount() const { return m_playCount; }
    int Channel() const { return m_channel; }

    // Called by the owning form once it has been loaded: plays when AutoPlay is set.
    void Loaded();

    TKVNotifyEvent OnPlay;
    TKVNotifyEvent OnPause;
    TKVNotifyEvent OnStop;
    TKVNotifyEvent OnStartPlaying;
    TKVNotifyEvent OnStopPlaying;
    TKVNotifyEvent OnEndOfStream;
    TKVNotifyEvent OnSignalEnd;
    TKVProgressEvent OnPlayProgress;
    TKVProgressEvent OnLoadProgress;

private:
    void LoadResource();
    void Start();
    void Halt(bool repeat);
    void AfterStop(bool repeat);
    void TimerTick();
    void Fire(const TKVNotifyEvent& event);
    void DisconnectProgress();

    QString m_resourceName;
    TKVResourceHelper* m_resourceHelper = nullptr;
    TKVRefPtr<TKVFmodStream> m_stream;
    TKVAudioClipState m_state = TKVAudioClipState::acsClosed;
    bool m_enabled = true;
    bool m_autoPlay = false;
    bool m_destroying = false;
    int m_position = 0;
    int m_autoRepeat = 0;
    int m_startPosition = 0;
    int m_endPosition = 0;
    int m_signalEndDelta = 0;
    int m_channel = -1;
    int m_playCount = 0;
    bool m_started = false;
    bool m_signalled = false;
    bool m_ended = false;
    // The load progress arrives on the library's reading thread. It lands in
    // a box shared with the stream's handler, so a handler still running while
    // the clip goes away never touches a destroyed clip.
    struct LoadProgress {
        std::atomic<int32_t> Value { 0 };
        std::atomic<bool> Pending { false };
    };
    std::shared_ptr<LoadProgress> m_loadProgress = std::make_shared<LoadProgress>();
    TTimer* m_timer = nullptr;
};

// The process-wide lock every clip holds while it replaces its stream.
std::recursive_mutex& AudioClipLock();
