// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The host: the program's main window, which shows no content of its own but
// always holds one borderless child form, the main menu or one activity form.
// Children ask it to switch by posting WM_KIESSCENARIO (open an activity) and
// WM_SLUITSCENARIO (close it, or from the menu ask to end the program). It
// owns the user's settings and the exit question, applies the screen mode to
// its window and creates the session's options at its first activation.

#include "settings/TKVProgramSettings.h"
#include "sprites/TKVSpriteForm.h"

#include <QString>
#include <functional>
#include <memory>

class TKVExitDialog;
class TSession;

class TMainForm : public TKVSpriteForm {
public:
    // Makes the main menu inside the host; replaceable so that tests can use
    // a stand-in menu.
    using TMenuFactory = std::function<TForm*(TMainForm& host)>;
    // Asks whether to end the program; true ends it.
    using TExitQuestion = std::function<bool()>;

    // Takes the session the start-up prepared (a new, empty one when none is
    // given), becomes its host with its settings as the session's program
    // settings, reads the settings and fills in the session values it is
    // responsible for.
    explicit TMainForm(std::unique_ptr<TSession> session = nullptr, TComponent* owner = nullptr);
    ~TMainForm() override;

    TKVProgramSettings& Settings() { return *m_settings; }
    TSession& Session() { return *m_session; }
    // The host's one child: the main menu or the activity form, while shown.
    TForm* CurrentHoofdscherm() const { return m_menu; }
    TForm* CurrentScenForm() const { return m_activity; }
    TKVExitDialog* ExitDialog() const { return KVExitDialog1; }

    // Makes the session's teacher options form, a dialog over the host's
    // window; it lives as long as the host.
    void CreateOptionsForm();
    // Creates, shows and focuses the main menu if there is none.
    void CreateHoofdscherm();
    // Closes and frees the main menu if there is one.
    void CloseHoofdscherm();
    // Handles WM_KIESSCENARIO: 1 starts a session, 9 opens the colouring
    // editor, anything else replaces the current activity by NextScenario.
    void KiesScenario(intptr_t how);
    // Handles WM_SLUITSCENARIO: asks the host to close (see FormCloseQuery).
    void SluitScenario();
    // Applies the screen mode, background colour and screen-saver setting to
    // the host window; true when the screen mode changed.
    bool ApplyScreenMode();
    // Opens activity N (1 to 8; 9 is the colouring editor). A number without
    // a registered form opens nothing and the main menu comes back, so the
    // host never stands empty.
    void OpenScenario(int n);
    TKVScreenMode AppliedScreenMode() const { return m_appliedScreenMode; }

    // Places a child form by the screen mode: filling the host, or at 640 x 480
    // centred on it on the hidden desktop.
    void PlaceChild(TForm* child);
    // The host caption while activity N shows the picture PictureName, in
    // the selected language; the activities set the same text.
    static QString ActivityCaption(int n, const QString& pictureName);
    // The settings the program reads, stores and offers in its dialogs.
    static TKVUseSettings UsedSettings();

    // Event handlers, named after the host's events.
    void FormShow();
    void FormActivate();
    void FormCloseQuery(bool& canClose);

    TMenuFactory MenuFactory;
    TExitQuestion ExitQuestion;

    void WndProc(TMessage& message) override;

protected:
    void Resize() override;

private:
    void FormCreate();
    // Creates the session's options; runs once, at the first activation or show.
    void FirstActivation();
    // Reads the current options file over the session's default options.
    void LoadStartingOptions();
    void ReadOptionsDir();
    void ScanSoundArchive();
    void SaveMouseSpeed();
    void ApplyMouseSpeed();
    void RestoreMouseSpeed();
    void AdoptChild(TForm* child);
    void CloseScenForm();
    void RefreshMenu();
    void UpdateCaption();
    // An activity that cannot be built: the technical text to standard error,
    // a plain message for the user, and back to the menu.
    void ShowActivityError(const QString& text);
    // An error that a handler let out into the message loop: the activity
    // is closed and the user told in plain words once it is gone.
    void ApplicationException(const QString& text);
    // Tells the user a plain message once the messages posted before it
    // (the activity's close) have been handled.
    void ShowErrorSoon(const QString& plainText);
    // Limits the session's draw to the activities that have a form.
    void LimitDrawToActivityForms();
    void ReturnToMenu();

    std::unique_ptr<TSession> m_session;
    TKVProgramSettings* m_settings = nullptr;
    TForm* m_menu = nullptr;
    TForm* m_activity = nullptr;
    TKVExitDialog* KVExitDialog1 = nullptr;
    TKVScreenMode m_appliedScreenMode = smNone;
    // While the host sizes its own window, which is no size the user gave.
    bool m_placingWindow = false;
    bool m_windowSizeGiven = false;
    QSize m_placedSize;
    bool m_firstActivation = true;
    bool m_firstShow = true;
    int m_savedMouseSpeed = 0;
    int m_languageListener = 0;
    // The handler of the loop's errors that was there before the host's.
    std::function<void(const QString&)> m_previousOnException;
    // Set while a message about an error waits to be seen: the errors that
    // follow it in a burst are only written to standard error.
    bool m_errorPending = false;
};
