// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A horizontal segmented bar that shows a value from 0 to 50: one segment per
// unit, side by side without gaps, lit from the left. The last two segments
// light green, so a child sees the bar is nearly full. Activities show a
// running-down meter beside the model; the meter stays off screen and a
// sprite shows its picture (TKVSprite::AddControlImage).

#include "platform/TGraphicControl.h"

class TKVMeter : public TGraphicControl {
public:
    static constexpr int Max = 50;
    static constexpr int GreenSegments = 2;
    static constexpr TColor LitColor = TColor(0xD07020);
    static constexpr TColor GreenColor = TColor(0x30B030);
    static constexpr TColor UnlitColor = TColor(0xE8E8E8);
    static constexpr TColor FrameColor = TColor(0x404040);

    explicit TKVMeter(TComponent* owner = nullptr);

    int Value() const { return m_value; }
    // Values outside 0..Max are clamped.
    void SetValue(int value);

    // Left edge of Segment (0..Max) inside the frame; Max gives the right end.
    // Segments share the inner width as evenly as whole pixels allow.
    int SegmentLeft(int segment) const;
    // The colour Segment (0-based) shows at the current value.
    TColor SegmentColor(int segment) const;

    void Paint(TCanvas& canvas) override;

private:
    int m_value = 0;
};
