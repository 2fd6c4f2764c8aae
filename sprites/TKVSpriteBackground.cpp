// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/TKVSpriteBackground.h"

#include "sprites/TKVComposeTarget.h"
#include "sprites/TKVPixelSpans.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteSurface.h"

#include <exception>

TKVSpriteBackground::TKVSpriteBackground(TKVSpriteControl* control)
    : m_control(control)
{
}

void TKVSpriteBackground::SetSize(int width, int height)
{
    TBitmap::SetSize(width, height);
    // Written word by word: QImage::fill would make the pixels of a 32-bit
    // RGB image opaque, turning the unpainted layer black.
    for (int row = 0; row < Height(); ++row)
        KVPixelSpans::Fill(ScanLine(row), size_t(Width()), TransparentPixel);
    m_rect = TKVRect(0, 0, Width(), Height());
}

void TKVSpriteBackground::EndUpdate()
{
    if (m_updateLock < 1)
        return;
    if (--m_updateLock == 0 && m_pending)
        Changed();
}

void TKVSpriteBackground::Changed()
{
    if (!m_compositionEnabled || !m_control)
        return;
    m_rect = TKVRect(0, 0, Width(), Height());
    if (m_updateLock > 0) {
        m_pending = true;
        return;
    }
    TKVRect area = m_dirty;
    if (area.IsValid() && area.Intersect(m_rect))
        m_control->CompositionWaiting();
    m_pending = false;
}

TKVRect TKVSpriteBackground::Compose(QImage& surface)
{
    // Straight onto the form's surface, made opaque as it is written: no
    // bitmap in between to fill and copy. A surface resized since the last
    // paint shows only what it still has.
    TKVRect shownArea = m_dirty;
    if (!shownArea.IsValid() || !shownArea.Intersect(m_rect))
        return {};
    if (surface.depth() != 32 || !shownArea.Intersect(TKVRect::FromQRect(surface.rect()))) {
        m_dirty.Clear();
        return {};
    }
    const ptrdiff_t stride = surface.bytesPerLine() / ptrdiff_t(sizeof(uint32_t));
    uint32_t* bits = reinterpret_cast<uint32_t*>(surface.bits()) + shownArea.Top * stride + shownArea.Left;
    TKVComposeTarget shown(bits, stride, shownArea.Width(), shownArea.Height(), 0xFF000000u);
    if (m_opacity == 255) {
        shown.SetBackground(TKVSpriteBitmap::ColorToPixel(m_control->Color()));
        ComposeInto(shown, shownArea);
    } else {
        // A blended composition needs the finished picture before it is
        // mixed over silver.
        m_work.SetSize(shownArea.Width(), shownArea.Height(), m_control->Color());
        TKVComposeTarget work(m_work);
        ComposeInto(work, shownArea);
        shown.SetBackground(TKVSpriteBitmap::ColorToPixel(clSilver));
        shown.DrawBitmap(m_work, 0, 0, m_opacity);
        shown.Finish();
    }
    // Kept until now, so that an area whose composition failed is composed
    // again the next time.
    m_dirty.Clear();
    return shownArea;
}

void TKVSpriteBackground::ComposeInto(TKVComposeTarget& target, const TKVRect& area)
{
    TKVRect controlArea = area;
    controlArea.Offset(-m_control->OriginX(), -m_control->OriginY());
    const auto renderSurface = [&](TKVSpriteSurface* surface) {
        surface->ClearInvalidRect();
        surface->InvalidateClipped(controlArea);
        surface->Render(target, area.Left, area.Top);
    };

    // Bottom to top: the control's colour, the background layer, the form's
    // own painting (its unpainted pixels let the layer below show), and the
    // normal layers.
    if (m_control->SurfaceCount() > 0)
        renderSurface(m_control->Surface(0));
    target.DrawFromBitmap(*this, area.Left, area.Top, &m_paintedRows);
    for (int i = 1; i < m_control->SurfaceCount(); ++i)
        renderSurface(m_control->Surface(i));
    target.Finish();
}

TKVBackgroundUpdate::TKVBackgroundUpdate(TKVSpriteBackground* background)
    : m_background(background)
    , m_exceptions(std::uncaught_exceptions())
{
    m_background->BeginUpdate();
}

TKVBackgroundUpdate::~TKVBackgroundUpdate() noexcept(false)
{
    if (std::uncaught_exceptions() == m_exceptions) {
        m_background->EndUpdate();
        return;
    }
    try {
        m_background->EndUpdate();
    } catch (...) {
    }
}
