// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The common base of the activity forms. It builds what every activity
// shares (the shared sprites, the sound player with its enciphered success and
// failure sounds, the time badge, the wait-mouse with pointer confinement, the
// animated button press, the common keys), keeps the exercise's state, and
// runs the exercise cycle: generate, wait for the child, judge, sound, the
// wait-mouse and the step that decides whether the same activity goes on or
// the host switches to another. An activity fills in a few hooks (generate,
// judge, enable input and the differences of single states). The form never
// leaves the system pointer hidden or confined behind it.

#include "activities/common/TKVGameStateSequencer.h"
#include "data/TQuiloFiles.h"
#include "platform/TColor.h"
#include "sprites/TKVSpriteForm.h"

#include <QPoint>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class TExerciseRecorder;
class TKVAudioClip;
class TKVButtonPress;
class TKVSoundArchivePlayer;
class TKVLabel;
class TKVPalette;
class TKVProjectId;
class TKVResourceHelper;
class TKVSpeedButton;
class TKVSprite;
class TKVSpriteCreator;
class TKVVolumeControl;
class TKVRandom;
class TSession;
class TTimer;

class TScenFormQuilo : public TKVSpriteForm {
public:
    static inline const QString SharedArchiveName = QStringLiteral("P1Scenall.krf");
    // How long the activities hold their confirm buttons down with PressButton.
    static constexpr int ButtonPressMilliseconds = 150;
    // How long the result waits when no sound plays: a right answer goes on
    // almost at once, a wrong one gives the child a moment.
    static constexpr int SilentSuccessMilliseconds = 20;
    static constexpr int SilentFailureMilliseconds = 1000;

    // Placed in the session's host (when there is one) as its borderless
    // child, by the screen mode of the program settings. Runs the shared
    // creation (FormCreate) and builds the exercise cycle before the activity
    // adds its own parts; Scenario is the activity's number, which chooses
    // its success and failure sounds. The activity's constructor ends with
    // StartFirstExercise.
    TScenFormQuilo(TSession& session, int scenario, TComponent* owner = nullptr);
    ~TScenFormQuilo() override;

    TSession& Session() const { return m_session; }

    // Shared components.
    TKVProjectId* KVProjectId1 = nullptr;
    TKVResourceHelper* ScenResourceHelper = nullptr;
    TKVResourceHelper* SoundResourceHelper = nullptr;
    TKVSpriteControl* TheSpriteControl = nullptr;
    TKVSpriteCreator* wachtmuis = nullptr;
    TKVSpriteCreator* BackgroundSprite = nullptr;
    TKVSpeedButton* hulpknop = nullptr;
    // The confirm button of the activities that have one (CreateConfirmButton).
    TKVSpeedButton* antwoordknop = nullptr;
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
    TKVGameStateSequencer* KVGameStateSequencer = nullptr;

    // The button PressButton holds down, or nullptr.
    TKVSpeedButton* PushedButton() const;
    // Whether the exercise is over and waiting for the continue step.
    bool ExerciseDone = false;
    // 1 right, 2 wrong, 0 before the first judgement of the exercise.
    uint8_t ExerciseResult = 0;

    // Help uses, and the tick at which the exercise was generated (a 64-bit
    // tick that never wraps).
    int HelpCount = 0;
    uint64_t ExerciseStartTick = 0;

    // Whether an exercise with a picture is in play (false after a generation
    // found nothing to show).
    bool HasExercise() const { return m_hasExercise; }

    // Plays a success (Success) or failure sound of the session for activity
    // Index, or with Index 0 a fixed sound chosen by Kind (1 sound on, 2 sound
    // off, 3 time up, 4 frog). True when a sound of non-zero length plays.
    bool SpeelGeluid(uint8_t index, bool success, int kind);
    // Plays a plain entry of the sound archive; true when it plays.
    bool PlayActionSound(const QString& name);
    // Renews ActionParams for this exercise, takes the pending picture or the
    // next one, and sets the host's caption.
    void ChooseExercisePicture();
    // Chooses the exercise picture and loads it with Load. A picture that
    // cannot be read gives way to the next usable one, so the child never
    // sees an empty exercise; false when no picture can be loaded.
    bool ChooseLoadablePicture(const std::function<bool(const QString&)>& load);
    // The next picture from the picture information (not the pending one);
    // empty when no picture is usable.
    QString NextPictureName();
    // Makes Name the exercise's picture and sets the host's caption; used when
    // the chosen picture cannot be shown and another takes its place.
    void SetExercisePicture(const QString& name);
    // The time since the exercise was generated, as the time badge shows it.
    uint64_t ElapsedMilliseconds() const;
    // Shows the elapsed time (and the help count) on the time badge.
    void ShowElapsedTime();
    // The pointer becomes the wait-mouse sprite, confined to the form.
    void ShowWaitMouse();
    void ReleaseCursorClip();
    // Holds Button down for Milliseconds and then clicks it; ignored while
    // another press is pending.
    void PressButton(TKVSpeedButton* button, int milliseconds);
    // Colours a model picture after its Count colour Points: each point's own
    // colour, or with the teacher's colours one of the session's pots.
    void ColourFromPoints(TKVSprite* sprite, int count, const TQuiloFile::TPoints& points);
    // Ends the wait-mouse and goes on: a new exercise here or, when the draw
    // names another activity, asks the host for it.
    void ContinueAfterExercise();

