#pragma once

// Free colouring and the colouring editor, one form in two modes fixed when
// it is made. As activity 2 the child colours a white picture with the
// session's pots as it likes; every answer is right. As the colouring editor
// (opened from the menu) the picture starts in its own colours, twelve pots
// include white and a hatched grey, and buttons bring the own colours back,
// make everything white, print the picture, and save or reset the user's own
// colouring. The editor stays open until Esc.

#include "activities/common/TPaintPots.h"
#include "activities/common/TScenFormQuilo.h"
#include "activities/common/TZoomView.h"

#include <QObject>
#include <QPoint>
#include <memory>
#include <vector>

class TKVFrame;
class TKVLabel;
class TKVResourceHelper;
class TKVSpeedButton;
class TKVSprite;
class TKVSpriteBitmap;
class TKVSpriteCreator;

class Tscen2 : public TScenFormQuilo {
public:
    static constexpr int ScenarioNumber = 2;
    static constexpr int EditorNumber = 9;
    // The hatch that stands for grey (0x00BBGGRR): dark and near-white quarters.
    static constexpr TColor HatchDark = TColor(0x404040);
    static constexpr TColor HatchLight = TColor(0xFEFFFF);
    static constexpr int HatchSize = 8;
    static constexpr TColor Grey = TColor(0x808080);
    static constexpr TColor White = TColor(0xFFFFFF);
    // The pot number and ColorTable number of the hatched grey and of white.
    static constexpr int GreyNumber = 11;
    static constexpr int WhiteNumber = 12;

    // The mode follows the session's activity number: 9 makes the editor.
    explicit Tscen2(TSession& session, TComponent* owner = nullptr);
    ~Tscen2() override;

    bool EditorMode() const { return m_editor; }

    TKVResourceHelper* scen20ResourceHelper = nullptr;
    TKVFrame* KVFrame1 = nullptr;
    TKVSpriteCreator* werksprite1 = nullptr;
    TKVSpriteCreator* masterverfpot = nullptr;
    TKVFrame* zoom_frame = nullptr;
    TKVSpriteCreator* zoom_sprite = nullptr;
    TKVSpeedButton* ButtonApplyPci = nullptr;
    TKVSpeedButton* kleurwit_knop = nullptr;
    TKVSpeedButton* ButtonPrint = nullptr;
    TKVSpeedButton* ButtonSave = nullptr;
    TKVSpeedButton* ButtonReset = nullptr;
    TKVLabel* prentnummerlabel = nullptr;
    TKVLabel* aantalkleurpunten_label = nullptr;
    TKVLabel* aantal_gekleurd_label = nullptr;

    TKVSprite* Picture() const;
    // The form point over the picture's pixel (X, Y).
    QPoint PicturePoint(int x, int y) const;
    TKVSprite* Pot(int number) const { return m_pots->Pot(number); }
    int PotOfColor(TColor color) const { return m_pots->PotOfColor(color); }
    // The 8 x 8 hatch grey is painted with.
    const TKVSpriteBitmap& HatchPattern() const { return *m_hatch; }
    static std::unique_ptr<TKVSpriteBitmap> MakeHatchPattern();
    // The picture label's line for a picture Name with Points colour points,
    // the name shortened where it would not fit inside Label.
    static QString PictureLabelCaption(const QString& name, int points, const TKVLabel& label);

    // Event handlers.
    void werksprite1MouseDown(TKVSprite* sender, TMouseButton button, TShiftState shift, int x, int y);
    void masterverfpotClick(TKVSprite* sender) { m_pots->PotClick(sender); }
    void ButtonApplyPciClick();
    void kleurwit_knopClick();
    void ButtonPrintClick();
    void ButtonSaveClick();
    void ButtonResetClick();
    void ApplicationEvents1Idle();

protected:
    bool GenerateExercise() override;
    void JudgeExercise() override { ShowJudgement(true); }
    void SetInputEnabled(bool enabled) override;
    void ExerciseSucceeded() override;
    void InputKeyDown(int& key) override;

private:
    static int ModeNumber(const TSession& session);
    void CreateComponents();
    TKVSpeedButton* NewButton(const QString& name, int left, int top, const QString& glyph);
    void CreatePots();
    bool LoadPicture(const QString& name);
    // Fills every region holding a colour point with the point's own colour
    // (codes 1 to 10 from the table, 11 the hatch, others white).
    void ApplyOwnColours();
    void PaintRegion(int x, int y);
    void UpdateLabels();
    // Whether the current picture is a colouring the user saved.
    bool CurrentPictureIsUsers() const;
    void ShowError(const QString& text, const QString& detail);

    const bool m_editor;
    std::unique_ptr<TKVSpriteBitmap> m_hatch;
    std::unique_ptr<TPaintPots> m_pots;
    std::unique_ptr<TZoomView> m_zoom;
    // Runs the idle handler whenever the event loop is about to wait.
    std::unique_ptr<QObject> m_idleContext;
};
