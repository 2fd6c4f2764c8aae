// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The data tool's synthesiser: renders a sound recipe to 16-bit mono samples.
// Every step is plain arithmetic with fixed seeds, so one recipe always gives
// the same samples; the mix is freed of DC, faded at both ends and normalised.

#include "tools/SoundRecipe.h"

#include <cstdint>
#include <vector>

class SoundSynth {
public:
    // Renders the recipe at its own sample rate. Raises EInvalidFormat when the
    // voices add up to silence, since normalising that would be meaningless.
    static std::vector<int16_t> Render(const SoundRecipe& recipe);

    // The unprocessed mix of the voices (and echo), before DC removal, fades
    // and normalisation.
    static std::vector<double> Mix(const SoundRecipe& recipe);
};
