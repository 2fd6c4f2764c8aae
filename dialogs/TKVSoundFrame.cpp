// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/TKVSoundFrame.h"

#include "audio/TKVAudioClip.h"
#include "audio/TKVMusicClip.h"
#include "audio/TKVVolumeControl.h"
#include "dialogs/TKVDialogStyle.h"
#include "platform/TStream.h"
#include "platform/TTimer.h"
#include "settings/TFormTranslator.h"
#include "settings/TProgramDictionaries.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <algorithm>

namespace {

// A loudspeaker, with sound waves when the kind is switched on and a red
// stroke through it when it is off.
QIcon SpeakerGlyph()
{
    const auto draw = [](bool on) {
        return TKVDialogStyle::SharpPixmap(QSize(40, 40), [on](QPainter& painter) {
            QPainterPath speaker;
            speaker.moveTo(5, 15);
            speaker.lineTo(12, 15);
            speaker.lineTo(21, 7);
            speaker.lineTo(21, 33);
            speaker.lineTo(12, 25);
            speaker.lineTo(5, 25);
            speaker.closeSubpath();
            painter.setPen(QPen(QColor(0x10, 0x2a, 0x60), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(on ? QColor(0xff, 0xc8, 0x20) : QColor(0xb0, 0xb0, 0xb0));
            painter.drawPath(speaker);
            painter.setBrush(Qt::NoBrush);
            if (on) {
                painter.setPen(QPen(QColor(0x3d, 0x78, 0xd8), 2.5, Qt::SolidLine, Qt::RoundCap));
                // Qt counts arc angles in sixteenths of a degree, so each wave runs from -50 to
                // +50 degrees, open to the left. All three rectangles are centred on y = 20, the
                // middle of the glyph, and reach x = 27, 33 and 39.
                painter.drawArc(QRectF(17, 13, 10, 14), -50 * 16, 100 * 16);
                painter.drawArc(QRectF(15, 8, 18, 24), -50 * 16, 100 * 16);
                painter.drawArc(QRectF(13, 3, 26, 34), -50 * 16, 100 * 16);
            } else {
                painter.setPen(QPen(QColor(0xe0, 0x30, 0x20), 3.5, Qt::SolidLine, Qt::RoundCap));
                painter.drawLine(QPointF(26, 13), QPointF(36, 27));
                painter.drawLine(QPointF(36, 13), QPointF(26, 27));
            }
        });
    };
    // The checkable button picks the Off or On picture from its checked state, so no code has to
    // swap icons.
    QIcon icon;
    icon.addPixmap(draw(false), QIcon::Normal, QIcon::Off);
    icon.addPixmap(draw(true), QIcon::Normal, QIcon::On);
    return icon;
}

// Paused counts as busy, so pressing the test button on a paused sample ends it instead of
// starting another.
bool ClipPlayingOrPaused(const TKVAudioClip& clip)
{
    return clip.State() == TKVAudioClipState::acsPlaying || clip.State() == TKVAudioClipState::acsPaused;
}

bool ClipPlayingOrPaused(const TKVMusicClip& clip)
{
    return clip.State() == TKVMusicClipState::mcsPlaying || clip.State() == TKVMusicClipState::mcsPaused;
}

} // namespace

TSoundLed::TSoundLed(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(10, 10);
}

void TSoundLed::SetOn(bool on)
{
    if (on == m_on)
        return;
    m_on = on;
    update();
}

void TSoundLed::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn in the lamp's designed 10 x 10 pixels, enlarged with its dialog.
    painter.scale(width() / 10.0, height() / 10.0);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    painter.setBrush(m_on ? QColor(0x00, 0xff, 0x00) : QColor(0x00, 0x00, 0x00));
    painter.drawEllipse(QRectF(0.5, 0.5, 9, 9));
    // A small highlight makes the lamp look round.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, m_on ? 170 : 90));
    painter.drawEllipse(QRectF(2.5, 2, 3, 3));
}

// The widgets belong to the Qt parent chain, while the volume control, clips and timer belong to
// m_components, which the destructor frees first. Both players are created for every frame;
// m_isMusic decides which one is used.
TSoundFrame::TSoundFrame(QWidget* parent)
    : QWidget(parent)
    , m_components(std::make_unique<TComponent>())
{
    setFixedSize(FrameWidth, FrameHeight);

    GroupBoxSound = new QGroupBox(this);
    GroupBoxSound->setGeometry(0, 0, FrameWidth, FrameHeight);

    SoundLabel = new QLabel(GroupBoxSound);
    SoundLabel->setGeometry(4, 14, FrameWidth - 8, 22);
    SoundLabel->setObjectName(QStringLiteral("SoundLabel"));
    SoundLabel->setAlignment(Qt::AlignCenter);

    ButtonSoundEnabled = new QToolButton(GroupBoxSound);
    ButtonSoundEnabled->setGeometry(25, 44, 54, 54);
    ButtonSoundEnabled->setCheckable(true);
    ButtonSoundEnabled->setIcon(SpeakerGlyph());
    ButtonSoundEnabled->setIconSize(QSize(40, 40));
    // Qt sends clicked for user clicks but not for setChecked, so SetSoundEnabled can set the
    // button without calling itself again.
    connect(ButtonSoundEnabled, &QToolButton::clicked, this, [this] { ButtonSoundEnabledClick(); });

    LedEnabled = new TSoundLed(GroupBoxSound);
    LedEnabled->move(84, 48);

    TrackBarVolume = new QSlider(Qt::Vertical, GroupBoxSound);
    TrackBarVolume->setGeometry(32, 108, 40, 186);
    // The slider counts in steps, not volume units; GetVolume and SetVolume convert between the
    // two.
    TrackBarVolume->setRange(0, MaxVolume / VolumeStep);
    TrackBarVolume->setPageStep(1);
    TrackBarVolume->setTickPosition(QSlider::TicksBothSides);
    TrackBarVolume->setTickInterval(1);
    connect(TrackBarVolume, &QSlider::valueChanged, this, [this](int position) { TrackBarVolumeChange(position); });

    ButtonTest = new QPushButton(GroupBoxSound);
    ButtonTest->setGeometry(8, 304, FrameWidth - 16, 40);
    ButtonTest->setAutoDefault(false);
    // The caption follows the test state; the frame translates it itself.
    ButtonTest->setProperty(TFormTranslator::NoTranslateProperty, true);
    connect(ButtonTest, &QPushButton::clicked, this, [this] { ButtonTestClick(); });
    SetTestCaption(QStringLiteral("test"));

    KVVolumeControl1 = new TKVVolumeControl(m_components.get());
    KVAudioClip1 = new TKVAudioClip(m_components.get());
    // A finished sample gives the button back its "test" caption.
    KVAudioClip1->OnStopPlaying = [this](TComponent*) {
        m_testing = false;
        SetTestCaption(QStringLiteral("test"));
    };
    KVMusicPlayer = new TKVMusicClip(m_components.get());
    KVMusicPlayer->SetRelativeVolume(0.4);
    KVMusicPlayer->SetAutoPlay(false);
    KVMusicPlayer->SetLooping(false);
    // Limits a music test to MusicTestMilliseconds. StopTest switches the timer off again, so it
    // fires at most once per test.
    TimerMusic = new TTimer(m_components.get());
    TimerMusic->SetEnabled(false);
    TimerMusic->SetInterval(MusicTestMilliseconds);
    TimerMusic->SetOnTimer([this](TTimer*) { StopTest(); });
}

TSoundFrame::~TSoundFrame()
{
    // The clips call back into the frame; they go while it is still whole.
    KVAudioClip1->OnStopPlaying = nullptr;
    m_components.reset();
}

void TSoundFrame::SetKind(const QString& title, int tag)
{
    SoundLabel->setText(title);
    KVAudioClip1->SetTag(tag);
}

// The frame must already know whether it is the music frame, because that selects the player that
// receives the sample.
void TSoundFrame::SetSample(TKVResourceHelper* helper, const QString& name)
{
    if (m_isMusic) {
        KVMusicPlayer->SetResourceHelper(helper);
        KVMusicPlayer->SetResourceName(name);
    } else {
        KVAudioClip1->SetResourceHelper(helper);
        KVAudioClip1->SetResourceName(name);
    }
    ButtonTest->setEnabled(IsSoundEnabled() && SampleAvailable());
}

// For a clip, a missing stream, a missing memory stream and an empty one all mean there is no
// sample, which keeps the test button disabled.
bool TSoundFrame::SampleAvailable() const
{
    if (m_isMusic)
        return KVMusicPlayer->Extracted();
    const TKVFmodStream* stream = KVAudioClip1->Stream();
    return stream && stream->MemoryStream() && stream->MemoryStream()->Size() > 0;
}

bool TSoundFrame::ClipBusy() const
{
    return m_isMusic ? ClipPlayingOrPaused(*KVMusicPlayer) : ClipPlayingOrPaused(*KVAudioClip1);
}

int TSoundFrame::Output() const { return m_isMusic ? TKVVolumeControl::MidiOutput : TKVVolumeControl::WaveOutput; }

bool TSoundFrame::IsSoundEnabled() const { return ButtonSoundEnabled->isChecked(); }

// Brings switch, lamp, test button and slider into one state. The loudness is not remembered while
// off: switching off moves the slider to 0, and switching on again from 0 gives SwitchOnVolume. A
// slider that is not at 0 keeps its position.
void TSoundFrame::SetSoundEnabled(bool flag)
{
    ButtonSoundEnabled->setChecked(flag);
    LedEnabled->SetOn(flag);
    ButtonTest->setEnabled(flag && SampleAvailable());
    TrackBarVolume->setEnabled(flag);
    if (!flag) {
        // This still emits valueChanged, so during a test the output volume drops to 0 before
        // StopTest ends the playback.
        TrackBarVolume->setValue(0);
        // The whole test ends, not only its sound, so no caption or timer is
        // left behind on a disabled button.
        StopTest();
    } else if (GetVolume() == 0) {
        SetVolume(SwitchOnVolume);
    }
}

int TSoundFrame::GetVolume() const { return TrackBarVolume->value() * VolumeStep; }

// Limits the volume to 0..MaxVolume and rounds it down to a whole step. If VolumeStep were 10, 37
// would become position 3 and GetVolume would return 30.
void TSoundFrame::SetVolume(int volume)
{
    const int position = std::clamp(volume, 0, MaxVolume) / VolumeStep;
    {
        // Qt emits valueChanged only when the position differs. Blocking it and calling the
        // handler directly makes the handler run exactly once either way.
        const QSignalBlocker blocker(TrackBarVolume);
        TrackBarVolume->setValue(position);
    }
    TrackBarVolumeChange(position);
}

// Outside a test the slider only holds a value; the output volume is changed only while this
// frame's sample is being tried.
void TSoundFrame::TrackBarVolumeChange(int position)
{
    if (m_testing)
        KVVolumeControl1->SetVolume(Output(), uint8_t(position * VolumeStep));
}

void TSoundFrame::ButtonSoundEnabledClick() { SetSoundEnabled(ButtonSoundEnabled->isChecked()); }

// One button both starts and stops. The player's state decides which, not the caption.
void TSoundFrame::ButtonTestClick()
{
    if (ClipBusy()) {
        StopTest();
        return;
    }
    // This stops the present frame as well, resetting its caption and m_testing, so it has to come
    // before both are set for the new test.
    if (OnStopAllTests)
        OnStopAllTests();
    SetTestCaption(QStringLiteral("stop"));
    // Set before Play so that the sample starts at the slider's loudness.
    KVVolumeControl1->SetVolume(Output(), uint8_t(GetVolume()));
    if (m_isMusic)
        KVMusicPlayer->Play();
    else
        KVAudioClip1->Play();
    // From here on, slider movements reach the output at once.
    m_testing = true;
    // Only music needs the timer; a clip reports its own end through OnStopPlaying.
    if (m_isMusic)
        TimerMusic->SetEnabled(true);
}

// Also called on frames with no test running, by StopAllTests and when a kind is switched off, so
// it puts caption, timer and m_testing back to rest whatever the player's state.
void TSoundFrame::StopTest()
{
    if (m_isMusic) {
        TimerMusic->SetEnabled(false);
        KVMusicPlayer->Stop();
        SetTestCaption(QStringLiteral("test"));
    } else {
        KVAudioClip1->Stop();
        // A clip that was not playing sends no stop notice.
        SetTestCaption(QStringLiteral("test"));
    }
    m_testing = false;
}

// Keeps the untranslated text, so that TranslateTestCaption can translate it afresh after a
// language change, even in the middle of a test.
void TSoundFrame::SetTestCaption(const QString& source)
{
    m_testCaption = source;
    TranslateTestCaption();
}

void TSoundFrame::TranslateTestCaption() { ButtonTest->setText(TranslateDialogText(m_testCaption)); }
