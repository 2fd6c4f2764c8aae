// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A small lamp in one of six shapes that shows its on or off colour. The main
// menu shows one beside each activity button, and a speed button given a LED
// switches it on while the button is down.

#include "platform/TGraphicControl.h"

#include <cstdint>

// Shape of the lamp: round, rectangle, or a triangle pointing left, up, right or down.
enum class TLedVorm { rond, rechthoek, linksdriehoek, updriehoek, rechtsdriehoek, downdriehoek };

class TKVLed : public TGraphicControl {
public:
    explicit TKVLed(TComponent* owner = nullptr);

    bool State() const { return m_state; }
    // The only setter that repaints; the others take effect at the next paint.
    void SetState(bool state);
    TColor OnColor() const { return m_onColor; }
    void SetOnColor(TColor color) { m_onColor = color; }
    TColor OffColor() const { return m_offColor; }
    void SetOffColor(TColor color) { m_offColor = color; }
    TLedVorm LedVorm() const { return m_ledVorm; }
    void SetLedVorm(TLedVorm vorm) { m_ledVorm = vorm; }
    // Outline width; 0 draws the lamp without outline and without highlight.
    uint8_t KaderDikte() const { return m_kaderDikte; }
    void SetKaderDikte(uint8_t dikte) { m_kaderDikte = dikte; }

    void Paint(TCanvas& canvas) override;

private:
    void PaintShape(TCanvas& canvas) const;
    void PaintHighlight(TCanvas& canvas) const;

    bool m_state = false;
    TColor m_onColor = clRed;
    TColor m_offColor = clBlack;
    TLedVorm m_ledVorm = TLedVorm::rond;
    uint8_t m_kaderDikte = 1;
};
