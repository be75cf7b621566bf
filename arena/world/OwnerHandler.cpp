/*
 * Records an entity's ownership from OwnerSetEv. A null pointer in the event keeps the earlier
 * link, while the owner kind is overwritten each time.
 */
#include "arena/world/OwnerHandler.h"

#include "core/events/GameEvents.h"

OwnerHandler::OwnerHandler(EventTarget* parent) : EventTarget(parent, "OwnerHandler") {
    on<&OwnerHandler::onOwnerSetEv>();
}

void OwnerHandler::onOwnerSetEv(OwnerSetEv& event) {
    if (event.wub != nullptr) {
        m_wub = event.wub;
    }
    if (event.player != nullptr) {
        m_player = event.player;
    }
    if (event.owner != nullptr) {
        m_owner = event.owner;
    }
    m_ownerKind = event.ownerKind;
}
