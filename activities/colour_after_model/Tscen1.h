#pragma once

// Activity 1, colouring after a model: the model on the left is coloured
// region by region, the work picture on the right starts white. The child
// picks a paint pot, fills regions of the work picture and confirms; every
// colour point is then checked, and wrong regions blink one after the other.
// The form also runs the exercise cycle that every activity shares.

#include "activities/common/TScenFormQuilo.h"

#include <QPoint>
#include <vector>

class TKVFrame;
class TKVGameStateSequencer;
class TKVLabel;
class TKVResourceHelper;
class TKVSpeedButton;
class TKVSprite;
class TKVSpriteBitmap;
class TKVSpriteCreator;

class Tscen1 : public TScenFormQuilo {
public:
    static constexpr int ScenarioNumber = 1;
    static constexpr int PictureWidth = 300;
    // Colours of the pot rims and of a blinking wrong region (0x00BBGGRR).
    static constexpr TColor PotRim = TColor(0xB6B6B6);
    static constexpr TColor PotRimUnselected = TColor(0xA6A6A6);
    static constexpr TColor PotRimSelected = TColor(0xF0F0F0);
    static constexpr TColor PotPaint = TColor(0x0000FF);
    static constexpr TColor BlinkColor = TColor(0x000055);
    static constexpr TColor White = TColor(0xFFFFFF);
    static constexpr int BlinkMilliseconds = 400;
    static constexpr int ZoomInterval = 25;

    explicit Tscen1(TComponent* owner = nullptr);
    ~Tscen1() override;

    TKVResourceHelper* Scen10ResourceHelper = nullptr;
    TKVFrame* KVFrame1 = nullptr;
    TKVFrame* KVFrame2 = nullptr;
    TKVSpriteCreator* werksprite1 = nullptr;
    TKVSpriteCreator* werksprite2 = nullptr;
    TKVSpriteCreator* masterverfpot = nullptr;
    TKVLabel* aantalkleurpunten_label = nullptr;
    TKVLabel* aantal_gekleurd_label = nullptr;
    TKVFrame* zoom_frame = nullptr;
    TKVSpriteCreator* zoom_sprite = nullptr;
    TKVSpeedButton* antwoordknop = nullptr;
    TKVGameStateSequencer* KVGameStateSequencer = nullptr;

    // 1 right, 2 wrong, 0 before the first judgement.
    uint8_t ExerciseResult = 0;

    // The pot sprites, pot i at index i - 1.
    const std::vector<TKVSprite*>& Pots() const { return m_pots; }
    TKVSprite* Pot(int number) const;
    // The first pot whose colour is Color, 0 when no pot has it.
    int PotOfColor(TColor color) const;
    // The form point over the work picture's pixel (X, Y) of the picture as
    // the model shows it: with mirroring on, that pixel sits at 299 - X.
    QPoint WorkPicturePoint(int x, int y) const;
    // The form point over the model's pixel (X, Y).
    QPoint ModelPicturePoint(int x, int y) const;
    TKVSprite* Model() const;
    TKVSprite* WorkPicture() const;
    // Wrong regions blinked by the last judgement, in order.
    int BlinkCount() const { return m_blinkCount; }

    // Event handlers.
    void FormShow();
    void werksprite2MouseDown(TKVSprite* sender, TMouseButton button, TShiftState shift, int x, int y);
    void masterverfpotClick(TKVSprite* sender);
    void AntwoordKnopClick();
    void DelayTimerTimer();

protected:
    void FormKeyDown(int& key, TShiftState shift) override;
    void Click() override;

private:
    void CreateComponents();
    void CreatePots();
    void BuildSequencer();
    // Generates an exercise; false when no picture could be shown.
    bool GenerateExercise();
    bool LoadPicture(const QString& name);
    void SetInputEnabled(bool enabled);
    void HighlightPot(int pot, bool selected);
    // Colours or un-colours the region under a point of the work picture.
    void PaintRegion(int x, int y);
    void JudgeExercise();
    void UpdateColoredLabel();
    void BuildZoomImage(QPoint pointer, TKVSpriteBitmap& image);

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

    std::vector<TKVSprite*> m_pots;
    int m_blinkCount = 0;
    bool m_judging = false;
};
