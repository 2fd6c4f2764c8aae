// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A rectangle filled with a colour and edged by a recipe of raised, flat and
// sunken lines, one character per line from the outside in ("+.-" by
// default). The activity forms frame their picture areas with it.

#include "controls/ControlTypes.h"
#include "platform/TGraphicControl.h"

#include <QString>

class TKVFrame : public TGraphicControl {
public:
    static constexpr TColor DefaultColorShadow = PaletteGrey(103);
    static constexpr TColor DefaultColorLight = PaletteGrey(183);
    static constexpr TColor DefaultColorBorder = PaletteGrey(143);
    static constexpr TColor DefaultColorFrame = PaletteGrey(143);

    explicit TKVFrame(TComponent* owner = nullptr);

    TColor ColorShadow() const { return m_colorShadow; }
    void SetColorShadow(TColor color);
    TColor ColorLight() const { return m_colorLight; }
    void SetColorLight(TColor color);
    TColor ColorBorder() const { return m_colorBorder; }
    void SetColorBorder(TColor color);
    TColor ColorFrame() const { return m_colorFrame; }
    void SetColorFrame(TColor color);
    // One character per edge line: '+' raised, '.' flat, '-' sunken, any
    // other character repeats the previous line's colours.
    const QString& ControlString() const { return m_controlString; }
    void SetControlString(const QString& controlString);
    // True exactly when the recipe is not empty; true sets "+.-", false empties it.
    bool Border() const { return !m_controlString.isEmpty(); }
    void SetBorder(bool border);

    // Copies colours, recipe and size from another frame; other sources are ignored.
    virtual void Assign(const TComponent* source);

    void Paint(TCanvas& canvas) override;

protected:
    // Number of edge lines, which is also the inset of the inside.
    int EdgeWidth() const { return int(m_controlString.size()); }
    void PaintFrame(TCanvas& canvas);

private:
    void SetColorValue(TColor& field, TColor color);

    TColor m_colorShadow = DefaultColorShadow;
    TColor m_colorLight = DefaultColorLight;
    TColor m_colorBorder = DefaultColorBorder;
    TColor m_colorFrame = DefaultColorFrame;
    QString m_controlString = QStringLiteral("+.-");
};
