// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The title window the host shows once, over the freshly made main menu: the
// title picture with the program's version. The pointer becomes the
// wait-mouse, which follows it and is kept inside the window. The logo closes
// by itself after about five seconds, or at once on a click or a key that
// types a character.

#include "shell/TStartScreenTimes.h"
#include "sprites/TKVSpriteForm.h"

class TKVLabel;
class TKVProjectId;
class TKVResourceHelper;
class TKVSpriteCreator;
class TSession;
class TTimer;

class TLogo : public TKVSpriteForm {
public:
    static constexpr int ClientWidthSize = 393;
    static constexpr int ClientHeightSize = 306;
    // From the first show until the wait-mouse appears, and from then until
    // the logo closes by itself.
    static constexpr int WaitMouseDelay = 50;
    static constexpr int AutoCloseDelay = 5000;
    // The version's type size as designed, and the smallest it is made to
    // fit the sign it is written on.
    static constexpr int VersionFontSize = 19;
    static constexpr int MinVersionFontSize = 6;

    // Times may shorten the two delays.
    explicit TLogo(TSession& session, TStartScreenTimes times = {}, TComponent* owner = nullptr);
    ~TLogo() override;

    TKVProjectId* KVProjectId1 = nullptr;
    TKVResourceHelper* TheResourceHelper = nullptr;
    TKVSpriteCreator* KVSpriteCreator1 = nullptr;
    TKVLabel* VersieLabel = nullptr;
    TKVSpriteCreator* wachtmuis = nullptr;
    TTimer* DelayTimer = nullptr;
    TTimer* SluitAutoTimer = nullptr;

    // The version text as the label shows it.
    static QString VersionText(const QString& version);

    void FormShow();
    void Formactivate();
    void FormDeactivate();
    void FormClick();
    void FormKeyPress(QChar& key);
    void DelayTimerTimer();
    void SluitAutoTimerTimer();
    void wachtmuisClick();
    void CloseLogo();
    void StartLogoTimers();
    // Keeps the pointer where the wait-mouse, hanging from it by its top-left
    // corner, stays inside the window.
    void ConfineToWaitMouse();

    void WndProc(TMessage& message) override;

protected:
    void DoHide() override;

private:
    void CentreOnHost();
    // Writes the version smaller when it would not fit its label.
    void FitVersionFont();
    // Gives the user the system pointer back, free to leave the window.
    void RestorePointer();

    TSession& m_session;
    TStartScreenTimes m_times;
    bool m_activated = false;
    bool m_pointerHidden = false;
};
