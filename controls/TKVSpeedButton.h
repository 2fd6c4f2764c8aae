// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The push and toggle button of the activity and menu forms. It behaves as a
// speed button (press, groups, all-up groups, flat hot-tracking, glyph and
// caption layout) and paints its own look: a face in a chosen colour, border
// rectangles, a bevel that inverts while pressed, a glyph fetched by name from
// the form's resource helper whose background takes the face colour, a greyed
// and optionally faded glyph when disabled, and a LED that lights while down.

#include "controls/ControlTypes.h"
#include "platform/TBitmap.h"
#include "platform/TGraphicControl.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class TKVLed;
class TKVResourceHelper;
class TKVSpriteBitmap;

// Glyph position relative to the caption.
enum class TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

// What the button shows, in this order: up, disabled, pressed (held by the
// mouse) and exclusive (held down in a group).
enum class TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };

class TKVSpeedButton : public TGraphicControl {
public:
    static constexpr TColor DefaultColorFace = PaletteGrey(143);
    static constexpr TColor DefaultColorShadow = PaletteGrey(103);
    static constexpr TColor DefaultColorLight = PaletteGrey(183);

    // Finds the resource helper of the form the button is placed on, or
    // creates one named "TheResourceHelper" there.
    explicit TKVSpeedButton(TComponent* owner = nullptr);
    ~TKVSpeedButton() override;

    // Groups: buttons with the same non-zero index on one form; one of them at most is down.
    int GroupIndex() const { return m_groupIndex; }
    void SetGroupIndex(int groupIndex);
    bool Down() const { return m_down; }
    void SetDown(bool down);
    bool AllowAllUp() const { return m_allowAllUp; }
    void SetAllowAllUp(bool allowAllUp);

    // The animated press of a button by the program (a key that stands for
    // it): HoldDown shows it pressed in a group of its own, ReleaseHeld lets
    // it up again, returns it to its own group and runs OnClick, so that the
    // press ends as a click with the mouse would.
    void HoldDown(int groupIndex);
    void ReleaseHeld();

    bool Flat() const { return m_flat; }
    void SetFlat(bool flat);
    TButtonLayout Layout() const { return m_layout; }
    void SetLayout(TButtonLayout layout);
    // Distance from the edge to the glyph; -1 centres, values below -1 are ignored.
    int Margin() const { return m_margin; }
    void SetMargin(int margin);
    // Distance between glyph and caption; -1 centres.
    int Spacing() const { return m_spacing; }
    void SetSpacing(int spacing);
    // Images side by side in the glyph bitmap (up, disabled, pressed, exclusive), 1 to 4.
    int NumGlyphs() const { return m_numGlyphs; }
    void SetNumGlyphs(int numGlyphs);
    // Only switches the opaque style; the face is always painted.
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent);
    TBiDiMode BiDiMode() const { return m_biDiMode; }
    void SetBiDiMode(TBiDiMode mode);

    TColor ColorFace() const { return m_colorFace; }
    void SetColorFace(TColor color);
    TColor ColorFaceDown() const { return m_colorFaceDown; }
    void SetColorFaceDown(TColor color);
    TColor ColorShadow() const { return m_colorShadow; }
    void SetColorShadow(TColor color);
    TColor ColorLight() const { return m_colorLight; }
    void SetColorLight(TColor color);
    TColor ColorBorder() const { return m_colorBorder; }
    void SetColorBorder(TColor color);
    bool Border() const { return m_border; }
    void SetBorder(bool border);
    // Bevel lines per side; 0 draws neither bevel nor border.
    unsigned BevelWidth() const { return m_bevelWidth; }
    void SetBevelWidth(unsigned width);
    unsigned BorderWidth() const { return m_borderWidth; }
    void SetBorderWidth(unsigned width);

    // The glyph's bitmap name in the resource helper, kept as its file-name part.
    const QString& ResourceName() const { return m_resourceName; }
    void SetResourceName(const QString& name);
    TKVResourceHelper* ResourceHelper() const { return m_resourceHelper; }
    void SetResourceHelper(TKVResourceHelper* helper);
    // Fetches the glyph named ResourceName from the helper; keeps the old
    // glyph when there is none. Always repaints.
    void LoadGlyph();
    // The source glyph; SetGlyph replaces it directly (and drops the images made from it).
    const TBitmap& Glyph() const { return m_glyph; }
    void SetGlyph(const TBitmap& glyph);

    bool GreyDisabled() const { return m_greyDisabled; }
    void SetGreyDisabled(bool grey);
    // The disabled glyph is blended at this opacity over the face colour.
    uint8_t OpacityDisabled() const { return m_opacityDisabled; }
    void SetOpacityDisabled(uint8_t opacity);

    // Switched on while the button is down; not owned. A LED destroyed before
    // the button is simply no longer switched.
    TKVLed* Led() const;
    void SetLed(TKVLed* led);

    // The form's loading step: loads the glyph and makes the image for the current look.
    void Loaded();

    TButtonState State() const { return m_state; }
    bool MouseInControl() const { return m_mouseInControl; }
    bool Dragging() const { return m_dragging; }
    // The rendered glyph image of a state, or nullptr when not made (yet).
    const TKVSpriteBitmap* GlyphImage(TButtonState state) const;
    // The glyph's and the caption's top-left corners of the last layout, in client coordinates.
    QPoint GlyphPos() const { return m_glyphPos; }
    QPoint CaptionPos() const { return m_captionPos; }

    void Paint(TCanvas& canvas) override;
    void WndProc(TMessage& message) override;

    // Answers an accelerator key typed on the form (CM_DIALOGCHAR with the
    // character in WParam): true when the button clicked.
    bool DialogChar(QChar key);

