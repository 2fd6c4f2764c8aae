// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/TKVAnimationSprite.h"

#include "data/KVUtils.h"
#include "data/TDataSecrets.h"
#include "data/TKVCipher.h"
#include "platform/Exception.h"
#include "platform/TStream.h"
#include "platform/TTimer.h"
#include "sprites/TKVAnimationData.h"
#include "sprites/TKVFrameBitmap.h"
#include "sprites/TKVSpriteElement.h"

#include <QFileInfo>
#include <exception>

// Builds an animation from an archive and plays it on a timer. Reading fills m_data with the
// sequence first, then LoadAllBitmapsForAnimation makes sprite elements from the frame entries,
// and StartAnimation and OnTimerTick step m_currentFrame through those elements. With
// DecodeFramesLater, empty elements are queued in m_pending and filled in order, either by
// m_decodeTimer or by the playing tick that needs them. Both ways share m_zip, which stays open
// while the queue has entries, and m_frameBitmap, the last non-empty picture, which an empty entry
// repeats.
QString TKVAnimationSprite::DefaultPassword()
{
    static const QString password = QString::fromLatin1(TDataSecrets::Defaults().SplashPassword());
    return password;
}

TKVAnimationSprite::TKVAnimationSprite(TComponent* owner)
    : TKVSpriteCreator(owner)
    , m_data(TKVPersistent::Create<TKVAnimationData>())
{
    m_timer = new TTimer(this);
    // Both timers start disabled. StartAnimation sets the real interval before it enables this
    // one.
    m_timer->SetEnabled(false);
    m_timer->SetInterval(100);
    m_timer->OnTimer = [this](TTimer*) { OnTimerTick(); };
    m_decodeTimer = new TTimer(this);
    m_decodeTimer->SetEnabled(false);
    m_decodeTimer->SetInterval(1);
    // The limit passed is the front entry's own element, so one tick decodes one picture: with
    // elements 3 and 4 waiting, it decodes 3 and leaves 4.
    m_decodeTimer->OnTimer = [this](TTimer*) {
        if (!m_pending.empty())
            DecodePendingUpTo(m_pending.front().Element);
    };
}

// Defined here because the header only forward-declares TKVAnimationData, and destroying its
// unique_ptr needs the complete type.
TKVAnimationSprite::~TKVAnimationSprite() = default;

QString TKVAnimationSprite::ArchivePath() const
{
    return FindFileIgnoringCase(IncludeBackslash(AnimationDirectory) + ExtractFileName(AnimationZipFile));
}

bool TKVAnimationSprite::ReadAnimationdata()
{
    try {
        // The order matters: the bitmaps are looked up through the frames in m_data, so the
        // sequence has to be loaded before them. A missing archive ends the chain with false and
        // without a call to the error reporter.
        const bool read = QFileInfo(ArchivePath()).isFile() && GetAnimationDataFromFile(AnimationSequenceFile)
            && LoadAllBitmapsForAnimation();
        // The archive is only kept open while pictures remain to be decoded.
        if (m_pending.empty())
            m_zip.Close();
        return read;
    } catch (const Exception& error) {
        ReportError(error.Message());
    } catch (const std::exception& error) {
        ReportError(QString::fromLocal8Bit(error.what()));
    }
    return false;
}

void TKVAnimationSprite::ReportError(const QString& message)
{
    // The queue is emptied, the decode timer stopped and the archive closed before the reporter
    // runs, so a reporter that starts another reading finds no leftovers of the failed one.
    m_pending.clear();
    m_decodeTimer->SetEnabled(false);
    m_zip.Close();
    if (m_errorReporter)
        m_errorReporter(message);
}

bool TKVAnimationSprite::GetAnimationDataFromFile(const QString& name)
{
    if (!QFileInfo(ArchivePath()).isFile())
        return false;
    const std::optional<QByteArray> bytes = ReadEntry(name, DecryptSequenceFiles);
    // ReadAnimationdata takes this true as leave to go on, and then builds its elements from the
    // sequence m_data already holds.
    if (!bytes || bytes->isEmpty())
        return true;
    m_data->LoadSequence(*bytes);
    return true;
}

std::unique_ptr<TBitmap> TKVAnimationSprite::GetBitmapFromFile(const QString& name)
{
    return ReadFrameBitmap(name, false);
}

std::unique_ptr<TBitmap> TKVAnimationSprite::GetBitmapFromFileDecrypted(const QString& name)
{
    return ReadFrameBitmap(name, true);
}

std::unique_ptr<TBitmap> TKVAnimationSprite::ReadFrameBitmap(const QString& name, bool decrypt)
{
    // The callers tell three results apart: null for a missing entry, an empty bitmap for an entry
    // without bytes, and a loaded picture.
    const std::optional<QByteArray> bytes = ReadEntry(name, decrypt);
    if (!bytes)
        return nullptr;
    auto bitmap = std::make_unique<TBitmap>();
    if (!bytes->isEmpty()) {
        TMemoryStream stream(*bytes);
        bitmap->LoadFromStream(stream);
    }
    return bitmap;
}