    // The state the exercise cycle is in.
    TGameState GameState() const { return KVGameStateSequencer->GetCurrentGameState(); }
    // The child confirms the answer: input is disabled and, once the click
    // that confirmed has finished, the activity judges (JudgeExercise).
    // Ignored while judging and when there is no exercise to judge.
    void ConfirmAnswer();
    void AntwoordKnopClick() { ConfirmAnswer(); }
    // Whether the teacher's options ask for a mirrored work picture.
    bool MirrorOn() const;
    // Whether the wait-mouse has the system pointer hidden.
    bool PointerHidden() const { return m_pointerHidden; }
    // The text the time badge shows for an elapsed time ("9:07", "05:05").
    static QString ElapsedTimeText(uint64_t milliseconds);
    // The help count beside the eyes (": 3", ":>99").
    static QString HelpCountText(int count);

    void WndProc(TMessage& message) override;

protected:
    // The confirm button in its place at the lower right, its picture from
    // Resources; a press confirms the answer.
    void CreateConfirmButton(TKVResourceHelper* resources);
    // A resource helper of the program's project that reads Archive and
    // leaves its errors to the caller.
    TKVResourceHelper* NewResourceHelper(const QString& name, const QString& archive);
    // The activity's own archive, and its background picture from it.
    TKVResourceHelper* OpenActivityArchive(const QString& name, const QString& archive, const QString& background);
    // The key of Button: it holds the button down as a click would when the
    // button is enabled, and the key is used up either way.
    void PressForKey(TKVSpeedButton* button, int& key);
    // Hooks of the exercise cycle.
    // Prepares a new exercise (picture, sprites, counters); false when there
    // is nothing the child could be shown.
    virtual bool GenerateExercise() = 0;
    // Judges the child's answer and ends with ShowJudgement.
    virtual void JudgeExercise() = 0;
    // Enables or disables everything the child answers with.
    virtual void SetInputEnabled(bool enabled) = 0;
    // What an activity adds to single states, before the shared work: a right
    // answer (before the time badge and the sound), a wrong one (before the
    // sound), and the way back to the child after a wrong answer.
    // What an activity does when its new exercise is handed to the child,
    // before the child's turn (the generated state).
    virtual void ExercisePresented() { }
    virtual void ExerciseSucceeded() { }
    virtual void ExerciseWrong() { }
    virtual void ExerciseFailed() { }
    // A key without modifiers while the child is answering; setting Key to 0
    // consumes it, otherwise the shared keys see it too.
    virtual void InputKeyDown(int& key) { (void)key; }
    // The size of the exercise as the record keeps it ("4x5"); empty for
    // activities that have none.
    virtual QString ExerciseSize() const { return {}; }

    // Generates the first exercise; the activity's constructor calls it last.
    void StartFirstExercise();
    // Ends the judging with the result and runs the success or failure states.
    void ShowJudgement(bool right);

    // The keys all activities share (F10 and Alt swallowed, the answering
    // keys, a key on the wait-mouse, F2, Alt+F10, Alt+F1, Esc).
    virtual void FormKeyDown(int& key, TShiftState shift);
    void KeyDown(int& key, TShiftState shift) override;
    // The form lost the keyboard focus: the pointer is freed and a drag ends.
    virtual void WMKillFocus();
    void DoClose(TCloseAction& action) override;

    // The host form the caption goes to (the session's host, or the form itself).
    TForm* HostForm();
    // The session's random numbers, so a session replays from its seed; the
    // form's own when the session has no options (a form tested alone).
    TKVRandom& SessionRandom();

private:
    void FormCreate();
    void FormShow();
    void BuildSequencer();
    // Generates an exercise with the shared counters around the activity's
    // own generation; false when it found nothing to show.
    bool NewExercise();
    // The time the result state waits for the sound just started.
    void WaitForSound(bool playing, int silentMilliseconds);

    void GenerateExerciseActivated();
    void ExerciseGeneratedActivated();
    void WaitOnInputActivated();
    void ExcerciseDoneActivated();
    void IsSuccessActivated();
    void IsWrongActivated();
    void AnimationShowActivated();
    void AnimationDoneActivated();
    void ShowWaiteMouseActivated();
    void ShowWaiteMouseDoneActivated();
    void IsFailedActivated();
    // The exercise just handed to the child starts its row; FinishRecord
    // writes it.
    void BeginRecord();
    void FinishRecord(bool solved);
    void PlaceInHost();
    void CreateComponents();
    TKVSpriteCreator* NewSpriteCreator(const QString& name, const QString& resource, int level, int x, int y);
    void PaintTimeBadge(const QString& text);
    void ConfineToWaitMouse();
    void HideSystemPointer();
    void ShowSystemPointer();
    // Whether the finished exercise waits for the child's click or key.
    bool WaitMouseShown() const;
    // While the wait-mouse is shown every button press continues, wherever
    // the pointer is; true when Message was taken for that.
    bool ContinueOnPress(const TMessage& message);

    TSession& m_session;
    std::unique_ptr<TKVRandom> m_ownRandom;
    const int m_scenario;
    // Plays the enciphered and plain sounds of the sound archive through GameSoundPlayer.
    std::unique_ptr<TKVSoundArchivePlayer> m_sounds;
    // The row of the exercise in play, written when it ends.
    std::unique_ptr<TExerciseRecorder> m_recorder;
    bool m_pointerHidden = false;
    bool m_hasExercise = false;
    bool m_judging = false;
    // The press that continued still has its button down: its release
    // belongs to the finished exercise and must not reach the next one.
    bool m_continuePressHeld = false;
};
