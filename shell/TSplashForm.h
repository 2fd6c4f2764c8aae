// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window that plays the opening animation while the program creates its
// forms and loads its pictures. It reports its animation busy from the
// animation's start until one second after its end, and the start-up waits
// as long as it does; an animation that cannot be read never starts, and
// then the start-up does not wait at all.

#include "shell/TStartScreenTimes.h"
#include "shell/TStartup.h"
#include "sprites/TKVSpriteForm.h"

class TKVAnimationSprite;
class TSession;
class TTimer;

class TSplashForm : public TKVSpriteForm, public TSplashAnimation {
public:
    static constexpr int ClientWidthSize = 438;
    static constexpr int ClientHeightSize = 328;
    // How long the splash stays after the last frame.
    static constexpr int HoldAfterEnd = 1000;
    static inline const QString AnimationArchive = QStringLiteral("Splash.kaf");
    static inline const QString SequenceEntry = QStringLiteral("Splash.kas");

    // Reads the animation from the session's program folder; Times may
    // shorten the animation and the hold after it.
    explicit TSplashForm(TSession& session, TStartScreenTimes times = {}, TComponent* owner = nullptr);

    bool AnimationBusy() const override { return m_animationBusy; }

    TKVAnimationSprite* KVAnimationSprite1 = nullptr;
    TTimer* DelayTimer = nullptr;

    void FormShow();
    void KVAnimationSprite1StartAnimation();
    void KVAnimationSprite1EndAnimation();
    void DelayTimerTimer();

private:
    void FormCreate();
    void CentreOnScreen();

    TSession& m_session;
    TStartScreenTimes m_times;
    bool m_animationRead = false;
    bool m_animationBusy = false;
};
