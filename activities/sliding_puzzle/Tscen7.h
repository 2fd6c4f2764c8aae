// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Activity 7, the sliding puzzle: the picture lies cut into tiles in its
// frame; one corner tile is taken out and laid beside the grid, and random
// slides shuffle the rest until at most two tiles are home. The child slides
// a tile next to the empty cell into it with a click; an arrow on the tile
// under the pointer shows where it would go. When every tile is back, the
// confirm button gives a right answer and the taken-out tile slides home.
// Slides are short animations during which the child's input is dropped.

#include "activities/puzzle/TPuzzleForm.h"
#include "activities/sliding_puzzle/TSlideBoard.h"

#include <QPoint>
#include <QRect>
#include <functional>
#include <memory>

class TBlockingRun;
class TKVFrame;
class TKVRandom;
class TKVSprite;
class TKVSpriteCreator;

class Tscen7 : public TPuzzleForm {
public:
    static constexpr int ScenarioNumber = 7;
    static constexpr int TickMilliseconds = 25;
    // How far the taken-out tile lies from the grid.
    static constexpr int TakenOutGap = 10;
    static constexpr int IndicatorTop = 330;
    // The corners whose tile may be taken out; the top-left one never is.
    enum TCorner { coBottomLeft = 2, coTopRight = 3, coBottomRight = 4 };

    explicit Tscen7(TSession& session, TComponent* owner = nullptr);
    ~Tscen7() override;

    TKVFrame* KVFrame1 = nullptr;
    TKVSpriteCreator* direction_sprite = nullptr;
    TKVSpriteCreator* indicator_links = nullptr;

    // The cell whose tile is taken out for Corner on a Cols x Rows grid.
    static int CornerCell(int corner, int cols, int rows);
    // Where the taken-out tile waits beside its corner cell: left of the
    // bottom-left cell, right of the two right-hand corners.
    static QPoint TakenOutPlace(int corner, const QRect& cell);

    int Corner() const { return m_corner; }
    const TSlideBoard& SlideBoard() const { return m_slide; }
    int EmptyCell() const { return m_slide.EmptyCell(); }
    // The direction offered for the tile under the pointer.
    TSlideBoard::TDirection Direction() const { return m_direction; }
    // The tile taken out of the grid, or nullptr before it is.
    TKVSprite* TakenOutTile() const { return m_takenOut; }
    // The snap point the taken-out tile waits on.
    int TakenOutPoint() const { return Geometry().Size() + 1; }
    // Whether a slide or the shuffle is running or about to.
    bool Animating() const { return m_run != nullptr || m_pending; }

    void stukonclick(TKVSprite* sender);
    void stukmousemovein(TKVSprite* sender);
    void stukmousemoveOut(TKVSprite* sender);

protected:
    // For an activity that plays the same puzzle in another way.
    Tscen7(TSession& session, int scenario, const TLayout& layout, TComponent* owner);
    static TLayout SlidingLayout(const QString& archive, const QString& helper, const QString& background);

    bool GenerateExercise() override;
    void JudgeExercise() override;
    void Tick() override;
    void RedrawIndicators() override;
    void HelpStarting() override;
    void WMKillFocus() override;
    void SetInputEnabled(bool enabled) override;
    // The keys choose among the tiles of the grid, and Space clicks the
    // tile as the pointer does, with the hover's arrow on it.
    std::vector<TPointRange> KeyPointGroups() const override;
    TPuzzleKeys::TChoice PieceChoice(TKVSprite* piece) override;

    // Whether a click moves the tile of Cell into the empty cell.
    virtual bool CanMove(int cell) const;

    // Readies tile Number for a new exercise.
    virtual void ResetTile(TKVSprite& tile);
    // Mixes the tiles once the corner tile is out.
    virtual void ShuffleTiles();
    // Play starts after the model's display.
    virtual void PlayStarted() { }
    // Moves the tile of Cell into the empty cell along the slide path;
    // false when the form went meanwhile (then nothing may touch it).
    bool MoveIntoEmptyCell(int cell);
    // Shows Moves (already made on the slide board) on the tiles, a few per
    // frame; false when the form went.
    bool ShowMoves(const std::vector<TSlideBoard::TMove>& moves);
    TSlideBoard& Slide() { return m_slide; }
    // The session's random numbers (a form shown on its own has its own).
    void HideArrow();

private:
    // Runs Work from the event loop, once the handler that asked for it has
    // returned: an animation waits inside it, and the form may be closed
    // meanwhile, which must not happen under a mouse or timer handler.
    void RunSoon(std::function<void()> work);
    // After the tiles have stood assembled: the corner tile out, the shuffle,
    // and the model's display ends at the next tick.
    void FinishScatter();
    void CreateComponents();
    void CreateTiles();
    void CutAndPlace();
    // Takes the corner tile out of the grid; false when the form went.
    bool TakeOutCorner();
    // Slides Tile from its place to Point along the slide path and puts it
    // there; false when the form went.
    bool SlideTo(TKVSprite* tile, int point);

    int m_corner = coBottomRight;
    int m_scatterIndex = 1;
    TSlideBoard m_slide { 3, 4 };
    TSlideBoard::TDirection m_direction = TSlideBoard::sdNone;
    TKVSprite* m_takenOut = nullptr;
    // The animation that runs, so that losing the focus can end it.
    TBlockingRun* m_run = nullptr;
    // An animation was asked for and has not started yet.
    bool m_pending = false;
};
