// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/TKVSpriteForm.h"

#include "platform/TMouse.h"
#include "sprites/TKVEventManager.h"

TKVSpriteForm::TKVSpriteForm(TComponent* owner)
    : TKVBaseSpriteForm(owner)
{
}

TKVEventManager* TKVSpriteForm::EventManager()
{
    // Every pointer and key message asks for the manager, so the one found
    // last is kept; its life token and owner are checked, so a manager that
    // the form's code freed or handed away is never used.
    if (!m_eventManagerLife.expired() && m_eventManager->Owner() == this)
        return m_eventManager;
    TKVEventManager* manager = FindComponentOfType<TKVEventManager>();
    if (!manager) {
        manager = new TKVEventManager(this);
        manager->SetName(QStringLiteral("TheEventManager"));
    }
    m_eventManager = manager;
    m_eventManagerLife = manager->LifeToken();
    return manager;
}

void TKVSpriteForm::WndProc(TMessage& message)
{
    if (EventManager()->OfferMessage(message))
        return;
    TKVBaseSpriteForm::WndProc(message);
}

void TKVSpriteForm::ClipTheCursor(int left, int top, int bottom, int right)
{
    const QRect client = ClientRect();
    const QPoint topLeft(client.left() + left, client.top() + top);
    const QPoint bottomRight(
        client.left() + client.width() - right + left, client.top() + client.height() - bottom + top);
    if (bottomRight.x() <= topLeft.x() || bottomRight.y() <= topLeft.y()) {
        TMouse::ClipCursor(std::nullopt);
        return;
    }
    const QPoint screenTopLeft = ClientToScreen(topLeft);
    const QPoint screenBottomRight = ClientToScreen(bottomRight);
    TMouse::ClipCursor(QRect(screenTopLeft, screenBottomRight - QPoint(1, 1)));
}
