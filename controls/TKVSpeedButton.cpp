// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/TKVSpeedButton.h"

#include "controls/TKVLed.h"
#include "data/KVUtils.h"
#include "data/TKVResourceHelper.h"
#include "platform/Exception.h"
#include "platform/TForm.h"
#include "sprites/TKVSpriteBitmap.h"

namespace {

// The character after a single '&' in a caption ("&&" is a literal ampersand).
bool IsAccelerator(QChar key, const QString& caption)
{
    // Only the first single '&' counts, and case is ignored: in "A&&B&C" the pair is skipped and
    // the key is C. Stopping one short of the end leaves a trailing '&' without meaning.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        return caption[i + 1].toUpper() == key.toUpper();
    }
    return false;
}

constexpr int CaptionFlags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextShowMnemonic;

}

TKVSpeedButton::TKVSpeedButton(TComponent* owner)
    : TGraphicControl(owner)
{
    SetBounds(Left(), Top(), 22, 23);
    // The button raises its clicks itself, from the release handling only.
    SetControlStyle(csCaptureMouse | csDoubleClicks);
    SetColor(clBtnFace);
    FindOrCreateResourceHelper();
}

TKVSpeedButton::~TKVSpeedButton() = default;

void TKVSpeedButton::FindOrCreateResourceHelper()
{
    // The parent is taken first; without one, the nearest TForm up the chain of owners. With
    // neither, nothing is looked up here and SetResourceHelper has to supply the helper.
    TComponent* form = Parent();
    for (TComponent* walk = Owner(); !form && walk; walk = walk->Owner())
        if (dynamic_cast<TForm*>(walk))
            form = walk;
    if (!form)
        return;
    // An existing helper is reused, so buttons on the same form share one. A new one gets the form
    // as owner rather than the button, so later buttons can find it.
    m_resourceHelper = FindComponentByClass<TKVResourceHelper>(form);
    if (!m_resourceHelper) {
        m_resourceHelper = new TKVResourceHelper(form);
        m_resourceHelper->SetName(QStringLiteral("TheResourceHelper"));
    }
}

void TKVSpeedButton::SetGroupIndex(int groupIndex)
{
    if (groupIndex == m_groupIndex)
        return;
    m_groupIndex = groupIndex;
    // A button that is already down releases the down button of the group it joins, and the group
    // takes over its all-up setting.
    NotifyGroup();
}

void TKVSpeedButton::SetDown(bool down)
{
    // Group 0 means a plain push button, which cannot stay down.
    if (m_groupIndex == 0)
        down = false;
    if (down == m_down)
        return;
    // A down button of a group without all-up only comes up when another
    // button of the group goes down.
    if (m_down && !m_allowAllUp)
        return;
    // m_down must be set before NotifyGroup, because the other buttons read it from the sender to
    // decide whether to come up. Coming up needs no notice.
    m_down = down;
    if (down) {
        m_state = TButtonState::bsExclusive;
        Invalidate();
        NotifyGroup();
    } else {
        m_state = TButtonState::bsUp;
        Invalidate();
    }
}

void TKVSpeedButton::SetAllowAllUp(bool allowAllUp)
{
    if (allowAllUp == m_allowAllUp)
        return;
    m_allowAllUp = allowAllUp;
    NotifyGroup();
}

void TKVSpeedButton::HoldDown(int groupIndex)
{
    // Saved only on the first call, so holding again, perhaps in another group, still returns to
    // the original state.
    if (!m_held)
        m_held = THeldGroup { m_groupIndex, m_allowAllUp, m_down };
    // The held look must not release the other buttons of the button's own
    // group, so the button leaves it quietly while it is held.
    m_groupIndex = 0;
    // Written directly, since SetDown would refuse to release a button whose group does not allow
    // all up. The button then joins the held group while up, and only the final SetDown releases
    // the others there.
    m_down = false;
    SetGroupIndex(groupIndex);
    // Needed so that the SetDown(false) in ReleaseHeld is not refused.
    SetAllowAllUp(true);
    SetDown(true);
}

