// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The form class of every window that shows sprites. It composes its paint
// requests through its sprite control, routes mouse messages to the enabled
// sprites under the pointer (with pick-up and drop), keeps the hover sprite
// and its cursor, and defers its show event to the first complete paint.

#include "platform/TForm.h"

#include <QPoint>
#include <functional>
#include <memory>
#include <optional>

class TKVRect;
class TKVSprite;
class TKVSpriteControl;
struct TKVLogicalPalette;

class TKVBaseSpriteForm : public TForm {
public:
    explicit TKVBaseSpriteForm(TComponent* owner = nullptr);
    ~TKVBaseSpriteForm() override;

    // Found among the form's controls or made on first use, with at least
    // two surfaces.
    TKVSpriteControl* SpriteControl();

    // The topmost sprite at a point in form client space; surface 0 is never
    // hit.
    TKVSprite* SpriteAt(QPoint point, bool enabledOnly);
    void PickUp(TKVSprite* sprite, int offsetX, int offsetY);
    void Drop(TKVSprite* sprite);

    TKVSprite* PressedSprite() const { return m_pressedSprite; }
    TKVSprite* DraggedSprite() const { return m_draggedSprite; }
    TKVSprite* HoverSprite() const { return m_hoverSprite; }
    int DragOffsetX() const { return m_dragOffsetX; }
    int DragOffsetY() const { return m_dragOffsetY; }
    bool MouseActive() const { return m_mouseActive; }
    // Whether the pointer that moves now is a finger on a touch screen: the
    // last mouse message came from one. A finger does not hover, so what a
    // mouse shows on its way over a sprite waits for a tap.
    bool PointerIsTouch() const { return m_pointerIsTouch; }
    bool ShowPending() const { return m_showPending; }

    // The form's palette. True-colour displays need none, so it is only kept.
    const std::shared_ptr<const TKVLogicalPalette>& Palette() const { return m_palette; }
    void SetPalette(std::shared_ptr<const TKVLogicalPalette> palette);

    // A press on a click-to-lift sprite that moves farther than this (in
    // form client pixels) before its release lifts the sprite at once, so
    // the release drops it: such sprites take a drag as well as two clicks.
    static constexpr int DragThreshold = 4;

    void WndProc(TMessage& message) override;

    // A sprite that is going away must not stay pressed, dragged or hovered.
    void SpriteDestroyed(TKVSprite* sprite);

    // Called with every area of composed sprites put on the window, in form
    // client space.
    std::function<void(const TKVRect& area)> OnPresented;

protected:
    void PaintHandler(const QRect& dirty) override;
    void DoShow() override;
    void DoHide() override;

private:
    // Composes the sprite control's waiting changes into the surface and
    // shows them.
    void PresentComposition();
    bool RouteMouse(TMessage& message);
    bool MovedPastDragThreshold(QPoint point, intptr_t keys) const;
    // Lifts the pressed sprite as its release at the press point would, so
    // the snap manager and the sprite see the click that lifts it.
    void LiftPressedSprite(intptr_t keys);
    bool HandleSetCursor();
    // Finds the sprite under the point, sends the move-out and move-in
    // events and shows its cursor; true when a sprite cursor was set.
    bool UpdateHover(QPoint point);
    void AbandonPointerState();
    // The pointer left the form: no sprite is under it any more.
    void PointerLeft();

    TKVSpriteControl* m_spriteControl = nullptr;
    TKVSprite* m_pressedSprite = nullptr;
    TKVSprite* m_draggedSprite = nullptr;
    TKVSprite* m_hoverSprite = nullptr;
    int m_dragOffsetX = 0;
    int m_dragOffsetY = 0;
    bool m_mouseActive = false;
    bool m_showPending = true;
    bool m_pointerIsTouch = false;
    std::optional<QPoint> m_lastPointer;
    // Where the press on the pressed click-to-lift sprite was, and the
    // release message of its button.
    std::optional<QPoint> m_pressPoint;
    uint32_t m_pressRelease = 0;
    std::shared_ptr<const TKVLogicalPalette> m_palette;
};
