// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Places a sprite on a form the way a control is placed: it creates one
// sprite on surface 1 of the form's sprite control, loads its bitmap by
// resource name, and passes its settings and events on to that sprite. At
// run time the creator itself covers no area; the sprite outlives it.

#include "platform/TGraphicControl.h"
#include "sprites/TKVSprite.h"

#include <QString>

class TKVResourceHelper;
class TKVSpriteControl;

class TKVSpriteCreator : public TGraphicControl {
public:
    // The owner must be a form; with any other owner nothing is set up.
    explicit TKVSpriteCreator(TComponent* owner);

    TKVSprite* Sprite() const { return m_sprite; }
    TKVSpriteControl* SpriteControl() const { return m_spriteControl; }

    // Moving the creator moves its sprite to the same place.
    void SetBounds(int left, int top, int width, int height) override;

    const QString& ResourceName() const { return m_resourceName; }
    // Keeps only the file name part of Name and reloads.
    void SetResourceName(const QString& name);
    // The assigned helper, else the sprite control's.
    TKVResourceHelper* ResourceHelper() const;
    void SetResourceHelper(TKVResourceHelper* helper);
    // Loads the named bitmap into the sprite when a name and a helper are known.
    void Reload();

    bool SpriteVisible() const { return m_sprite && m_sprite->Visible(); }
    void SetSpriteVisible(bool value);
    int Level() const { return m_sprite ? m_sprite->Level() : -1; }
    void SetLevel(int value);
    uint8_t Opacity() const { return m_sprite ? m_sprite->Opacity() : 255; }
    void SetOpacity(uint8_t value);
    bool Background() const { return m_sprite && m_sprite->Background(); }
    void SetBackground(bool value);
    bool SpriteEnabled() const { return m_sprite && m_sprite->Enabled(); }
    void SetSpriteEnabled(bool value);
    bool AutoTransparent() const { return !m_sprite || m_sprite->AutoTransparent(); }
    // Changing it reloads, since the colour key applies while loading.
    void SetAutoTransparent(bool value);
    bool Border() const { return m_border; }
    void SetBorder(bool value) { m_border = value; }

private:
    TKVSpriteControl* m_spriteControl = nullptr;
    TKVSprite* m_sprite = nullptr;
    TKVResourceHelper* m_resourceHelper = nullptr;
    QString m_resourceName;
    bool m_border = false;
};