void TKVSpeedButton::ReleaseHeld()
{
    // Coming up has to precede SetAllowAllUp(false), after which SetDown would refuse. The move to
    // group 0 sends no notice.
    SetDown(false);
    SetAllowAllUp(false);
    SetGroupIndex(0);
    const THeldGroup held = m_held.value_or(THeldGroup {});
    m_held.reset();
    // Back in its own group, the button changes as a click with the mouse
    // would change it: a toggle goes over to its other state.
    m_groupIndex = held.GroupIndex;
    m_allowAllUp = held.AllowAllUp;
    m_down = held.Down;
    m_state = m_down ? TButtonState::bsExclusive : TButtonState::bsUp;
    // A button saved up goes down and releases its neighbours; one saved down comes up if all-up
    // is allowed and otherwise stays down. With group 0 it stays up.
    SetDown(!m_down);
    Invalidate();
    // Called after the group is settled, so the handler reads the final Down().
    if (OnClick)
        OnClick(this);
}

void TKVSpeedButton::NotifyGroup()
{
    if (m_groupIndex == 0 || !Parent())
        return;
    // The pointer goes in as TGraphicControl* because WndProc casts it back to exactly that type;
    // a pointer to another class in the hierarchy need not have the same value.
    TMessage message { CM_BUTTONPRESSED, m_groupIndex, reinterpret_cast<intptr_t>(static_cast<TGraphicControl*>(this)),
        0 };
    Parent()->Broadcast(message);
}

void TKVSpeedButton::ButtonPressed(int groupIndex, TKVSpeedButton* sender)
{
    if (groupIndex != m_groupIndex || sender == this)
        return;
    // The field is written directly: this is how a down button comes up in a group without all-up,
    // where SetDown(false) does nothing.
    if (sender->Down() && m_down) {
        m_down = false;
        m_state = TButtonState::bsUp;
        Invalidate();
    }
    // Copied without another notice, so the group's shared setting spreads in one broadcast and
    // does not echo.
    m_allowAllUp = sender->AllowAllUp();
}

void TKVSpeedButton::SetFlat(bool flat)
{
    if (flat == m_flat)
        return;
    m_flat = flat;
    Invalidate();
}

void TKVSpeedButton::SetLayout(TButtonLayout layout)
{
    if (layout == m_layout)
        return;
    m_layout = layout;
    Invalidate();
}

void TKVSpeedButton::SetMargin(int margin)
{
    if (margin == m_margin || margin < -1)
        return;
    m_margin = margin;
    Invalidate();
}

void TKVSpeedButton::SetSpacing(int spacing)
{
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    Invalidate();
}

void TKVSpeedButton::SetNumGlyphs(int numGlyphs)
{
    // At least 1, because the glyph width is divided by this number.
    numGlyphs = std::clamp(numGlyphs, 1, 4);
    if (numGlyphs == m_numGlyphs)
        return;
    DropGlyphImages();
    m_numGlyphs = numGlyphs;
    Invalidate();
}

void TKVSpeedButton::SetTransparent(bool transparent)
{
    if (transparent == m_transparent)
        return;
    m_transparent = transparent;
    SetControlStyle(transparent ? ControlStyle() & ~csOpaque : ControlStyle() | csOpaque);
    Invalidate();
}

void TKVSpeedButton::SetBiDiMode(TBiDiMode mode)
{
    if (mode == m_biDiMode)
        return;
    m_biDiMode = mode;
    Invalidate();
}

void TKVSpeedButton::SetColorValue(TColor& field, TColor color)
{
    field = color;
    Invalidate();
}

void TKVSpeedButton::SetColorFace(TColor color) { SetColorValue(m_colorFace, color); }
void TKVSpeedButton::SetColorFaceDown(TColor color) { SetColorValue(m_colorFaceDown, color); }
void TKVSpeedButton::SetColorShadow(TColor color) { SetColorValue(m_colorShadow, color); }
void TKVSpeedButton::SetColorLight(TColor color) { SetColorValue(m_colorLight, color); }
void TKVSpeedButton::SetColorBorder(TColor color) { SetColorValue(m_colorBorder, color); }

void TKVSpeedButton::SetBorder(bool border)
{
    m_border = border;
    Invalidate();
}

void TKVSpeedButton::SetBevelWidth(unsigned width)
{
    m_bevelWidth = width;
    Invalidate();
}

void TKVSpeedButton::SetBorderWidth(unsigned width)
{
    m_borderWidth = width;
    Invalidate();
}

void TKVSpeedButton::SetResourceName(const QString& name)
{
    const QString fileName = ExtractFileName(name);
    if (fileName == m_resourceName)
        return;
    m_resourceName = fileName;
    LoadGlyph();
}

