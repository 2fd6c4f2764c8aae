// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A sprite creator that plays a frame animation from an animation archive (a
// ZIP file): it reads the sequence description and the frame bitmaps, either
// of which may be stored enciphered, makes every frame an element of its
// sprite and shows them one after another on its own timer, each for its time
// scaled by the sequence's speed factor. Events tell of start, stop, pause,
// resume, the end and every frame.

#include "data/TKVZipArchive.h"
#include "platform/TBitmap.h"
#include "sprites/TKVSpriteCreator.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TKVAnimationData;
class TTimer;
class TKVAnimationSprite;

using TAnimationNotifyEvent = std::function<void(TKVAnimationSprite* sender)>;
using TAnimationSpriteNotifyEvent
    = std::function<void(TKVAnimationSprite* sender, int frameNumber, const QString& filename)>;

class TKVAnimationSprite : public TKVSpriteCreator {
public:
    enum class TPlayState { Idle, Playing, Ended, Stopped, Paused };
    // Receives the text of a reading or decoding error; the user interface
    // installs one that shows it. Without one the error only ends the reading.
    using TErrorReporter = std::function<void(const QString& message)>;

    // The passphrase the component starts with.
    static QString DefaultPassword();

    explicit TKVAnimationSprite(TComponent* owner);
    ~TKVAnimationSprite() override;

    // Only the file-name part of the archive is used; its folder is
    // AnimationDirectory.
    QString AnimationZipFile;
    QString AnimationSequenceFile;
    bool DecryptBitmapFiles = false;
    bool DecryptSequenceFiles = false;
    QString AnimationDirectory;
    QString Password = DefaultPassword();
    int StartFrameNumber = 0;
    // When set, reading decodes only the first frame's picture; the others
    // follow one at a time whenever the program waits for events, and at the
    // latest when they are due. A long animation then shows at once. A
    // picture that fails to decode later is reported like a reading error
    // and the animation ends before it.
    bool DecodeFramesLater = false;

    TAnimationNotifyEvent OnStartAnimation;
    TAnimationNotifyEvent OnStopAnimation;
    TAnimationNotifyEvent OnPauseAnimation;
    TAnimationNotifyEvent OnResumeAnimation;
    TAnimationNotifyEvent OnEndAnimation;
    TAnimationSpriteNotifyEvent OnAnimationTimer;
    TAnimationSpriteNotifyEvent OnAnimationRestartTimer;

    void SetErrorReporter(TErrorReporter reporter) { m_errorReporter = std::move(reporter); }

    // Reads the sequence and builds the frames; true when there are frames.
    // Any error on the way goes to the error reporter and gives false.
    bool ReadAnimationdata();
    // False when the archive does not exist. Otherwise reads the sequence
    // entry Name, when the archive has it and it is not empty, in place of
    // the current sequence, and gives true. Reading errors propagate.
    bool GetAnimationDataFromFile(const QString& name);
    // The frame bitmap of entry Name, plain or deciphered; nothing when the
    // archive has no such entry.
    std::unique_ptr<TBitmap> GetBitmapFromFile(const QString& name);
    std::unique_ptr<TBitmap> GetBitmapFromFileDecrypted(const QString& name);
    // Makes one sprite element per frame whose entry exists and shows the
    // first; true when the sequence lists frames.
    bool LoadAllBitmapsForAnimation();
    // The number of frame pictures still to be decoded (DecodeFramesLater).
    int PendingFrames() const { return int(m_pending.size()); }
    void ClearAnimationData();

    // NumberOffFrames as the sequence describes it.
    int GetNumberOfFrames() const;
    // The scaled times of all frames added up; ERangeError beyond 32 bits.
    int GetTotalAnimationTime() const;
    const QString& GetAnimationDirectory() const { return AnimationDirectory; }
    // The archive: AnimationDirectory with a delimiter, then the file name.
    QString ArchivePath() const;

    // Each returns whether it acted. A StartFrameNumber outside the frame
    // list raises the list's index error from StartAnimation.
    bool StartAnimation();
    bool StopAnimation();
    bool PauseAnimation();
    bool ResumeAnimation();

    TKVAnimationData& AnimationData() const { return *m_data; }
    TPlayState PlayState() const { return m_playState; }
    // The index of the frame the next tick shows.
    int CurrentFrame() const { return m_currentFrame; }
    TTimer& Timer() const { return *m_timer; }

private:
    void OnTimerTick();
    // The bytes of entry Name, deciphered with Password when Decrypt is set;
    // nothing when the archive has no such entry.
    std::optional<QByteArray> ReadEntry(const QString& name, bool decrypt);
    std::unique_ptr<TBitmap> ReadFrameBitmap(const QString& name, bool decrypt);
    // Opens the archive unless it is open already; EZipError when it cannot.
    void OpenArchive();
    bool HasEntry(const QString& name);
    // Decodes the picture of entry Name into element Element; an empty entry
    // repeats the picture decoded before.
    void DecodeFrame(int element, const QString& name);
    // Decodes the pending pictures in order up to element Last; on a failure
    // it reports the error and drops the elements from the failed one on.
    void DecodePendingUpTo(int last);
    void ReportError(const QString& message);
    void ShowElement(int index);
    void Fire(const TAnimationNotifyEvent& event);

    struct TPendingFrame {
        int Element;
        QString Entry;
    };

    TErrorReporter m_errorReporter;
    std::unique_ptr<TKVAnimationData> m_data;
    TTimer* m_timer = nullptr;
    // Decodes one pending picture per tick.
    TTimer* m_decodeTimer = nullptr;
    std::vector<TPendingFrame> m_pending;
    TBitmap m_frameBitmap;
    TKVZipArchive m_zip;
    TPlayState m_playState = TPlayState::Idle;
    int m_currentFrame = 0;
};
