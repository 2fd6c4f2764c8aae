// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/TKVSoundDialogForm.h"

#include "dialogs/TKVDialogStyle.h"
#include "dialogs/TKVSoundFrame.h"
#include "settings/TFormTranslator.h"
#include "settings/TKVProgramSettings.h"
#include "settings/TProgramDictionaries.h"

#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

namespace {

// Frames are laid out from the left, one frame width and a 4-pixel gap apart.
constexpr int FrameLeft = 9;
constexpr int FramePitch = 108;
constexpr int FrameTop = 8;
// The designed form has room for four frames; the part right of them keeps
// its size and moves with the form's right edge.
constexpr int DesignedFramesWidth = 4 * FramePitch + FrameLeft;

} // namespace

// Creates all four frames, even for kinds the program does not use. Those are only hidden, so
// Frames(), loading and storing can treat every kind alike, while the visible ones close up from
// the left.
TKVSoundDialogForm::TKVSoundDialogForm(TKVProgramSettings& settings, QWidget* parent)
    : TKVDialog(parent)
    , m_settings(settings)
{
    setWindowTitle(QStringLiteral("Sound setup"));
    TKVDialogStyle::Apply(*this);

    // The reference lets the loop below fill the form's own SoundFrame members.
    struct TKind {
        TSoundFrame*& frame;
        TKVUseSetting use;
        const char* title;
    };
    const TKind kinds[] = {
        { SoundFrameAction, useActionSound, N_("action") },
        { SoundFrameRealSound, useRealSound, N_("sound") },
        { SoundFrameSpeech, useSpeech, N_("speech") },
        { SoundFrameMusic, useMusic, N_("music") },
    };
    const TKVUseSettings used = m_settings.UseSettings();
    int visible = 0;
    int tag = 1;
    for (const TKind& kind : kinds) {
        kind.frame = new TSoundFrame(this);
        kind.frame->SetKind(QString::fromLatin1(kind.title), tag++);
        // A frame knows nothing of its neighbours; starting a test asks the form to silence all
        // four.
        kind.frame->OnStopAllTests = [this] { StopAllTests(); };
        if (used.Contains(kind.use)) {
            kind.frame->move(FrameLeft + FramePitch * visible, FrameTop);
            ++visible;
        } else {
            kind.frame->hide();
        }
    }
    SoundFrameMusic->SetIsMusic(true);

    // The designed frame area is 4 * 108 + 9 = 441 wide, leaving 175 for the right-hand part. With
    // two visible frames the form is 175 + 216 = 391 wide, right is -225, and the picture moves
    // from x 446 to 221.
    const int width = DesignWidth - DesignedFramesWidth + FramePitch * visible;
    setFixedSize(width, DesignHeight);
    const int right = width - DesignWidth; // how far the right-hand part moves

    SoundDialogImage = new QLabel(this);
    SoundDialogImage->setGeometry(446 + right, 21, 162, 162);
    const auto makeButton = [this, right](const QString& text, TKVDialogStyle::TGlyph glyph, int top) {
        auto* button = new QPushButton(TKVDialogStyle::ButtonGlyph(glyph), text, this);
        button->setGeometry(468 + right, top, 121, 41);
        button->setIconSize(QSize(26, 26));
        button->setAutoDefault(false);
        return button;
    };
    ButtonOK = makeButton(QStringLiteral("OK"), TKVDialogStyle::TGlyph::OK, 198);
    ButtonOK->setDefault(true);
    ButtonSave = makeButton(QStringLiteral("Save"), TKVDialogStyle::TGlyph::Save, 248);
    ButtonCancel = makeButton(QStringLiteral("Cancel"), TKVDialogStyle::TGlyph::Cancel, 298);
    connect(ButtonOK, &QPushButton::clicked, this, [this] { ButtonOKClick(); });
    connect(ButtonSave, &QPushButton::clicked, this, [this] { ButtonSaveClick(); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { reject(); });

    StopAllTests();
    m_translator = new TFormTranslator(this, TranslateDialogText);
    // The test captions are excluded from the form translator, so each frame has to redo its own
    // when the language changes.
    m_translator->OnLanguageChanged = [this] {
        for (TSoundFrame* frame : Frames())
            frame->TranslateTestCaption();
    };
    m_translator->Translate();
}

// The frames are child widgets, deleted only later by the QWidget base destructor, so they can
// still be stopped here.
TKVSoundDialogForm::~TKVSoundDialogForm() { StopAllTests(); }

// The order must match that of m_samples, since FormActivate pairs the two by index.
std::array<TSoundFrame*, 4> TKVSoundDialogForm::Frames() const
{
    return { SoundFrameAction, SoundFrameRealSound, SoundFrameSpeech, SoundFrameMusic };
}

// Only keeps the names; the frames receive them in FormActivate, so this must be called before the
// form is first shown.
void TKVSoundDialogForm::SetSamples(
    const QString& action, const QString& realSound, const QString& speech, const QString& music)
{
    m_samples = { action, realSound, speech, music };
}

void TKVSoundDialogForm::SetPicture(const QImage& picture)
{
    SoundDialogImage->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
    // Centred in its area, rounding toward zero, as the area's top-left anchors it.
    const QRect area = SoundDialogImage->geometry();
    // A 100 x 80 picture moves 31 right and 41 down within the 162 x 162 area. A larger one gets a
    // negative offset and overlaps the area evenly on both sides.
    if (!picture.isNull())
        SoundDialogImage->setGeometry(area.left() + (162 - picture.width()) / 2,
            area.top() + (162 - picture.height()) / 2, picture.width(), picture.height());
}

void TKVSoundDialogForm::FormShow()
{
    // Only the first showing loads the settings; showing the form again keeps what the user has
    // set in the frames.
    if (!m_activated) {
        m_activated = true;
        FormActivate();
    }
}

void TKVSoundDialogForm::FormActivate()
{
    const QCursor pointer = TKVDialogStyle::PointerCursor();
    const QCursor hand = TKVDialogStyle::HandCursor();
    setCursor(pointer);
    for (QPushButton* button : { ButtonOK, ButtonSave, ButtonCancel })
        button->setCursor(hand);
    const std::array<TSoundFrame*, 4> frames = Frames();
    for (size_t i = 0; i < frames.size(); ++i) {
        TSoundFrame* frame = frames[i];
        for (QWidget* widget : std::initializer_list<QWidget*> { frame, frame->GroupBoxSound, frame->TrackBarVolume })
            widget->setCursor(pointer);
        frame->ButtonSoundEnabled->setCursor(hand);
        frame->ButtonTest->setCursor(hand);
        frame->SetSample(m_soundResourceHelper, m_samples[i]);
    }
    LoadFromSettings();
}

// The switch must be set before the volume. SetSoundEnabled moves the slider to 0 when switching
// off, and to SwitchOnVolume when switching on from 0; the SetVolume after it puts the stored
// loudness back. In the opposite order a disabled kind would lose its loudness, and the next store
// would write 0.
void TKVSoundDialogForm::LoadFromSettings()
{
    SoundFrameAction->SetSoundEnabled(m_settings.ActionSoundsEnabled());
    SoundFrameAction->SetVolume(m_settings.ActionVolume());
    SoundFrameRealSound->SetSoundEnabled(m_settings.RealSoundEnabled());
    SoundFrameRealSound->SetVolume(m_settings.RealSoundVolume());
    SoundFrameSpeech->SetSoundEnabled(m_settings.SpeechEnabled());
    SoundFrameSpeech->SetVolume(m_settings.SpeechVolume());
    SoundFrameMusic->SetSoundEnabled(m_settings.MusicEnabled());
    SoundFrameMusic->SetVolume(m_settings.MusicVolume());
}

// Hidden frames are written back too, with the values LoadFromSettings gave them. Volumes come
// back as multiples of VolumeStep, so a stored value between two steps is rounded down.
void TKVSoundDialogForm::StoreToSettings()
{
    m_settings.SetActionSoundsEnabled(SoundFrameAction->IsSoundEnabled());
    m_settings.SetActionVolume(TVolume(SoundFrameAction->GetVolume()));
    m_settings.SetRealSoundEnabled(SoundFrameRealSound->IsSoundEnabled());
    m_settings.SetRealSoundVolume(TVolume(SoundFrameRealSound->GetVolume()));
    m_settings.SetSpeechEnabled(SoundFrameSpeech->IsSoundEnabled());
    m_settings.SetSpeechVolume(TVolume(SoundFrameSpeech->GetVolume()));
    m_settings.SetMusicEnabled(SoundFrameMusic->IsSoundEnabled());
    m_settings.SetMusicVolume(TVolume(SoundFrameMusic->GetVolume()));
}

// The frame pointers are null until the constructor has created them, hence the check.
void TKVSoundDialogForm::StopAllTests()
{
    for (TSoundFrame* frame : Frames())
        if (frame)
            frame->StopTest();
}

// Changes the settings object only; unlike Save it does not call WriteSound.
void TKVSoundDialogForm::ButtonOKClick()
{
    StoreToSettings();
    accept();
}

// Leaves the form open. A later Cancel drops only the changes made since, because these values are
// already in the settings.
void TKVSoundDialogForm::ButtonSaveClick()
{
    StoreToSettings();
    m_settings.WriteSound();
}

// QDialog's accept and reject both end here, so OK, Cancel and Escape share this one place for
// stopping the tests.
void TKVSoundDialogForm::done(int result)
{
    // No test sound outlives the dialog.
    StopAllTests();
    QDialog::done(result);
}