std::optional<QByteArray> TKVAnimationSprite::ReadEntry(const QString& name, bool decrypt)
{
    OpenArchive();
    const int index = m_zip.FindEntry(name);
    if (index < 0)
        return std::nullopt;
    QByteArray bytes = m_zip.ExtractToBytes(index);
    // An empty entry stays empty: there is nothing to decipher.
    if (decrypt && !bytes.isEmpty()) {
        // The key is derived again for each entry, so a changed Password takes effect with the
        // next read.
        TKVCipher cipher;
        cipher.DeriveKey(Password.toLatin1());
        bytes = cipher.DecryptBytes(bytes);
    }
    return bytes;
}

bool TKVAnimationSprite::LoadAllBitmapsForAnimation()
{
    TKVSprite* sprite = Sprite();
    if (!sprite)
        return false;
    // Queued entries refer to elements by index, so they must go before ClearElements makes those
    // indices meaningless.
    m_pending.clear();
    m_decodeTimer->SetEnabled(false);
    {
        TKVUpdateScope update(*sprite);
        sprite->ClearElements();
        for (int i = 0; i < m_data->FrameCount(); ++i) {
            const TKVFrameBitmap* frame = m_data->Frame(i);
            if (!frame)
                continue;
            const QString name = ExtractFileName(frame->Filename);
            // The first entry found is decoded at once even when decoding is deferred, so element
            // 0 has its picture as soon as reading ends.
            if (DecodeFramesLater && sprite->ElementCount() > 0) {
                if (!HasEntry(name))
                    continue;
                // An empty element holds the place until its picture is decoded.
                new TKVSpriteElement(sprite);
                // The index counts elements, not frames. If frame 1 of frames 0 to 3 has no entry,
                // frames 2 and 3 are queued as elements 1 and 2.
                m_pending.push_back({ sprite->ElementCount() - 1, name });
                continue;
            }
            std::unique_ptr<TBitmap> bitmap
                = DecryptBitmapFiles ? GetBitmapFromFileDecrypted(name) : GetBitmapFromFile(name);
            if (!bitmap)
                continue;
            // An empty entry repeats the previous frame's picture.
            if (!bitmap->Empty())
                m_frameBitmap = std::move(*bitmap);
            sprite->AddBitmap(m_frameBitmap, false);
        }
        if (sprite->ElementCount() > 1)
            ShowElement(0);
    }
    m_decodeTimer->SetEnabled(!m_pending.empty());
    // The result follows the sequence, not the elements: five listed frames without a single entry
    // still give true.
    return m_data->FrameCount() > 0;
}

void TKVAnimationSprite::OpenArchive()
{
    const QString path = ArchivePath();
    // The directory and file name are public fields that may change between reads, so an archive
    // open under another path is closed and replaced.
    if (!m_zip.IsOpen() || m_zip.FileName() != path) {
        m_zip.Close();
        m_zip.Open(path);
    }
}

bool TKVAnimationSprite::HasEntry(const QString& name)
{
    OpenArchive();
    return m_zip.FindEntry(name) >= 0;
}

void TKVAnimationSprite::DecodeFrame(int element, const QString& name)
{
    std::unique_ptr<TBitmap> bitmap = ReadFrameBitmap(name, DecryptBitmapFiles);
    // When the entry is empty, m_frameBitmap still holds the preceding picture. This is right only
    // while frames are decoded in ascending order.
    if (bitmap && !bitmap->Empty())
        m_frameBitmap = std::move(*bitmap);
    if (TKVSpriteElement* frame = Sprite()->Element(element))
        frame->LoadFromBitmap(m_frameBitmap, Sprite()->AutoTransparent());
}

void TKVAnimationSprite::DecodePendingUpTo(int last)
{
    try {
        while (!m_pending.empty() && m_pending.front().Element <= last) {
            // Copied before the erase, which would invalidate a reference to the front. Removing
            // the entry first also means a broken picture is not tried again.
            const TPendingFrame next = m_pending.front();
            m_pending.erase(m_pending.begin());
            try {
                DecodeFrame(next.Element, next.Entry);
            } catch (...) {
                // The frames from the broken one on are dropped, so that the
                // animation ends where its pictures end.
                TKVSprite* sprite = Sprite();
                TKVUpdateScope update(*sprite);
                // Deleting from the end keeps the lower indices valid. If element 3 of 6 fails,
                // elements 5, 4 and 3 go and 0 to 2 remain.
                while (sprite->ElementCount() > next.Element)
                    delete sprite->Element(sprite->ElementCount() - 1);
                // The outer handlers report the error, and ReportError also empties the queue,
                // whose remaining entries name elements just deleted.
                throw;
            }
        }
    } catch (const Exception& error) {
        ReportError(error.Message());
    } catch (const std::exception& error) {
        ReportError(QString::fromLocal8Bit(error.what()));
    }
    if (m_pending.empty()) {
        m_decodeTimer->SetEnabled(false);
        m_zip.Close();
    }
}