void TKVSpeedButton::SetResourceHelper(TKVResourceHelper* helper)
{
    if (helper == m_resourceHelper)
        return;
    m_resourceHelper = helper;
    LoadGlyph();
}

void TKVSpeedButton::LoadGlyph()
{
    if (m_resourceHelper && !m_resourceName.isEmpty()) {
        // A glyph that cannot be had leaves the previous one: a missing
        // picture on a button must never stop a form.
        try {
            const std::unique_ptr<TBitmap> bitmap = m_resourceHelper->CreateResourceObject(m_resourceName);
            // SetGlyph takes its own converted copy, so the loaded bitmap can go at the end of
            // this block. An empty one counts as a failure and leaves the old glyph.
            if (bitmap && !bitmap->Empty())
                SetGlyph(*bitmap);
        } catch (const Exception&) {
        }
    }
    Invalidate();
}

void TKVSpeedButton::SetGlyph(const TBitmap& glyph)
{
    m_glyph = TBitmap(glyph.Image().convertToFormat(QImage::Format_RGB32));
    DropGlyphImages();
    Invalidate();
}

void TKVSpeedButton::SetGreyDisabled(bool grey)
{
    m_greyDisabled = grey;
    Invalidate();
}

void TKVSpeedButton::SetOpacityDisabled(uint8_t opacity)
{
    m_opacityDisabled = opacity;
    Invalidate();
}

void TKVSpeedButton::SetLed(TKVLed* led)
{
    // The button does not own the LED. The weak token lets Led() notice that it is gone, so the
    // pointer is not handed out after that.
    m_led = led;
    m_ledLifetime = led ? led->LifeToken() : std::weak_ptr<const bool>();
}

TKVLed* TKVSpeedButton::Led() const { return m_ledLifetime.expired() ? nullptr : m_led; }

void TKVSpeedButton::Loaded()
{
    LoadGlyph();
    MakeGlyphImage(Enabled() ? TButtonState::bsUp : TButtonState::bsDisabled, m_colorFace);
}

// Null until an image for that state has been made. The button owns it and may replace it at the
// next paint.
const TKVSpriteBitmap* TKVSpeedButton::GlyphImage(TButtonState state) const { return m_images[size_t(state)].get(); }

void TKVSpeedButton::DropGlyphImages()
{
    for (auto& image : m_images)
        image.reset();
}

TButtonState TKVSpeedButton::MakeGlyphImage(TButtonState state, TColor face)
{
    // A pressed look on a glyph without its own pressed image reuses the up
    // image when that one already sits on this face colour.
    const TKVSpriteBitmap* up = m_images[size_t(TButtonState::bsUp)].get();
    if (state == TButtonState::bsDown && m_numGlyphs < 3 && up && up->GetPixel(0, 0) == face)
        state = TButtonState::bsUp;
    const int width = m_glyph.Width() / m_numGlyphs;
    // A glyph with fewer pixels across than pictures gives width 0, as with 3 pixels for 4
    // pictures. Nothing is cut then.
    if (m_glyph.Empty() || width <= 0)
        return state;

    // The state's number picks the picture, and one beyond the strip falls back to the first. A
    // glyph 64 wide with 4 pictures has them at 0, 16, 32 and 48.
    const int index = int(state) < m_numGlyphs ? int(state) : 0;
    TBitmap cut(m_glyph.Image().copy(index * width, 0, width, m_glyph.Height()).convertToFormat(QImage::Format_RGB32));
    auto image = std::make_unique<TKVSpriteBitmap>(cut, false);
    const TColor facePixel = ControlColorToRGB(face);
    if (state == TButtonState::bsDisabled) {
        // Grey comes before fading, or the face colour mixed in below would turn grey as well.
        if (m_greyDisabled)
            image->Greyscale();
        if (m_opacityDisabled < 255) {
            auto faded = std::make_unique<TKVSpriteBitmap>(image->BoundsRect(), facePixel);
            image->DrawTo(*faded, 0, 0, m_opacityDisabled);
            // The background is now a blend with the face, which is why ReplaceColor below reads
            // the corner pixel of this new image.
            image = std::move(faded);
        }
    }
    // The glyph's background (the colour of its top-left pixel) becomes the face.
    image->ReplaceColor(image->GetPixel(0, 0), facePixel);
    m_images[size_t(state)] = std::move(image);
    return state;
}

