// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/puzzle/TPuzzleDisplay.h"

#include "activities/common/TScenPicture.h"
#include "activities/puzzle/TPuzzleBoard.h"
#include "activities/puzzle/TPuzzleCutter.h"
#include "activities/puzzle/TPuzzleGeometry.h"
#include "activities/puzzle/TPuzzleIndicator.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteBitmap.h"

// Prepares the model picture for cutting and turns the board's state into a grid's indicator map.
// DrawIndicator asks the board about each cell and leaves the painting to TPuzzleIndicator;
// ShowIndicator puts the result into a sprite.
void TPuzzleDisplay::FrameModel(TKVSprite& model)
{
    const TKVSpriteBitmap* picture = TScenPicture::Image(model);
    if (!picture)
        return;
    // With 3 columns the last piece covers x = 200..300, and column 300 exists only in the
    // enlarged picture.
    auto framed
        = TPuzzleCutter::Resized(*picture, TPuzzleGeometry::PictureWidth + 1, TPuzzleGeometry::PictureHeight + 1);
    TPuzzleCutter::Outline(*framed, TPuzzleCutter::LineColor);
    TScenPicture::SetImage(model, std::move(framed));
}

std::unique_ptr<TKVSpriteBitmap> TPuzzleDisplay::DrawIndicator(
    const TPuzzleBoard& board, const TPuzzleGeometry& geometry, int firstPoint)
{
    return TPuzzleIndicator::Draw(geometry, [&](int cell) {
        // Cells count from 1, hence the - 1: cell 1 lies on firstPoint itself.
        const TKVSprite* piece = board.PieceOn(firstPoint + cell - 1);
        if (!piece)
            return TPuzzleIndicator::csEmpty;
        return board.RightFor(piece, cell) ? TPuzzleIndicator::csRight : TPuzzleIndicator::csWrong;
    });
}

void TPuzzleDisplay::ShowIndicator(TKVSprite& indicator, const TPuzzleBoard& board, const TPuzzleGeometry& geometry,
    int firstPoint, int frameLeft, int frameWidth)
{
    auto map = DrawIndicator(board, geometry, firstPoint);
    // Read before std::move empties map.
    const int width = map->Width();
    TScenPicture::SetImage(indicator, std::move(map));
    indicator.MoveTo(frameLeft + (frameWidth - width) / 2, indicator.Y());
    indicator.SetVisible(true);
}
