// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Drag and drop between snap points: an event handler that sees the form's
// mouse buttons before the sprite routing, lifts a sprite from the snap point
// that holds it, and at release settles it on the first free point that
// catches it or returns it to where it came from, reporting each step.

#include "sprites/TKVEventHandler.h"
#include "sprites/TKVSnapPoint.h"

#include <functional>
#include <vector>

class TKVBaseSpriteForm;
class TKVSprite;

class TKVSnapManager : public TKVEventHandler {
public:
    using TSnapEvent = std::function<void(TKVSnapManager* sender)>;

    // Takes in the owner's snap points that have no manager yet.
    explicit TKVSnapManager(TComponent* owner = nullptr);
    ~TKVSnapManager() override;

    void AddPoint(TKVSnapPoint* point);
    void RemovePoint(TKVSnapPoint* point);
    const std::vector<TKVSnapPoint*>& Points() const { return m_points; }

    // The manager value cannot be the manager's own setting: it stores a
    // fixed value instead (bottom right, centred detection, rectangle style).
    TKVSnapAlignment SnapAlignment() const { return m_alignment; }
    void SetSnapAlignment(TKVSnapAlignment value);
    TKVSnapDetect SnapDetect() const { return m_detect; }
    void SetSnapDetect(TKVSnapDetect value);
    TKVSnapStyle SnapStyle() const { return m_style; }
    void SetSnapStyle(TKVSnapStyle value);
    TKVSnapShow SnapShow() const { return m_show; }
    void SetSnapShow(TKVSnapShow value);

    bool Dragging() const { return m_dragging; }
    TKVSprite* DraggedSprite() const { return m_draggedSprite; }
    TKVSnapPoint* FromPoint() const { return m_fromPoint; }
    TKVSnapPoint* TargetPoint() const { return m_targetPoint; }

    // Lifts the sprite from the first enabled point holding it; nothing
    // happens when no point holds it.
    void PickUpFromPoint(TKVSprite* sprite);
    // The first enabled free point that catches the dragged sprite.
    TKVSnapPoint* FindTarget();
    // Settles the dragged sprite where it lies, as a release does: on the
    // first free point that catches it, or back on the point it came from.
    // False when nothing is dragged.
    bool DropDragged();

    bool HandleMessage(TMessage& message) override;

    TSnapEvent OnPickUp;
    TSnapEvent OnDragTo;
    TSnapEvent OnDraggedTo;
    TSnapEvent OnDragFrom;
    TSnapEvent OnDraggedFrom;

private:
    TKVBaseSpriteForm* Form() const;
    void RepaintPoints();
    void Fire(const TKVSnapPoint::TNotifyEvent& pointEvent, TKVSnapPoint* point, const TSnapEvent& managerEvent);

    std::vector<TKVSnapPoint*> m_points;
    TKVSnapAlignment m_alignment = snapAlignCentered;
    TKVSnapDetect m_detect = snapDetectCentered;
    TKVSnapStyle m_style = snapStyleEllipse;
    TKVSnapShow m_show = snapShowDesign;
    bool m_dragging = false;
    TKVSprite* m_draggedSprite = nullptr;
    TKVSnapPoint* m_fromPoint = nullptr;
    TKVSnapPoint* m_targetPoint = nullptr;
};