void TKVAnimationSprite::ClearAnimationData()
{
    // Only the list inside m_data is cleared; the sprite's elements and the queue of pending
    // pictures stay.
    if (m_data->AnimationData)
        m_data->AnimationData->Clear();
}

int TKVAnimationSprite::GetNumberOfFrames() const { return m_data->NumberOffFrames; }

int TKVAnimationSprite::GetTotalAnimationTime() const { return m_data->GetTotalAnimationTime(); }

bool TKVAnimationSprite::StartAnimation()
{
    if (m_playState == TPlayState::Playing || m_playState == TPlayState::Paused)
        return false;
    m_currentFrame = StartFrameNumber;
    // The start frame's time runs once before the first tick and again after it. With scaled times
    // 100 and 200, element 0 is shown at 100, element 1 at 200, and the end comes at 400.
    const int time = m_data->ScaledTime(m_currentFrame);
    m_timer->SetInterval(std::max(time, 0));
    if (time <= 0)
        return false;
    m_timer->SetEnabled(true);
    m_playState = TPlayState::Playing;
    // Fired after the state is set, so a handler that calls PauseAnimation or StopAnimation finds
    // the animation playing.
    Fire(OnStartAnimation);
    return true;
}

void TKVAnimationSprite::OnTimerTick()
{
    // Each tick is a single shot: the timer stays off while pictures are decoded and handlers run,
    // and is enabled again at the very end, so ticks cannot overlap.
    m_timer->SetEnabled(false);
    if (m_playState != TPlayState::Playing)
        return;
    // The picture due now must be there; one that cannot be decoded ends
    // the animation before it.
    DecodePendingUpTo(m_currentFrame);
    // Counted after the decoding, which deletes elements when a picture fails.
    const int elements = Sprite() ? Sprite()->ElementCount() : 0;
    if (m_currentFrame < elements && OnAnimationTimer) {
        if (const TKVFrameBitmap* frame = m_data->Frame(m_currentFrame)) {
            OnAnimationTimer(this, frame->Number, frame->Filename);
            // The handler may have stopped or paused the animation.
            if (m_playState != TPlayState::Playing)
                return;
        }
    }
    // Beyond the last element (frames whose entries were missing or whose
    // pictures failed leave fewer elements than frames) it has ended as well.
    if (m_currentFrame >= elements) {
        m_playState = TPlayState::Ended;
        Fire(OnEndAnimation);
        return;
    }
    ShowElement(m_currentFrame);
    // Advanced before the restart event, so a pause made in that handler resumes with the next
    // frame. The time below is therefore read from m_currentFrame - 1, the frame now on show.
    ++m_currentFrame;
    const int time = m_data->ScaledTime(m_currentFrame - 1);
    m_timer->SetInterval(std::max(time, 0));
    // A frame without time is where the animation comes to rest.
    if (time <= 0)
        return;
    if (OnAnimationRestartTimer && m_currentFrame < elements) {
        if (const TKVFrameBitmap* next = m_data->Frame(m_currentFrame)) {
            OnAnimationRestartTimer(this, next->Number, next->Filename);
            if (m_playState != TPlayState::Playing)
                return;
        }
    }
    m_timer->SetEnabled(true);
}

bool TKVAnimationSprite::StopAnimation()
{
    if (m_playState != TPlayState::Playing && m_playState != TPlayState::Paused)
        return false;
    m_currentFrame = StartFrameNumber;
    m_timer->SetEnabled(false);
    if (!Sprite() || Sprite()->ElementCount() <= 1) {
        // With one picture there is nothing to go back to, but the animation
        // must not stay playing without a timer: it could never start again.
        m_playState = TPlayState::Stopped;
        return false;
    }
    ShowElement(0);
    m_playState = TPlayState::Stopped;
    Fire(OnStopAnimation);
    return true;
}

bool TKVAnimationSprite::PauseAnimation()
{
    // A pause from within OnAnimationTimer comes before the frame is shown, so resuming repeats
    // that frame together with its event.
    if (m_playState != TPlayState::Playing)
        return false;
    m_timer->SetEnabled(false);
    m_playState = TPlayState::Paused;
    Fire(OnPauseAnimation);
    return true;
}

bool TKVAnimationSprite::ResumeAnimation()
{
    // With 3 elements and the last one on show, m_currentFrame is 3 and there is nothing left to
    // resume.
    if (m_playState != TPlayState::Paused || !Sprite() || m_currentFrame >= Sprite()->ElementCount())
        return false;
    m_timer->SetEnabled(true);
    m_playState = TPlayState::Playing;
    Fire(OnResumeAnimation);
    return true;
}

// Needs a sprite; the callers make sure of one before they get here.
void TKVAnimationSprite::ShowElement(int index) { Sprite()->ShowOnlyElement(index); }

void TKVAnimationSprite::Fire(const TAnimationNotifyEvent& event)
{
    // Calling an empty std::function throws, so events without a handler are skipped.
    if (event)
        event(this);
}
