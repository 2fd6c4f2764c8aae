// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Free colouring and the colouring editor, one form in two modes fixed when
// it is made. As activity 2 the child colours a white picture with the
// session's pots as it likes; every answer is right. As the colouring editor
// (opened from the menu) the picture starts in its own colours, twelve pots
// include white and a hatched grey, and buttons bring the own colours back,
// make everything white, print the picture, and save or reset the user's own
// colouring. The editor stays open until Esc.

#include "activities/common/TColouringForm.h"
#include "activities/free_colouring/TColouringEditorPanel.h"

#include <QObject>
#include <QPoint>
#include <memory>
#include <vector>

class TKVFrame;
class TKVLabel;
class TKVSpeedButton;
class TKVSprite;
class TKVSpriteBitmap;
class TKVSpriteCreator;

class Tscen2 : public TColouringForm {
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

    TKVFrame* KVFrame1 = nullptr;
    TKVSpriteCreator* werksprite1 = nullptr;
    // The editor's buttons and picture label.
    const TColouringEditorPanel& Panel() const { return *m_panel; }

    TKVSprite* Picture() const;
    // The form point over the picture's pixel (X, Y).
    QPoint PicturePoint(int x, int y) const;
    // The 8 x 8 hatch grey is painted with.
    const TKVSpriteBitmap& HatchPattern() const { return *m_hatch; }
    static std::unique_ptr<TKVSpriteBitmap> MakeHatchPattern();
    // Fills every region holding a colour point with the point's own colour
    // (codes 1 to 10 from the table, 11 the hatch, others white).
    void ApplyOwnColours();
    // Loads the picture Name again in its own colours, all of them counted.
    void ReloadInOwnColours(const QString& name);
    void UpdateLabels();
    // An editor button at Place with its Glyph from the activity's archive.
    TKVSpeedButton* NewButton(const QString& name, QPoint place, const QString& glyph);

protected:
    bool GenerateExercise() override;
    void JudgeExercise() override { ShowJudgement(true); }
    void ExerciseSucceeded() override;
    const TKVSpriteBitmap* PaintPattern(TColor color) const override;

private:
    static int ModeNumber(const TSession& session);
    void CreateComponents();
    void CreatePots();
    bool LoadPicture(const QString& name);

    const bool m_editor;
    std::unique_ptr<TKVSpriteBitmap> m_hatch;
    std::unique_ptr<TColouringEditorPanel> m_panel;
    // Shows the editor's buttons whenever the event loop is about to wait.
    std::unique_ptr<QObject> m_idleContext;
};
