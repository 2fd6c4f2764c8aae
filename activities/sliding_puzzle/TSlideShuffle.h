// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The shuffle of the sliding puzzle: random slides of the empty cell until
// at most MaxHome tiles are still in their own cells. The walk is worked out
// on the board first and only then shown, so how long the child watches does
// not depend on how long the walk was: a walk longer than MaxFrames is shown
// several slides per frame. The walk itself stops after MaxSlides tries; a
// random walk on every puzzle size gets below MaxHome within a few hundred
// tries, so the limit only guards against an endless loop.

#include "activities/sliding_puzzle/TSlideBoard.h"

#include <vector>

class TKVRandom;

class TSlideShuffle {
public:
    static constexpr int MaxHome = 2;
    static constexpr int MaxSlides = 20000;
    static constexpr int MaxFrames = 120;

    // Shuffles Board (which must have an empty cell) and returns the slides
    // made, in order.
    static std::vector<TSlideBoard::TMove> Shuffle(TSlideBoard& board, TKVRandom& random);
    // Splits Count slides into at most MaxFrames frames, as evenly as whole
    // slides allow: the number of slides each frame shows.
    static std::vector<int> Frames(int count);
};
