// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Activity 5, the grid puzzle: the coloured picture shows in the left frame
// while its rectangular pieces lie assembled in the right one; then the
// picture goes, the pieces fly one per tick into random cells of the left
// grid and are shuffled. The child moves them back, in either grid, and
// confirms. Uniform pieces of one colour may stand in for one another.

#include "activities/puzzle/TPuzzleForm.h"

class TKVFrame;

class Tscen5 : public TPuzzleForm {
public:
    static constexpr int ScenarioNumber = 5;
    static constexpr int ExchangeCount = 100;
    static constexpr TColor GridColor = TColor(0x8F8F8F);
    static constexpr int IndicatorTop = 330;

    explicit Tscen5(TSession& session, TComponent* owner = nullptr);

    TKVFrame* KVFrame1 = nullptr;
    TKVFrame* KVFrame2 = nullptr;
    TKVSpriteCreator* decorsprite_links = nullptr;
    TKVSpriteCreator* decorsprite_rechts = nullptr;
    TKVSpriteCreator* indicator_links = nullptr;
    TKVSpriteCreator* indicator_rechts = nullptr;

    // The next piece to fly from the right grid, 1..Size + 1.
    int ScatterIndex() const { return m_scatterIndex; }
    // Snap point of cell k in the left (k) or right (Size + k) grid.
    int LeftCell(int cell) const { return cell; }
    int RightCell(int cell) const { return Geometry().Size() + cell; }

    void snappointondraggedto();
    void snaponPickUp(TKVSnapPoint* point);

protected:
    bool GenerateExercise() override;
    void JudgeExercise() override;
    void Tick() override;
    void RedrawIndicators() override;

private:
    void CreateComponents();
    void CutAndPlace();
    void DrawGrids();
    void ScatterNext();
    void Shuffle();
    void ShowIndicator(TKVSpriteCreator* indicator, const TKVFrame* frame, int firstPoint);

    int m_scatterIndex = 1;
};
