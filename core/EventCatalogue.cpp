/*
 * Gives an event its catalogue defaults: the hop budget, then its receivers in order. Without a
 * root a null target is added; without a running game, game slots are skipped.
 */
#include "core/EventCatalogue.h"

#include "core/GameRegistry.h"
#include "core/GlobalControl.h"

void applyCatalogueDefaults(Event& event, const EventInfo& info) {
    event.setHopBudget(info.hopBudget);
    const GlobalControl* root = GlobalControl::current();
    GameRegistry* game = runningGame();
    for (const Receiver slot : info.defaultReceivers()) {
        if (isGameSlot(slot)) {
            if (game != nullptr) {
                event.addTarget(game->gameSlot(slot));
            }
        } else {
            event.addTarget(root != nullptr ? root->slot(slot) : nullptr);
        }
    }
}