void TKVSpeedButton::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case CM_BUTTONPRESSED:
        if (auto* sender = dynamic_cast<TKVSpeedButton*>(reinterpret_cast<TGraphicControl*>(message.LParam)))
            ButtonPressed(int(message.WParam), sender);
        return;
    case CM_DIALOGCHAR:
        if (DialogChar(QChar(char16_t(message.WParam))))
            message.Result = 1;
        return;
    case CM_ENABLEDCHANGED:
        ApplyEnabledState();
        break;
    case CM_SYSCOLORCHANGE:
        // The stored images have the resolved face colour in them, which may have changed. Only
        // the image for the present state is made at once; the others follow when painted.
        DropGlyphImages();
        MakeGlyphImage(m_state, IsPressedLook() ? m_colorFaceDown : m_colorFace);
        Invalidate();
        return;
    case WM_LBUTTONDBLCLK: {
        // The press handling sees the double click as a press; the double
        // click event itself only counts while the button is down.
        const TShiftState shift = KeysToShiftState(message.WParam) | ssDouble;
        // Going through MouseDown starts a new press, so the release that follows counts as a
        // click too. Since only a grouped button can be down, a button in group 0 raises no
        // OnDblClick here.
        MouseDown(TMouseButton::mbLeft, shift, LParamX(message.LParam), LParamY(message.LParam));
        if (m_down && OnDblClick)
            OnDblClick(this);
        return;
    }
    default:
        break;
    }
    TGraphicControl::WndProc(message);
}

bool TKVSpeedButton::DialogChar(QChar key)
{
    if (!IsAccelerator(key, Caption()) || !Enabled() || !Visible() || !Parent() || !Parent()->Visible())
        return false;
    // The key goes straight to Click and leaves Down and the group as they are, unlike a release
    // of the mouse.
    Click();
    return true;
}

void TKVSpeedButton::ApplyEnabledState()
{
    MakeGlyphImage(Enabled() ? TButtonState::bsUp : TButtonState::bsDisabled, m_colorFace);
    UpdateTracking();
    Invalidate();
}

bool TKVSpeedButton::InsideForDrag(int x, int y) const
{
    // One row below the last still counts, as it always has for these buttons.
    return x >= 0 && x < Width() && y >= 0 && y <= Height();
}

void TKVSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TGraphicControl::MouseDown(button, shift, x, y);
    if (button != TMouseButton::mbLeft || !Enabled())
        return;
    if (!m_down) {
        m_state = TButtonState::bsDown;
        Invalidate();
    }
    // Marks a press that began here. MouseUp acts only when it is set, and until then the look
    // follows the pointer and the hot state is not cleared.
    m_dragging = true;
}

void TKVSpeedButton::MouseMove(TShiftState shift, int x, int y)
{
    TGraphicControl::MouseMove(shift, x, y);
    if (m_dragging) {
        TButtonState wanted = TButtonState::bsExclusive;
        if (!m_down)
            wanted = InsideForDrag(x, y) ? TButtonState::bsDown : TButtonState::bsUp;
        if (wanted != m_state) {
            m_state = wanted;
            Invalidate();
        }
    } else if (!m_mouseInControl) {
        UpdateTracking();
    }
}

void TKVSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TGraphicControl::MouseUp(button, shift, x, y);
    // Also ends here when the button was disabled and painted during the press, since Paint clears
    // the flag.
    if (!m_dragging)
        return;
    m_dragging = false;
    const bool inside = InsideForDrag(x, y);
    if (m_groupIndex == 0) {
        m_state = TButtonState::bsUp;
        m_mouseInControl = false;
        // Repainted even when released outside, so that a pointer that left
        // without a move message never leaves the button looking pressed.
        Invalidate();
    } else if (inside) {
        // In a group without all-up SetDown refuses to raise a down button, yet Click still
        // follows.
        SetDown(!m_down);
        if (m_down)
            Invalidate();
    } else {
        if (m_down)
            m_state = TButtonState::bsExclusive;
        Invalidate();
    }
    // Comes after the state change, so the click handler reads the new Down().
    if (inside)
        Click();
    UpdateTracking();
}

void TKVSpeedButton::MouseEnter()
{
    TGraphicControl::MouseEnter();
    if (m_flat && !m_mouseInControl && Enabled() && !(Parent() && Parent()->CaptureControl())) {
        m_mouseInControl = true;
        Invalidate();
    }
}

