// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TSplashForm.h"

#include "data/KVUtils.h"
#include "data/TDataSecrets.h"
#include "platform/Exception.h"
#include "platform/TDialogs.h"
#include "platform/TTimer.h"
#include "shell/TSession.h"
#include "sprites/TKVAnimationData.h"
#include "sprites/TKVAnimationSprite.h"

#include <QGuiApplication>
#include <QScreen>

TSplashForm::TSplashForm(TSession& session, TStartScreenTimes times, TComponent* owner)
    : TKVSpriteForm(owner)
    , m_session(session)
    , m_times(times)
{
    SetName(QStringLiteral("SplashForm"));
    SetBorderStyle(TBorderStyle::bsNone);
    SetClientSize(ClientWidthSize, ClientHeightSize);
    SetColor(clSilver);

    // The animation reads its own archive. The splash holds no resource
    // helper on the shared archive: opening that archive would only put off
    // the first frame.
    KVAnimationSprite1 = new TKVAnimationSprite(this);
    KVAnimationSprite1->SetName(QStringLiteral("KVAnimationSprite1"));
    KVAnimationSprite1->SetBounds(0, 0, ClientWidthSize, ClientHeightSize);
    KVAnimationSprite1->SetLevel(0);
    KVAnimationSprite1->SetBorder(false);
    KVAnimationSprite1->SetSpriteEnabled(false);
    KVAnimationSprite1->SetAutoTransparent(false);
    KVAnimationSprite1->AnimationZipFile = AnimationArchive;
    KVAnimationSprite1->AnimationSequenceFile = SequenceEntry;
    KVAnimationSprite1->DecryptBitmapFiles = false;
    KVAnimationSprite1->DecryptSequenceFiles = true;
    KVAnimationSprite1->Password = QString::fromLatin1(TDataSecrets::Current().SplashPassword());
    KVAnimationSprite1->StartFrameNumber = 0;
    // The first frame is on screen at once; the others are decoded while it shows.
    KVAnimationSprite1->DecodeFramesLater = true;
    KVAnimationSprite1->OnStartAnimation = [this](TKVAnimationSprite*) { KVAnimationSprite1StartAnimation(); };
    KVAnimationSprite1->OnEndAnimation = [this](TKVAnimationSprite*) { KVAnimationSprite1EndAnimation(); };
    KVAnimationSprite1->SetErrorReporter(
        [](const QString& message) { MessageDlg(message, TMsgDlgType::mtError, mbOK); });

    DelayTimer = new TTimer(this);
    DelayTimer->SetName(QStringLiteral("DelayTimer"));
    DelayTimer->SetEnabled(false);
    DelayTimer->SetInterval(m_times.Scaled(HoldAfterEnd));
    DelayTimer->OnTimer = [this](TTimer*) { DelayTimerTimer(); };

    OnShow = [this](TForm*) { FormShow(); };
    CentreOnScreen();
    FormCreate();
}

void TSplashForm::FormCreate()
{
    m_animationBusy = false;
    KVAnimationSprite1->AnimationDirectory = IncludeBackslash(m_session.ExecDir);
    m_animationRead = KVAnimationSprite1->ReadAnimationdata();
    if (m_animationRead) {
        TKVAnimationData& data = KVAnimationSprite1->AnimationData();
        data.AnimationSpeedFactor = m_times.Scaled(data.AnimationSpeedFactor);
    }
}

void TSplashForm::CentreOnScreen()
{
    // The splash comes before the main window, so the screen is its frame.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    SetBounds(area.x() + (area.width() - Width()) / 2, area.y() + (area.height() - Height()) / 2, Width(), Height());
}

void TSplashForm::FormShow()
{
    if (!m_animationRead)
        return;
    try {
        KVAnimationSprite1->StartAnimation();
    } catch (const Exception&) {
        // A sequence whose start frame is not in its list does not play, and
        // the start-up goes on without waiting.
    }
}

void TSplashForm::KVAnimationSprite1StartAnimation() { m_animationBusy = true; }

void TSplashForm::KVAnimationSprite1EndAnimation() { DelayTimer->SetEnabled(true); }

void TSplashForm::DelayTimerTimer()
{
    DelayTimer->SetEnabled(false);
    m_animationBusy = false;
}
