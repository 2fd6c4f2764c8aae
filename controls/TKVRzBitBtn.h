// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The push button of the dialogs and the teacher options form: a raised face
// with an optional glyph and a word-wrapped caption in one of the usual text
// styles, and a caption colour of its own for the disabled state. A click
// sets the form's modal result when the button has one; the form can hand it
// Enter and Esc through CM_DIALOGKEY for its default and cancel buttons.

#include "platform/TBitmap.h"
#include "platform/TForm.h"
#include "platform/TGraphicControl.h"

// How the enabled caption is embossed.
enum class TTextStyle { tsNone, tsRaised, tsRecessed, tsShadow };

// Vertical placement of the caption in the button.
enum class TAlignmentVertical { avTop, avCenter, avBottom };

class TKVRzBitBtn : public TGraphicControl {
public:
    // The stored default of TextDisabledColor: the button-highlight system colour.
    static constexpr TColor DefaultTextDisabledColor = clBtnHighlight;

    explicit TKVRzBitBtn(TComponent* owner = nullptr);

    TColor TextDisabledColor() const { return m_textDisabledColor; }
    virtual void SetTextDisabledColor(TColor color);
    TTextStyle TextStyle() const { return m_textStyle; }
    void SetTextStyle(TTextStyle style);
    TColor TextHighlightColor() const { return m_textHighlightColor; }
    void SetTextHighlightColor(TColor color);
    TColor TextShadowColor() const { return m_textShadowColor; }
    void SetTextShadowColor(TColor color);
    int TextShadowDepth() const { return m_textShadowDepth; }
    void SetTextShadowDepth(int depth);
    TAlignmentVertical AlignmentVertical() const { return m_alignmentVertical; }
    void SetAlignmentVertical(TAlignmentVertical alignment);
    bool RightToLeft() const { return m_rightToLeft; }
    void SetRightToLeft(bool rightToLeft);
    // Shown left of the caption; its bottom-left pixel colour is see-through.
    const TBitmap& Glyph() const { return m_glyph; }
    void SetGlyph(const TBitmap& glyph);

    // A click sets the form's ModalResult to this value when it is not mrNone.
    TModalResult ModalResult() const { return m_modalResult; }
    void SetModalResult(TModalResult result) { m_modalResult = result; }
    // Enter (Default) and Esc (Cancel) click the button through CM_DIALOGKEY.
    bool Default() const { return m_default; }
    void SetDefault(bool isDefault) { m_default = isDefault; }
    bool Cancel() const { return m_cancel; }
    void SetCancel(bool cancel) { m_cancel = cancel; }

    // Clicks as if pressed and released with the mouse, when enabled and visible.
    void Press();

    void Paint(TCanvas& canvas) override;
    void WndProc(TMessage& message) override;

    // The rectangle the caption is drawn in, in client coordinates (after the
    // last paint); tests and layouts read it.
    QRect CaptionRect() const { return m_captionRect; }

protected:
    void Click() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseEnter() override;
    void MouseLeave() override;

private:
    void PaintFace(TCanvas& canvas, bool pressed);
    QRect PaintGlyph(TCanvas& canvas, QRect area, bool pressed);
    void PaintCaption(TCanvas& canvas, QRect area);

    TColor m_textDisabledColor = DefaultTextDisabledColor;
    TTextStyle m_textStyle = TTextStyle::tsNone;
    TColor m_textHighlightColor = clBtnHighlight;
    TColor m_textShadowColor = clBtnShadow;
    int m_textShadowDepth = 2;
    TAlignmentVertical m_alignmentVertical = TAlignmentVertical::avCenter;
    bool m_rightToLeft = false;
    TBitmap m_glyph;
    TModalResult m_modalResult = mrNone;
    bool m_default = false;
    bool m_cancel = false;
    bool m_pressed = false;
    QRect m_captionRect;
};
