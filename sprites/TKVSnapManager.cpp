// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/TKVSnapManager.h"

#include "sprites/TKVBaseSpriteForm.h"
#include "sprites/TKVSprite.h"

#include <algorithm>

TKVSnapManager::TKVSnapManager(TComponent* owner)
    : TKVEventHandler(owner)
{
    if (!owner)
        return;
    // Points that already belong to a manager are passed over, so several managers under one owner
    // do not take points from each other.
    for (TComponent* component : owner->Components())
        if (auto* point = dynamic_cast<TKVSnapPoint*>(component); point && !point->Manager())
            point->SetManager(this);
}

TKVSnapManager::~TKVSnapManager()
{
    // Relies on SetManager(nullptr) taking the point out of m_points; the loop ends only when the
    // list is empty. Iterating over the list instead would break as it shrinks.
    while (!m_points.empty())
        m_points.back()->SetManager(nullptr);
}

void TKVSnapManager::AddPoint(TKVSnapPoint* point)
{
    // Null and already listed points are ignored, so each point is in the list once and
    // RemovePoint need erase only one entry.
    if (!point || std::find(m_points.begin(), m_points.end(), point) != m_points.end())
        return;
    m_points.push_back(point);
    point->m_manager = this;
}

void TKVSnapManager::RemovePoint(TKVSnapPoint* point)
{
    const auto it = std::find(m_points.begin(), m_points.end(), point);
    if (it == m_points.end())
        return;
    m_points.erase(it);
    // The point may meanwhile name another manager, and that link must survive its removal here.
    if (point->m_manager == this)
        point->m_manager = nullptr;
    // The drag pointers are dropped along with the point, so a later release cannot reach one that
    // has left the manager.
    if (m_fromPoint == point)
        m_fromPoint = nullptr;
    if (m_targetPoint == point)
        m_targetPoint = nullptr;
}

void TKVSnapManager::SetSnapAlignment(TKVSnapAlignment value)
{
    m_alignment = value == snapAlignManager ? snapAlignBottomRight : value;
    RepaintPoints();
}

void TKVSnapManager::SetSnapDetect(TKVSnapDetect value)
{
    m_detect = value == snapDetectManager ? snapDetectCentered : value;
    RepaintPoints();
}

void TKVSnapManager::SetSnapStyle(TKVSnapStyle value)
{
    m_style = value == snapStyleManager ? snapStyleRectangle : value;
    RepaintPoints();
}

void TKVSnapManager::SetSnapShow(TKVSnapShow value)
{
    m_show = value;
    RepaintPoints();
}

void TKVSnapManager::RepaintPoints()
{
    for (TKVSnapPoint* point : m_points)
        point->Invalidate();
}

TKVBaseSpriteForm* TKVSnapManager::Form() const { return dynamic_cast<TKVBaseSpriteForm*>(Owner()); }

// The point's own handler runs before the manager's, and either may be unset.
void TKVSnapManager::Fire(
    const TKVSnapPoint::TNotifyEvent& pointEvent, TKVSnapPoint* point, const TSnapEvent& managerEvent)
{
    if (pointEvent)
        pointEvent(point);
    if (managerEvent)
        managerEvent(this);
}

void TKVSnapManager::PickUpFromPoint(TKVSprite* sprite)
{
    if (!sprite)
        return;
    const auto it = std::find_if(m_points.begin(), m_points.end(),
        [sprite](const TKVSnapPoint* point) { return point->Enabled() && point->Sprite() == sprite; });
    if (it == m_points.end())
        return;
    TKVSnapPoint* point = *it;
    m_dragging = true;
    m_draggedSprite = sprite;
    sprite->BringToFront();
    // Fires while the point still holds the sprite, with Dragging and DraggedSprite already set
    // but FromPoint not yet updated for this drag.
    Fire(point->OnPickUp, point, OnPickUp);
    point->SetSprite(nullptr);
    m_fromPoint = point;
    // The offsets are minus half the sprite's size in whole pixels; a width of 75 gives -37.
    if (TKVBaseSpriteForm* form = Form())
        form->PickUp(sprite, -(sprite->Width() / 2), -(sprite->Height() / 2));
}

TKVSnapPoint* TKVSnapManager::FindTarget()
{
    // Cleared first, so a search that finds nothing leaves no target from an earlier one.
    m_targetPoint = nullptr;
    if (!m_draggedSprite)
        return nullptr;
    const TKVSprite* sprite = m_draggedSprite;
    for (TKVSnapPoint* point : m_points) {
        // The point the sprite was lifted from is empty during the drag, so it can be found here
        // like any other free point. List order decides when several would catch the sprite.
        if (!point->Enabled() || point->Sprite())
            continue;
        if (point->Catches(sprite->X(), sprite->Y(), sprite->Width(), sprite->Height())) {
            m_targetPoint = point;
            break;
        }
    }
    return m_targetPoint;
}

bool TKVSnapManager::HandleMessage(TMessage& message)
{
    TKVBaseSpriteForm* form = Form();
    if (!form)
        return false;
    const bool down = message.Msg == WM_LBUTTONDOWN || message.Msg == WM_RBUTTONDOWN;
    const bool up = message.Msg == WM_LBUTTONUP || message.Msg == WM_RBUTTONUP;
    if (!down && !up)
        return false;
    TKVSprite* hit = form->SpriteAt(QPoint(LParamX(message.LParam), LParamY(message.LParam)), true);

    // There are two ways to drag. A sprite without ChildDrag is lifted on the press and dropped on
    // the release; one with ChildDrag is lifted on a release and dropped on the next.
    if (down) {
        if (!hit || !hit->AutoMouse() || hit->ChildDrag())
            return false;
        PickUpFromPoint(hit);
        return true;
    }
    if (!m_dragging) {
        if (!hit || !hit->AutoMouse() || !hit->ChildDrag())
            return false;
        PickUpFromPoint(hit);
        return true;
    }
    // While dragging, any left or right release drops the sprite, whatever lies under the pointer.
    return DropDragged();
}

bool TKVSnapManager::DropDragged()
{
    TKVBaseSpriteForm* form = Form();
    if (!form || !m_dragging)
        return false;
    // Cleared before the handlers run, so they already see Dragging as false. FindTarget still
    // works because it depends on m_draggedSprite, which is kept.
    m_dragging = false;
    TKVSprite* sprite = m_draggedSprite;
    if (TKVSnapPoint* target = FindTarget()) {
        // The first event comes before the point takes the sprite, the second after both the point
        // and the form have settled it.
        Fire(target->OnDragTo, target, OnDragTo);
        target->SetSprite(sprite);
        form->Drop(sprite);
        Fire(target->OnDraggedTo, target, OnDraggedTo);
        m_fromPoint = nullptr;
        return true;
    }
    // Reached only when no point catches the sprite. The way back tests neither Enabled nor
    // Catches, so the old point takes it wherever it was released.
    if (TKVSnapPoint* from = m_fromPoint) {
        Fire(from->OnDragFrom, from, OnDragFrom);
        from->SetSprite(sprite);
        form->Drop(sprite);
        Fire(from->OnDraggedFrom, from, OnDraggedFrom);
        return true;
    }
    return false;
}
