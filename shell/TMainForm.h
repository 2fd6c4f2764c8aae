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

class TKVExitDialog;

class TMainForm : public TKVSpriteForm {
public:
    // Makes the main menu inside the host; replaceable so that tests can use
    // a stand-in menu.
    using TMenuFactory = std::function<TForm*(TMainForm& host)>;
    // Asks whether to end the program; true ends it.
    using TExitQuestion = std::function<bool()>;

    // Sets itself up as MainForm with its settings as ProgramSettings, reads
    // the settings and prepares the process-wide values it is responsible for.
    explicit TMainForm(TComponent* owner = nullptr);
    ~TMainForm() override;

    TKVProgramSettings& Settings() { return *m_settings; }
    TKVExitDialog* ExitDialog() const { return KVExitDialog1; }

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
    // Opens activity N (1 to 8; 9 is the colouring editor); other numbers
    // open nothing.
    void OpenScenario(int n);
    TKVScreenMode AppliedScreenMode() const { return m_appliedScreenMode; }

    // Places a child form by the screen mode: filling the host, or at 640 x 480
    // centred on it on the hidden desktop.
    void PlaceChild(TForm* child);
    // The host caption while activity N shows the picture PictureName.
    static QString ActivityCaption(int n, const QString& pictureName);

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
    void ShowActivityError(const QString& text);

    TKVProgramSettings* m_settings = nullptr;
    TKVExitDialog* KVExitDialog1 = nullptr;
    TKVScreenMode m_appliedScreenMode = smNone;
    bool m_firstActivation = true;
    bool m_firstShow = true;
    int m_savedMouseSpeed = 0;
    int m_languageListener = 0;
};