protected:
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseEnter() override;
    void MouseLeave() override;

private:
    struct GlyphLayout {
        QRect PaintRect;
        QPoint Offset;
    };

    void FindOrCreateResourceHelper();
    void SetColorValue(TColor& field, TColor color);
    void NotifyGroup();
    void ButtonPressed(int groupIndex, TKVSpeedButton* sender);
    void ApplyEnabledState();
    void UpdateTracking();
    void DropGlyphImages();
    // Makes the glyph image for a state with face colour Face; the state it was made for.
    TButtonState MakeGlyphImage(TButtonState state, TColor face);
    bool InsideForDrag(int x, int y) const;
    bool IsPressedLook() const { return m_state == TButtonState::bsDown || m_state == TButtonState::bsExclusive; }
    QSize CaptionSize(TCanvas& canvas, const QRect& paintRect) const;
    void LayoutGlyphAndCaption(const QRect& paintRect, QSize glyphSize, QSize captionSize);
    void PaintCaption(TCanvas& canvas, const QRect& paintRect);
    void PaintFrame(TCanvas& canvas);

    int m_groupIndex = 0;
    bool m_down = false;
    bool m_allowAllUp = false;
    bool m_flat = false;
    TButtonLayout m_layout = TButtonLayout::blGlyphLeft;
    int m_margin = -1;
    int m_spacing = 4;
    int m_numGlyphs = 1;
    bool m_transparent = true;
    TBiDiMode m_biDiMode = TBiDiMode::bdLeftToRight;
    TColor m_colorFace = DefaultColorFace;
    TColor m_colorFaceDown = DefaultColorFace;
    TColor m_colorShadow = DefaultColorShadow;
    TColor m_colorLight = DefaultColorLight;
    TColor m_colorBorder = clBlack;
    bool m_border = true;
    unsigned m_bevelWidth = 2;
    unsigned m_borderWidth = 1;
    QString m_resourceName;
    TKVResourceHelper* m_resourceHelper = nullptr;
    bool m_greyDisabled = true;
    uint8_t m_opacityDisabled = 255;
    TKVLed* m_led = nullptr;
    std::weak_ptr<const bool> m_ledLifetime;

    // The button's own group while HoldDown holds it in another.
    struct THeldGroup {
        int GroupIndex = 0;
        bool AllowAllUp = false;
        bool Down = false;
    };
    std::optional<THeldGroup> m_held;

    TButtonState m_state = TButtonState::bsUp;
    bool m_dragging = false;
    bool m_mouseInControl = false;
    TBitmap m_glyph;
    std::array<std::unique_ptr<TKVSpriteBitmap>, 4> m_images;
    QPoint m_glyphPos;
    QPoint m_captionPos;
};
