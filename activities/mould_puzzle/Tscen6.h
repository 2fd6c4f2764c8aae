// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Activity 6, the mould jigsaw: the pieces have knobs and holes, cut out of
// the coloured picture by a mould of the puzzle's size. While the picture
// shows on the left, the pieces are cut and small markers mark the places of
// a tray; then the picture goes and the pieces drop one at a time onto random
// tray places. The child puts them into the grid over the picture's frame and
// confirms. Help shows the picture again with the pieces faded.

#include "activities/puzzle/TPuzzleForm.h"

#include <memory>
#include <optional>
#include <vector>

class TKVFrame;
class TKVSpriteBitmap;
class TMouldCutter;

class Tscen6 : public TPuzzleForm {
public:
    static constexpr int ScenarioNumber = 6;
    static constexpr uint8_t DimmedOpacity = 175;
    static constexpr uint8_t HelpOpacity = 50;
    static constexpr int IndicatorLeft = 502;
    static constexpr int IndicatorTop = 330;
    // The cut lines on the board: a soft green, lighter than the board's.
    static constexpr TColor CutLineColor = RGBColor(70, 120, 70);

    explicit Tscen6(TSession& session, TComponent* owner = nullptr);
    ~Tscen6() override;

    TKVFrame* KVFrame1 = nullptr;
    TKVSpriteCreator* mastertarget = nullptr;
    TKVSpriteCreator* indicator_links = nullptr;
    // The mould's cut lines over the board, under every piece.
    TKVSpriteCreator* cutlines = nullptr;

    // The mould of a size option and the colour besides black that its lines
    // may carry.
    static QString MouldName(int option);
    static std::optional<TColor> MouldExtraColor(int option);

    TKVSprite* Target(int number) const;
    // Whether the pieces of this exercise have been cut.
    bool PiecesCut() const { return m_piecesCut; }
    int ScatterIndex() const { return m_scatterIndex; }
    int TrayPlace(int n) const { return Geometry().Size() + n; }

    void snappointonpickup(TKVSnapPoint* point);
    void snappointondraggedto(TKVSnapPoint* point);

protected:
    bool GenerateExercise() override;
    void ExercisePresented() override;
    void JudgeExercise() override;
    void Tick() override;
    void HelpStarting() override;
    void RedrawIndicators() override;
    void SetInputEnabled(bool enabled) override;
    QRect KeyPieceArea(const TKVSprite& piece) const override;

private:
    void CreateComponents();
    // Loads and checks the mould of the drawn size; false when it is
    // missing or does not fit.
    bool LoadMould();
    void PlaceSnapPoints();
    void CutPieces();
    void DropNext();
    void SetPieceOpacity(uint8_t opacity, int count);
    void GiveUp();

    std::vector<TKVSprite*> m_targets;
    std::unique_ptr<TKVSpriteBitmap> m_mould;
    std::unique_ptr<TMouldCutter> m_cutter;
    int m_scatterIndex = 1;
    bool m_piecesCut = false;
    bool m_givenUp = false;
};
