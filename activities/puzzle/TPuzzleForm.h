// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the four puzzle activities share on top of the activity base: the
// model picture, the master piece and the board of pieces and snap points,
// the size drawn from the teacher's allowed sizes, the countdown that shows
// the model, the help and confirm buttons, the puzzle logo that turns red on
// a wrong answer, and the keys (Enter confirms, Space ends the model's
// display, F1 asks for help; the arrows, Tab and Space play the puzzle
// without a pointer). Each activity adds its own layout, cutting, tick and
// judging.

#include "activities/common/TModelCountdown.h"
#include "activities/common/TScenFormQuilo.h"
#include "activities/puzzle/TPuzzleBoard.h"
#include "activities/puzzle/TPuzzleGeometry.h"
#include "activities/puzzle/TPuzzleKeys.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class TKVResourceHelper;
class TKVSnapManager;
class TKVSpeedButton;
class TKVSprite;
class TKVSpriteCreator;

class TPuzzleForm : public TScenFormQuilo {
public:
    // What differs in the shared parts from one puzzle activity to the next.
    struct TLayout {
        QString ArchiveName;
        QString ResourceHelperName;
        QString BackgroundName;
        QPoint MeterPlace;
        int MeterWidth = 307;
        int MeterLevel = 7;
        int TickMilliseconds = 50;
        int SnapPointCount = 50;
        QPoint HelpButtonPlace = QPoint(8, 432);
    };
    // The logo's black while the child plays, red while a wrong answer sounds.
    static constexpr TColor LogoColor = TColor(0x000000);
    static constexpr TColor LogoWrongColor = TColor(0x0000FF);

    TPuzzleForm(TSession& session, int scenario, const TLayout& layout, TComponent* owner = nullptr);

    TKVResourceHelper* PuzzleResourceHelper = nullptr;
    TKVSpriteCreator* werksprite1 = nullptr;
    TKVSpriteCreator* master_stuk = nullptr;
    TKVSnapManager* KVSnapManager1 = nullptr;

    TKVSprite* Model() const;
    TPuzzleBoard& Board() const { return *m_board; }
    TModelCountdown& Countdown() const { return *m_countdown; }
    const TPuzzleGeometry& Geometry() const { return m_geometry; }
    // The sizes the teacher allowed, copied when the form was made.
    const TPuzzleGeometry::TSizeOptions& SizeOptions() const { return m_sizeOptions; }
    // Whether the indicator maps are shown.
    bool ScoreShown() const;

    // The keyboard's focus and where the keys take it.
    TPuzzleKeys& Keys() const { return *m_keys; }
    // The number of a piece among the board's 1..25, 0 for none.
    int PieceNumber(const TKVSprite* piece) const;

    void hulpknopClick();
    void werksprite1Click() { m_countdown->EndDisplay(); }

    void WndProc(TMessage& message) override;

protected:
    // Makes the board once the activity has set up its master piece.
    void CreateBoard();
    // Chooses and loads the exercise picture into the model, coloured; false
    // when no picture can be loaded.
    bool LoadModel();
    // Draws the size of this exercise from the allowed sizes.
    void DrawGeometry();
    // Shows the model on top of everything for a full countdown in Phase.
    void ShowModel(TModelCountdown::TPhase phase);
    // Ends the model's display: the model and meter go, play starts.
    void StartPlay();
    // The activity's work on each countdown tick.
    virtual void Tick() = 0;
    // What an activity adds to the help (before the model shows).
    virtual void HelpStarting() { }

    void SetInputEnabled(bool enabled) override;
    void ExerciseSucceeded() override;
    void ExerciseWrong() override;
    void InputKeyDown(int& key) override;
    // Pieces 1..25 enabled or not.
    void SetPiecesEnabled(bool enabled);
    // The indicator maps shown again.
    virtual void RedrawIndicators() = 0;

    // The snap points the keys choose among, one range per group in Tab
    // order: the pieces lying on them, or while a piece is carried, the
    // points themselves. A lifted piece goes first to the first range, the
    // board's cells. By default the grid's cells, then the second grid or
    // tray after them.
    struct TPointRange {
        int First = 1;
        int Last = 0;
    };
    virtual std::vector<TPointRange> KeyPointGroups() const;
    // What the keys do with a piece: by default Space lifts it as a click does.
    virtual TPuzzleKeys::TChoice PieceChoice(TKVSprite* piece);
    // What the ring marks of a piece: the whole sprite unless it has margins.
    virtual QRect KeyPieceArea(const TKVSprite& piece) const;
    // The buttons the keys can press, as the pointer can.
    virtual TPuzzleKeys::TGroup ButtonChoices();
    // The ring follows its choice after the board moved on its own.
    void KeysFollowBoard() { m_keys->Refresh(); }
    void FormKeyDown(int& key, TShiftState shift) override;

private:
    void CreateComponents(const TLayout& layout);
    bool LoadPicture(const QString& name);
    std::vector<TPuzzleKeys::TGroup> KeyGroups();
    TPuzzleKeys::TChoice PlaceChoice(int point);
    // A piece lifted, carried over a point and dropped by the keys, as
    // the snap manager does it for the pointer.
    void LiftByKeys(TKVSprite* piece);
    void CarryOver(int point);
    void DropByKeys();
    // The carried piece back where it came from.
    void PutBackCarried();
    bool PointerUsed(const TMessage& message);

    TPuzzleGeometry m_geometry;
    TPuzzleGeometry::TSizeOptions m_sizeOptions {};
    std::unique_ptr<TPuzzleBoard> m_board;
    std::unique_ptr<TModelCountdown> m_countdown;
    std::unique_ptr<TPuzzleKeys> m_keys;
    // Where the pointer was last seen, so that only a real move hides the ring.
    std::optional<QPoint> m_pointerSeen;
    int m_snapPointCount = 0;
};