void TKVSpeedButton::MouseLeave()
{
    TGraphicControl::MouseLeave();
    // During a press the hot look stays; UpdateTracking at the end of MouseUp clears it if the
    // pointer is gone.
    if (m_flat && m_mouseInControl && Enabled() && !m_dragging) {
        m_mouseInControl = false;
        Invalidate();
    }
}

void TKVSpeedButton::UpdateTracking()
{
    if (!m_flat || !Enabled())
        return;
    // The form tracks which control the pointer is over; hot-tracking follows it.
    const bool over = MouseInside();
    if (over && !m_mouseInControl && !(Parent() && Parent()->CaptureControl())) {
        m_mouseInControl = true;
        Invalidate();
    } else if (!over && m_mouseInControl && !m_dragging) {
        m_mouseInControl = false;
        Invalidate();
    }
}

QSize TKVSpeedButton::CaptionSize(TCanvas& canvas, const QRect& paintRect) const
{
    if (Caption().isEmpty())
        return { 0, 0 };
    // Uses the canvas font, so Paint sets that before the first call. PaintCaption measures again
    // with the same font and width and gets the same size.
    return canvas
        .TextBounds(QRect(0, 0, paintRect.width(), 0), Caption(), Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic)
        .size();
}

void TKVSpeedButton::LayoutGlyphAndCaption(const QRect& paintRect, QSize glyphSize, QSize captionSize)
{
    TButtonLayout layout = m_layout;
    if (m_biDiMode == TBiDiMode::bdRightToLeft) {
        if (layout == TButtonLayout::blGlyphLeft)
            layout = TButtonLayout::blGlyphRight;
        else if (layout == TButtonLayout::blGlyphRight)
            layout = TButtonLayout::blGlyphLeft;
    }
    const bool horizontal = layout == TButtonLayout::blGlyphLeft || layout == TButtonLayout::blGlyphRight;

    // The cross axis centres both.
    QPoint glyph;
    QPoint caption;
    if (horizontal) {
        glyph.setY((paintRect.height() - glyphSize.height() + 1) / 2);
        caption.setY((paintRect.height() - captionSize.height() + 1) / 2);
    } else {
        glyph.setX((paintRect.width() - glyphSize.width() + 1) / 2);
        caption.setX((paintRect.width() - captionSize.width() + 1) / 2);
    }

    // Along the layout axis.
    const int client = horizontal ? paintRect.width() : paintRect.height();
    const int glyphLength = horizontal ? glyphSize.width() : glyphSize.height();
    const int captionLength = horizontal ? captionSize.width() : captionSize.height();
    int spacing = m_spacing;
    int margin = m_margin;
    // With only one of the two to place there is no gap, and a spacing of -1 is gone too, so a
    // margin of -1 centres the single item.
    if (captionSize.width() == 0 || glyphSize.width() == 0)
        spacing = 0;
    // For 100 pixels, glyph 16 and caption 40: with both values -1 the margin and the gap are 44 /
    // 3 = 14; with spacing 4 the margin is (100 - 16 - 4 - 40 + 1) / 2 = 20; with margin 4 and
    // spacing -1 the spacing is (100 - 20 - 40) / 2 = 20.
    if (margin == -1) {
        if (spacing == -1) {
            margin = (client - glyphLength - captionLength) / 3;
            spacing = margin;
        } else {
            margin = (client - glyphLength - spacing - captionLength + 1) / 2;
        }
    } else if (spacing == -1) {
        spacing = (client - (margin + glyphLength) - captionLength) / 2;
    }

    int glyphAt = 0;
    int captionAt = 0;
    if (layout == TButtonLayout::blGlyphLeft || layout == TButtonLayout::blGlyphTop) {
        glyphAt = margin;
        captionAt = glyphAt + glyphLength + spacing;
    } else {
        // Counted back from the far end: with margin 20 and spacing 4 the same glyph starts at 64
        // and the caption at 20.
        glyphAt = client - margin - glyphLength;
        captionAt = glyphAt - spacing - captionLength;
    }
    if (horizontal) {
        glyph.setX(glyphAt);
        caption.setX(captionAt);
    } else {
        glyph.setY(glyphAt);
        caption.setY(captionAt);
    }

    const QPoint offset = paintRect.topLeft() + (IsPressedLook() ? QPoint(1, 1) : QPoint(0, 0));
    m_glyphPos = glyph + offset;
    m_captionPos = caption + offset;
}

