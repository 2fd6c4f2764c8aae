#include "sprites/TKVSpriteForm.h"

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
