// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main menu: the host's child whenever no activity runs. The teacher
// chooses the activities of a session (toggle buttons with LEDs), the pictures
// (a check list with a coloured preview of the selected one), opens the
// teacher options, the program settings and the sound settings, and starts a
// session or the colouring editor. The menu works on its own copy of the
// session options and hands it to the session when one starts.

#include "data/TKVRandom.h"
#include "data/TQuiloFiles.h"
#include "sprites/TKVSpriteForm.h"

#include <QPoint>
#include <QString>
#include <array>
#include <memory>
#include <optional>

class TKVAudioClip;
class TKVButtonPress;
class TKVFrame;
class TKVLabel;
class TKVLed;
class TKVProjectId;
class TKVResourceHelper;
class TKVSetupDialog;
class TKVSoundArchivePlayer;
class TKVSoundDialog;
class TKVSpeedButton;
class TKVSpriteCreator;
class TKVVolumeControl;
class TSession;
class TSessionParams;
class THoofdschermKeyFocus;
class THoofdschermPictureList;
class QObject;
class TTimer;

class THoofdscherm : public TKVSpriteForm {
public:
    // Sound entries PlayMenuSound knows, by kind.
    static constexpr int msSoundOn = 1;
    static constexpr int msSoundOff = 2;
    static constexpr int msTimeEnd = 3;

    // Creates the menu inside the session's host (when it has one),
    // borderless, placed by the screen mode. The host then calls RefreshMenu.
    explicit THoofdscherm(TSession& session, TComponent* owner = nullptr);
    ~THoofdscherm() override;

    // Refills the picture list, selects the current picture and starts the
    // preview's colour change.
    void RefreshMenu();
    // Places the menu in the host by the screen mode of the program settings.
    void PlaceMenu();

    // The activity button with tag N (1 to 8), else nullptr.
    TKVSpeedButton* ScenarioButtonFor(int n) const;
    void ShowScenarioSelection();
    void SelectAllScenarios();
    void SelectNoScenarios();

    void FillPictureList();
    // The picture name of the selected list line; empty without a selection.
    QString SelectedPictureName() const;
    void SelectCurrentPicture();
    // Colours the preview from the selected picture's colour points.
    void ColourPreview();

    // Holds Button down for Milliseconds and then clicks it; ignored while
    // another press is pending.
    void PressButton(TKVSpeedButton* button, int milliseconds);
    // Draws the ten success and ten failure sounds of a session.
    void DrawSessionSounds();
    // Plays one of the fixed menu sounds (msSoundOn ...); other kinds play nothing.
    void PlayMenuSound(int kind);

    // The menu's working copy of the session options.
    TSessionParams& SessionCopy() { return *m_sessionCopy; }
    TKVSpeedButton* PushedButton() const;
    // The colour points of the picture in the preview.
    int ColorPointCount() const { return m_colorPointCount; }
    const TQuiloFile::TPoints& ColorPoints() const { return m_colorPoints; }

    // Event handlers, named after their component and event.
    void ScenarioButtonClick(TKVSpeedButton* sender);
    void StartButtonClick();
    void EditorSpeedButtonClick();
    void SettingsButtonClick();
    void SetupSoundButtonClick();
    void SaveSettingsButtonClick();
    void ButtonSelectAllClick();
    void ButtonSelectNoneClick();
    void CheckListPicturesClick();
    void CheckListPicturesDblClick();
    void CheckListPicturesChange(int index, bool checked);
    void werksprite_hfdmClick();
    void delaytimerTimer();
    // Runs the preview timer once the menu is refreshed, while the preview has
    // points whose colour changes.
    void UpdatePreviewTimer();
    // Enables the buttons by the current selection; runs when the program is idle.
    void ApplicationEvents1Idle();

    // Components, as the form holds them (owned by the form).
    TKVProjectId* KVProjectId1 = nullptr;
    TKVResourceHelper* TheResourceHelper = nullptr;
    TKVResourceHelper* SoundResourceHelper = nullptr;
    std::array<TKVSpeedButton*, 8> ScenarioButtons {};
    std::array<TKVLed*, 8> ScenarioLeds {};
    TKVFrame* KVFrame1 = nullptr;
    TKVSpriteCreator* werksprite_hfdm = nullptr;
    THoofdschermPictureList* CheckListPictures = nullptr;
    TKVSpriteCreator* KVSpriteCreator1 = nullptr;
    TKVSpriteCreator* KVSpriteCreator2 = nullptr;
    TKVSpeedButton* SettingsButton = nullptr;
    TKVSpeedButton* EditorSpeedButton = nullptr;
    TKVSpeedButton* SetupSoundButton = nullptr;
    TKVSpeedButton* SaveSettingsButton = nullptr;
    TKVSpeedButton* ButtonSelectAll = nullptr;
    TKVSpeedButton* ButtonSelectNone = nullptr;
    TKVSpeedButton* StartButton = nullptr;
    // Says for a moment that the choices were saved.
    TKVLabel* SavedLabel = nullptr;
    TTimer* SavedTimer = nullptr;
    TKVVolumeControl* KVVolumeControl = nullptr;
    TKVAudioClip* GameSoundPlayer = nullptr;
    TKVSetupDialog* KVSetupDialog1 = nullptr;
    TKVSoundDialog* KVSoundDialog1 = nullptr;
    TKVButtonPress* ButtonPress = nullptr;
    TTimer* delaytimer = nullptr;

    // What Space acts on: an activity, the picture list or a button.
    THoofdschermKeyFocus& KeyFocus() { return *m_keyFocus; }

    void WndProc(TMessage& message) override;

protected:
    void KeyDown(int& key, TShiftState shift) override;
    void KeyPress(QChar& key) override;
    void DoClose(TCloseAction& action) override;

private:
    void CreateComponents();
    void FormCreate();
    void Translate();
    void TranslateHints();
    // Adds a line per picture, in the alphabetical order of the shown names.
    void AddPictureLines();
    void InstallIdleHook();
    void StartSession(intptr_t how);
    void ChooseStartPicture();
    void ShowProgramSettings();
    void NextPointerCursor();
    // The keys that move through the picture list.
    static bool IsListKey(int key);
    // Tab, the arrows and Space over the menu's groups; whether Key was one of them.
    bool FocusKey(int key, TShiftState shift);
    // Space: what a click on the focused thing does.
    void ActOnFocus();
    // The pointer was used: the ring goes until the next key.
    void PointerUsed(const TMessage& message);

    TSession& m_session;
    TForm* m_host = nullptr;
    std::unique_ptr<TSessionParams> m_sessionCopy;
    std::array<int, 10> m_soundPicks {};
    int m_colorPointCount = 0;
    TQuiloFile::TPoints m_colorPoints {};
    bool m_previewTimerWanted = false;
    // The letter key just pressed had a menu action: its character is no name.
    bool m_letterTaken = false;
    TKVRandom m_random;
    int m_languageListener = 0;
    // Holds the connection to the event loop's idle signal while the menu exists.
    std::unique_ptr<QObject> m_idleContext;
    // Plays the menu's enciphered sounds through GameSoundPlayer.
    std::unique_ptr<TKVSoundArchivePlayer> m_sounds;
    std::unique_ptr<THoofdschermKeyFocus> m_keyFocus;
    // Where the pointer stood when the ring showed: a move message from the
    // same place (a window shown under a still pointer) is no use of it.
    std::optional<QPoint> m_pointerAtReveal;
};
