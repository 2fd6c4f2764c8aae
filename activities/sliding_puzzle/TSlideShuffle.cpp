// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/sliding_puzzle/TSlideShuffle.h"

#include "data/TKVRandom.h"

// Mixes the board itself and records the slides made, whose number Frames can then divide for the
// display.
std::vector<TSlideBoard::TMove> TSlideShuffle::Shuffle(TSlideBoard& board, TKVRandom& random)
{
    std::vector<TSlideBoard::TMove> slides;
    if (board.EmptyCell() == 0)
        return slides;
    // Tries blocked by an edge count towards MaxSlides too.
    for (int attempt = 0; attempt < MaxSlides && board.HomeCount() > MaxHome; ++attempt) {
        const TSlideBoard::TMove move = board.RandomSlide(random.Below(4));
        if (move.From != 0)
            slides.push_back(move);
    }
    return slides;
}

std::vector<int> TSlideShuffle::Frames(int count)
{
    std::vector<int> frames;
    if (count <= 0)
        return frames;
    const int frameCount = count < MaxFrames ? count : MaxFrames;
    // Differences of running totals make the frames add up to exactly count: 250 slides give 2 in
    // frame 0 and 25 - 22 = 3 in frame 11.
    for (int frame = 0; frame < frameCount; ++frame)
        frames.push_back((frame + 1) * count / frameCount - frame * count / frameCount);
    return frames;
}
