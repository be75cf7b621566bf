/*
 * Keeps the players' records and moves a captured character between them. An AddPlayerEv creates a
 * record, which the manager owns while the event and the local or opponent pointer only refer to
 * it. A WonWubOnGameEv then credits the winner, provided the character's pod is still in the
 * world.
 */
#include "arena/world/PlayerManager.h"

#include "arena/game/VGGame.h"
#include "arena/world/SpaceManager.h"
#include "core/catalogue/Wub.h"
#include "core/events/GameEvents.h"
#include "core/settings/Log.h"

#include <algorithm>

PlayerManager::PlayerManager(EventTarget* parent) : EventTarget(parent, "PlayerManager") {
    traceLine("PlayerManager()");
    on<&PlayerManager::onAddPlayerEv>();
    on<&PlayerManager::wonWubOnGameEv>();
}

PlayerManager::~PlayerManager() {
    traceLine("~PlayerManager()");
}

void PlayerManager::onAddPlayerEv(AddPlayerEv& event) {
    auto player = std::make_unique<Player>(event.name, event.kind, event.wubs);
    // Later receivers of the same event find the record in it.
    event.player = player.get();
    if (event.kind == Player::local) {
        m_localPlayer = player.get();
    } else if (event.kind == Player::opponent) {
        m_opponent = player.get();
    }
    // The raw pointers above stay valid, since the move changes the unique_ptr and not the record.
    m_players.push_back(std::move(player));
}

void PlayerManager::wonWubOnGameEv(WonWubOnGameEv& event) {
    traceLine("PlayerManager::wonWubOnGameEv\n");
    if (event.wub == nullptr || event.player == nullptr) {
        return;
    }
    const std::string& podName = event.wub->gameEntityName();
    VGGame* game = VGGame::current();
    SpaceManager* world = game != nullptr ? game->world() : nullptr;
    if (world == nullptr || world->getEntityByName(podName) == nullptr) {
        logError("no ett return. id=" + podName);
        return;
    }
    event.player->won.push_back(event.wub);
    // The character leaves the brought list of whichever player holds it, the winner included, one
    // entry per player.
    for (const auto& player : m_players) {
        auto& brought = player->brought;
        if (const auto it = std::find(brought.begin(), brought.end(), event.wub); it != brought.end()) {
            brought.erase(it);
        }
    }
}
