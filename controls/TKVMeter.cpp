// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/TKVMeter.h"

#include <algorithm>

// Paints a frame and then each segment at the place SegmentLeft gives and in the colour
// SegmentColor picks from the stored value.
TKVMeter::TKVMeter(TComponent* owner)
    : TGraphicControl(owner)
{
    SetBounds(Left(), Top(), 306, 13);
}

void TKVMeter::SetValue(int value)
{
    value = std::clamp(value, 0, Max);
    if (value == m_value)
        return;
    m_value = value;
    Invalidate();
}

int TKVMeter::SegmentLeft(int segment) const
{
    // One pixel of frame on each side; the segments fill what lies between.
    const int inner = std::max(0, Width() - 2);
    // Multiplying before dividing spreads the remainder: at width 306 the inner 304 pixels put
    // segments 0, 1 and 2 at 1, 7 and 13, and Max at 305, with segment 12 seven pixels wide.
    return 1 + segment * inner / Max;
}

TColor TKVMeter::SegmentColor(int segment) const
{
    if (segment >= m_value)
        return UnlitColor;
    return segment >= Max - GreenSegments ? GreenColor : LitColor;
}

void TKVMeter::Paint(TCanvas& canvas)
{
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = FrameColor;
    canvas.FrameRect(ClientRect());
    const int top = 1;
    const int height = std::max(0, Height() - 2);
    for (int segment = 0; segment < Max; ++segment) {
        const int left = SegmentLeft(segment);
        canvas.Brush.Color = SegmentColor(segment);
        canvas.FillRect(QRect(left, top, SegmentLeft(segment + 1) - left, height));
    }
}
