// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/TKVSpriteCreator.h"

#include "platform/TForm.h"
#include "sprites/TKVBaseSpriteForm.h"
#include "sprites/TKVSpriteControl.h"
#include "sprites/TKVSpriteSurface.h"

// Binds a placed control to one sprite: the constructor finds or creates the form's sprite
// control, makes sure surface 1 exists and puts a new sprite there. Later calls forward to that
// sprite, and changes of name, helper or transparency go through Reload to fetch the picture
// again. With an owner that is not a form, m_sprite stays null and the setters leave sprites
// alone.
TKVSpriteCreator::TKVSpriteCreator(TComponent* owner)
    : TGraphicControl(owner)
{
    auto* form = dynamic_cast<TForm*>(owner);
    if (!form)
        return;
    if (auto* spriteForm = dynamic_cast<TKVBaseSpriteForm*>(form)) {
        m_spriteControl = spriteForm->SpriteControl();
    } else {
        // An existing sprite control is reused, so several creators on one form share its
        // surfaces.
        m_spriteControl = form->FindControlOfType<TKVSpriteControl>();
        if (!m_spriteControl) {
            m_spriteControl = new TKVSpriteControl(form);
            m_spriteControl->SetName(QStringLiteral("TheSpriteControl"));
        }
    }
    // Surface(1) is a checked access that throws when the index does not exist.
    m_spriteControl->EnsureSurfaces(2);
    // The sprite belongs to the surface: it stays when the creator goes.
    m_sprite = new TKVSprite(m_spriteControl->Surface(1));
    // At run time the creator covers no area; only its sprite is seen.
    TGraphicControl::SetBounds(Left(), Top(), 0, 0);
}

void TKVSpriteCreator::SetBounds(int left, int top, int, int)
{
    TGraphicControl::SetBounds(left, top, 0, 0);
    if (m_sprite)
        m_sprite->MoveTo(left, top);
}

void TKVSpriteCreator::SetResourceName(const QString& name)
{
    QString fileName = name;
    // Both separators count and the later one wins; -1 means none. "C:\art/ace.png" has them at 2
    // and 6, leaving "ace.png".
    const qsizetype slash = std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    if (slash >= 0)
        fileName = fileName.mid(slash + 1);
    // Catches a drive prefix without a separator: "C:ace.png" becomes "ace.png".
    const qsizetype colon = fileName.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0)
        fileName = fileName.mid(colon + 1);
    m_resourceName = fileName;
    Reload();
}

TKVResourceHelper* TKVSpriteCreator::ResourceHelper() const
{
    if (m_resourceHelper)
        return m_resourceHelper;
    return m_spriteControl ? m_spriteControl->ResourceHelper() : nullptr;
}

void TKVSpriteCreator::SetResourceHelper(TKVResourceHelper* helper)
{
    m_resourceHelper = helper;
    Reload();
}

void TKVSpriteCreator::Reload()
{
    // An empty name keeps the picture already loaded.
    if (!m_sprite || m_resourceName.isEmpty())
        return;
    if (TKVResourceHelper* helper = ResourceHelper())
        m_sprite->LoadFromResource(helper, m_resourceName, true);
}

void TKVSpriteCreator::SetSpriteVisible(bool value)
{
    if (m_sprite)
        m_sprite->SetVisible(value);
}

void TKVSpriteCreator::SetLevel(int value)
{
    if (m_sprite)
        m_sprite->SetLevel(value);
}

void TKVSpriteCreator::SetOpacity(uint8_t value)
{
    if (m_sprite)
        m_sprite->SetOpacity(value);
}

void TKVSpriteCreator::SetBackground(bool value)
{
    if (m_sprite)
        m_sprite->SetBackground(value);
}

void TKVSpriteCreator::SetSpriteEnabled(bool value)
{
    if (m_sprite)
        m_sprite->SetEnabled(value);
}

void TKVSpriteCreator::SetAutoTransparent(bool value)
{
    // An equal value returns early, which spares a needless reload.
    if (!m_sprite || value == m_sprite->AutoTransparent())
        return;
    m_sprite->SetAutoTransparent(value);
    Reload();
}
