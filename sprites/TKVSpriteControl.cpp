// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/TKVSpriteControl.h"

#include "data/TKVResourceHelper.h"
#include "platform/TForm.h"
#include "platform/TMouse.h"
#include "sprites/TKVBaseSpriteForm.h"
#include "sprites/TKVSpriteSurface.h"

#include <algorithm>

namespace {

// Ties sprite surfaces to one form: the constructor finds the form, creates the composition bitmap
// at the client size and then the first surfaces. Each surface registers itself in m_surfaces
// while it is constructed and takes itself off when destroyed. Origin and size changes are passed
// on from here to every registered surface, while requests about pointer, composition and sprites
// going away are forwarded to the form or its callback.
TForm* FindForm(TComponent* owner)
{
    while (owner) {
        if (auto* form = dynamic_cast<TForm*>(owner))
            return form;
        if (auto* control = dynamic_cast<TGraphicControl*>(owner); control && control->Parent())
            return control->Parent();
        owner = owner->Owner();
    }
    return nullptr;
}

}

TKVSpriteControl::TKVSpriteControl(TComponent* owner)
    : TGraphicControl(owner)
    , m_form(FindForm(owner))
{
    SetBounds(Left(), Top(), 16, 16);
    m_background = std::make_unique<TKVSpriteBackground>(this);
    m_originX = Left();
    m_originY = Top();
    if (m_form)
        m_background->SetSize(m_form->ClientWidth(), m_form->ClientHeight());
    m_background->SetCompositionEnabled(true);
    // Must follow the creation of m_background: a registering surface calls UpdateSize, which does
    // nothing without it.
    EnsureSurfaces(2);
    Hide();
}

TKVSpriteControl::~TKVSpriteControl()
{
    // Set first, so that surfaces flushing during their own destruction return before they reach
    // for the background released next.
    m_destroying = true;
    m_background.reset();
    // Deleting a surface unregisters it, which shortens the list and ends the loop.
    while (!m_surfaces.empty())
        delete m_surfaces.back();
}

void TKVSpriteControl::EnsureSurfaces(int count)
{
    while (SurfaceCount() < count)
        new TKVSpriteSurface(this);
}

void TKVSpriteControl::RegisterSurface(TKVSpriteSurface* surface) { m_surfaces.push_back(surface); }

void TKVSpriteControl::UnregisterSurface(TKVSpriteSurface* surface)
{
    m_surfaces.erase(std::remove(m_surfaces.begin(), m_surfaces.end(), surface), m_surfaces.end());
}

void TKVSpriteControl::SetOrigin(int32_t x, int32_t y)
{
    m_originX = x;
    m_originY = y;
    for (TKVSpriteSurface* surface : m_surfaces) {
        TKVRect bounds = surface->BoundsRect();
        // Surfaces start at the negated origin, so adding the origin gives form client space. With
        // origin (10, 20) a surface starts at (-10, -20), which maps to (0, 0).
        bounds.MoveTo(-x, -y);
        surface->SetBoundsRect(bounds);
    }
}

void TKVSpriteControl::SetSize(int width, int height)
{
    if (!m_background)
        return;
    if (width != m_background->Width() || height != m_background->Height())
        m_background->SetSize(width, height);
    // Runs even when the size is unchanged, because a newly registered surface still needs its
    // bounds.
    for (TKVSpriteSurface* surface : m_surfaces) {
        TKVRect bounds = surface->BoundsRect();
        bounds.SetWidth(m_background->Width());
        bounds.SetHeight(m_background->Height());
        surface->SetBoundsRect(bounds);
    }
}

void TKVSpriteControl::UpdateSize()
{
    if (m_background)
        SetSize(m_background->Width(), m_background->Height());
}

TKVResourceHelper* TKVSpriteControl::ResourceHelper()
{
    if (m_resourceHelper || !m_form)
        return m_resourceHelper;
    m_resourceHelper = m_form->FindComponentOfType<TKVResourceHelper>();
    if (!m_resourceHelper) {
        m_resourceHelper = new TKVResourceHelper(m_form);
        m_resourceHelper->SetName(QStringLiteral("TheResourceHelper"));
    }
    return m_resourceHelper;
}

void TKVSpriteControl::CompositionWaiting()
{
    if (OnCompositionWaiting)
        OnCompositionWaiting();
}

void TKVSpriteControl::PointerStateChanged()
{
    if (!m_form || !m_form->Visible())
        return;
    // Sends the cursor message by hand, as the pointer itself has not moved.
    if (m_form->ClientRect().contains(TMouse::GetCursorPos(*m_form)))
        m_form->Perform(WM_SETCURSOR, 0, HTCLIENT);
}

void TKVSpriteControl::SpriteDestroyed(TKVSprite* sprite)
{
    if (auto* form = dynamic_cast<TKVBaseSpriteForm*>(m_form))
        form->SpriteDestroyed(sprite);
}

void TKVSpriteControl::Paint(TCanvas&)
{
    // Invisible at run time: the sprites it holds are composed by the form.
}
