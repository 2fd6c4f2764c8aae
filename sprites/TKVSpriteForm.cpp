#include "sprites/TKVSpriteForm.h"

#include "platform/TMouse.h"
#include "sprites/TKVEventManager.h"

TKVSpriteForm::TKVSpriteForm(TComponent* owner)
    : TKVBaseSpriteForm(owner)
{
}

TKVEventManager* TKVSpriteForm::EventManager()
{
    // Looked up each time, so a manager freed by the form's code is never used.
    TKVEventManager* manager = FindComponentOfType<TKVEventManager>();
    if (!manager) {
        manager = new TKVEventManager(this);
        manager->SetName(QStringLiteral("TheEventManager"));
    }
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
