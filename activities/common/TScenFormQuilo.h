#pragma once

// The common base of the activity forms. It builds what every activity
// shares (the shared sprites, the sound player with its enciphered success and
// failure sounds, the time badge, the wait-mouse with pointer confinement, the
// animated button press, the common keys) and the step that decides after an
// exercise whether the same activity goes on or the host switches to another.
// It never leaves the system pointer hidden or confined behind it.

#include "sprites/TKVSpriteForm.h"

#include <QString>
#include <cstdint>
#include <memory>

class TKVAudioClip;
class TKVButtonPress;
class TKVSoundArchivePlayer;
class TKVGameStateSequencer;
class TKVLabel;
class TKVPalette;
class TKVProjectId;
class TKVResourceHelper;
class TKVSpeedButton;
class TKVSprite;
class TKVSpriteCreator;
class TKVVolumeControl;
class TTimer;

class TScenFormQuilo : public TKVSpriteForm {
public:
    static inline const QString SoundArchiveName = QStringLiteral("P1sound.krf");
    static inline const QString SharedArchiveName = QStringLiteral("P1Scenall.krf");
    // How long the activities hold their confirm buttons down with PressButton.
    static constexpr int ButtonPressMilliseconds = 150;

    // Placed in the host form MainForm (when there is one) as its borderless
    // child, by the screen mode of the program settings. Runs the shared
    // creation (FormCreate) before the activity adds its own parts.
    explicit TScenFormQuilo(TComponent* owner = nullptr);
    ~TScenFormQuilo() override;

    // Shared components.
    TKVProjectId* KVProjectId1 = nullptr;
    TKVResourceHelper* ScenResourceHelper = nullptr;
    TKVResourceHelper* SoundResourceHelper = nullptr;
    TKVSpriteControl* TheSpriteControl = nullptr;
    TKVSpriteCreator* wachtmuis = nullptr;
    TKVSpriteCreator* BackgroundSprite = nullptr;
    TKVSpeedButton* hulpknop = nullptr;
    TKVLabel* vblabel = nullptr;
    TKVSpriteCreator* beertje = nullptr;
    TKVSpriteCreator* borstel = nullptr;
    TKVSpriteCreator* puzzlogo = nullptr;
    TKVSpriteCreator* oogjes = nullptr;
    TKVVolumeControl* KVVolumeControl = nullptr;
    TKVPalette* KVPalette1 = nullptr;
    TKVAudioClip* GameSoundPlayer = nullptr;
    TTimer* DelayTimer = nullptr;
    // Holds a button down for a moment and clicks it (PressButton); PushTimer ends the press.
    TKVButtonPress* ButtonPress = nullptr;
    TTimer* PushTimer = nullptr;

    // The button PressButton holds down, or nullptr.
    TKVSpeedButton* PushedButton() const;
    // Whether the exercise is over and waiting for the continue step.
    bool ExerciseDone = false;

    // Plays a success (Success) or failure sound of the session for activity
    // Index, or with Index 0 a fixed sound chosen by Kind (1 sound on, 2 sound
    // off, 3 time up, 4 frog). True when a sound of non-zero length plays.
    bool SpeelGeluid(uint8_t index, bool success, int kind);
    // Plays a plain entry of the sound archive; true when it plays.
    bool PlayActionSound(const QString& name);
    // Renews ActionParams for this exercise, takes the pending picture or the
    // next one, and sets the host's caption.
    void ChooseExercisePicture();
    // The next picture from the picture information (not the pending one);
    // empty when no picture is usable.
    QString NextPictureName();
    // Makes Name the exercise's picture and sets the host's caption; used when
    // the chosen picture cannot be shown and another takes its place.
    void SetExercisePicture(const QString& name);
    // Shows the elapsed time (and the help count) on the time badge.
    void ShowElapsedTime();
    // The pointer becomes the wait-mouse sprite, confined to the form.
    void ShowWaitMouse();
    // Confines the pointer to the client area shrunk by the insets; an empty
    // rectangle confines nothing.
    void ClipTheCursor(int left, int top, int bottom, int right);
    void ReleaseCursorClip();
    // Holds Button down for Milliseconds and then clicks it; ignored while
    // another press is pending.
    void PressButton(TKVSpeedButton* button, int milliseconds);
    // Colours the model picture after the colour points of the current picture.
    void ColourFromPoints(TKVSprite* sprite);
    // Ends the wait-mouse and goes on: a new exercise here or, when the draw
    // names another activity, asks the host for it.
    void ContinueAfterExercise();
    // Waits while the program keeps handling messages; returns 0.
    int delay(int milliseconds);
    void ster1Click(TComponent*) { }

    // The activity's state machine (found among the form's components).
    TKVGameStateSequencer* GameStateSequencer() const;
    // Whether the wait-mouse has the system pointer hidden.
    bool PointerHidden() const { return m_pointerHidden; }
    // The text the time badge shows for an elapsed time ("9:07", "05:05").
    static QString ElapsedTimeText(uint64_t milliseconds);
    // The help count beside the eyes (": 3", ":>99").
    static QString HelpCountText(int count);

    void WndProc(TMessage& message) override;

protected:
    // The keys all activities share (F2, Alt+F10, Alt+F1, Esc); an activity
    // passes every key it does not consume on to this.
    virtual void FormKeyDown(int& key, TShiftState shift);
    void KeyDown(int& key, TShiftState shift) override;
    // The form lost the keyboard focus: the pointer is freed and a drag ends.
    virtual void WMKillFocus();
    void DoClose(TCloseAction& action) override;

    // Shows the system pointer if the wait-mouse had hidden it.
    void ShowSystemPointerNow() { ShowSystemPointer(); }
    // A token that expires with the form, so code that waited can tell
    // whether the form still exists before it touches it again.
    std::weak_ptr<bool> LifeToken() const { return m_alive; }
    // The host form the caption goes to (MainForm, or the form itself).
    TForm* HostForm();

private:
    void FormCreate();
    void PlaceInHost();
    void CreateComponents();
    TKVSpriteCreator* NewSpriteCreator(const QString& name, const QString& resource, int level, int x, int y);
    void PaintTimeBadge(const QString& text);
    void ConfineToWaitMouse();
    void HideSystemPointer();
    void ShowSystemPointer();

    // Plays the enciphered and plain sounds of the sound archive through GameSoundPlayer.
    std::unique_ptr<TKVSoundArchivePlayer> m_sounds;
    bool m_pointerHidden = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
