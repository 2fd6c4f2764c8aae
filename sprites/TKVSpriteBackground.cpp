#include "sprites/TKVSpriteBackground.h"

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
    if (!Empty())
        Image().fill(TransparentPixel);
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
    if (area.IsValid() && area.Intersect(m_rect)) {
        Compose(area);
        m_dirty.Clear();
    }
    m_pending = false;
}

void TKVSpriteBackground::Compose(const TKVRect& area)
{
    m_work.SetSize(area.Width(), area.Height(), m_control->Color());
    TKVRect controlArea = area;
    controlArea.Offset(-m_control->OriginX(), -m_control->OriginY());
    const auto renderSurface = [&](TKVSpriteSurface* surface) {
        surface->ClearInvalidRect();
        surface->InvalidateClipped(controlArea);
        surface->Render(m_work, area.Left, area.Top);
    };

    // Bottom to top: the control's colour, the background layer, the form's
    // own painting (its unpainted pixels let the layer below show), and the
    // normal layers.
    if (m_control->SurfaceCount() > 0)
        renderSurface(m_control->Surface(0));
    m_work.CopyFromBitmap(*this, area.Left, area.Top, true);
    for (int i = 1; i < m_control->SurfaceCount(); ++i)
        renderSurface(m_control->Surface(i));

    if (m_opacity == 255) {
        m_control->Present(m_work, area.Left, area.Top);
        return;
    }
    m_blend.SetSize(area.Width(), area.Height(), clSilver);
    m_work.DrawTo(m_blend, 0, 0, m_opacity);
    m_control->Present(m_blend, area.Left, area.Top);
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
