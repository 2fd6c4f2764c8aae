// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The keyboard's focus: a thick ring round what Space or Enter acts on,
// black, yellow and black from the outside in, so it stands out on white
// paper, on black lines and on any colour alike. The ring lies outside the
// rectangle it marks and lets every click through. Forms of controls show it
// as this control; sprite forms draw the same rings into a sprite (Rings).

#include "platform/TColor.h"
#include "platform/TGraphicControl.h"

#include <QRect>

class TKVSpriteBitmap;

class TKVFocusFrame : public TGraphicControl {
public:
    static constexpr TColor OuterColor = TColor(0x000000);
    static constexpr TColor MiddleColor = TColor(0x00D7FF);
    static constexpr int OuterWidth = 2;
    static constexpr int MiddleWidth = 3;
    static constexpr int RingWidth = 2 * OuterWidth + MiddleWidth;

    explicit TKVFocusFrame(TComponent* owner = nullptr);

    // The rectangle the ring covers round Around.
    static QRect Outer(const QRect& around) { return around.adjusted(-RingWidth, -RingWidth, RingWidth, RingWidth); }

    // Shows the ring round Around (client coordinates of the form).
    void ShowAround(const QRect& around);
    QRect Around() const;

    void Paint(TCanvas& canvas) override;
    bool HitTest(int x, int y) const override;

    // Draws the rings along the edge of Image, which is the marked
    // rectangle grown by RingWidth on every side; the inside is left as it is.
    static void Rings(TKVSpriteBitmap& image);
};