void TKVSpeedButton::Paint(TCanvas& canvas)
{
    // A disabled button shows the disabled look; one enabled again shows
    // what its group state says.
    if (!Enabled()) {
        // Clearing m_dragging gives up a press under way, so its release does not click.
        m_state = TButtonState::bsDisabled;
        m_dragging = false;
    } else if (m_state == TButtonState::bsDisabled) {
        m_state = (m_down && m_groupIndex != 0) ? TButtonState::bsExclusive : TButtonState::bsUp;
    }

    const int inset = int(m_bevelWidth + m_borderWidth) + (m_flat ? 1 : 0);
    const QRect paintRect = ClientRect().adjusted(inset, inset, -inset, -inset);
    const TColor face = IsPressedLook() ? m_colorFaceDown : m_colorFace;

    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = ControlColorToRGB(face);
    canvas.FillRect(ClientRect());

    // The returned state can differ from m_state, so the image is looked up with it below.
    const TButtonState imageState = MakeGlyphImage(m_state, face);
    const QSize glyphSize = m_glyph.Empty() ? QSize(0, 0) : QSize(m_glyph.Width() / m_numGlyphs, m_glyph.Height());
    canvas.Font = Font();
    LayoutGlyphAndCaption(paintRect, glyphSize, CaptionSize(canvas, paintRect));
    if (const TKVSpriteBitmap* image = m_images[size_t(imageState)].get())
        canvas.Draw(m_glyphPos.x(), m_glyphPos.y(), image->AsImage());
    PaintCaption(canvas, paintRect);
    PaintFrame(canvas);
}

void TKVSpeedButton::PaintCaption(TCanvas& canvas, const QRect& paintRect)
{
    if (Caption().isEmpty())
        return;
    const QRect rect(m_captionPos, CaptionSize(canvas, paintRect));
    canvas.Brush.Style = TBrushStyle::bsClear;
    if (Enabled()) {
        canvas.Font.Color = ControlColorToRGB(Font().Color);
        canvas.TextRect(rect, Caption(), CaptionFlags);
        return;
    }
    canvas.Font.Color = clBtnHighlight;
    canvas.TextRect(rect.translated(1, 1), Caption(), CaptionFlags);
    canvas.Font.Color = clBtnShadow;
    canvas.TextRect(rect, Caption(), CaptionFlags);
}

void TKVSpeedButton::PaintFrame(TCanvas& canvas)
{
    const bool pressed = IsPressedLook();
    TKVLed* led = Led();
    TColor face = m_colorFace;
    TColor topLeft = m_colorLight;
    TColor bottomRight = m_colorShadow;
    TColor border = m_colorBorder;
    if (pressed) {
        // The LED follows the look when the button is painted, not at the click itself. Asking
        // State() first avoids needless calls. This stands before the bevel test, so the LED also
        // follows on a button without a bevel.
        if (led && !led->State())
            led->SetState(true);
        face = m_colorFaceDown;
        topLeft = m_colorShadow;
        bottomRight = m_colorLight;
    } else if (led && led->State()) {
        led->SetState(false);
    }
    // A flat button shows its frame only while the pointer is over it or it is down.
    if (m_flat && !pressed && (!m_mouseInControl || !Enabled()))
        border = topLeft = bottomRight = face;
    // A bevel of 0 leaves out the border as well, whatever m_border says.
    if (m_bevelWidth == 0)
        return;

    const int w = Width();
    const int h = Height();
    canvas.Pen.Style = TPenStyle::psSolid;
    canvas.Pen.Width = 1;
    canvas.Brush.Style = TBrushStyle::bsClear;
    if (m_border) {
        canvas.Pen.Color = ControlColorToRGB(border);
        for (int k = 0; k < int(m_borderWidth); ++k)
            canvas.Rectangle(k, k, w - k, h - k);
    }
    // The bevel starts inside the border: with border 1 and bevel 2 its rings are 1 and 2, and
    // without a border 0 and 1.
    const int first = m_border ? int(m_borderWidth) : 0;
    for (int r = first; r < first + int(m_bevelWidth); ++r) {
        canvas.Pen.Color = ControlColorToRGB(topLeft);
        canvas.MoveTo(r, h - r - 1);
        canvas.LineTo(r, r);
        canvas.LineTo(w - r, r);
        canvas.Pen.Color = ControlColorToRGB(bottomRight);
        canvas.MoveTo(w - r - 1, r);
        canvas.LineTo(w - r - 1, h - r - 1);
        canvas.LineTo(r, h - r - 1);
    }
}
