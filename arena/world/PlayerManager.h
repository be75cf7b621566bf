#pragma once
// The players of a running game: a record for every AddPlayerEv, the local player and the
// opponent, and the move of a captured character to its winner.

#include "arena/world/Player.h"
#include "core/events/EventTarget.h"

#include <memory>
#include <vector>

class AddPlayerEv;
class WonWubOnGameEv;

class PlayerManager : public EventTarget {
public:
    explicit PlayerManager(EventTarget* parent);
    ~PlayerManager() override;

    // The last record of kind 1 and of kind 2, or nullptr.
    Player* localPlayer() const { return m_localPlayer; }
    Player* opponent() const { return m_opponent; }
    const std::vector<std::unique_ptr<Player>>& players() const { return m_players; }

    void onAddPlayerEv(AddPlayerEv& event);
    void wonWubOnGameEv(WonWubOnGameEv& event);

private:
    Player* m_localPlayer {nullptr};
    Player* m_opponent {nullptr};
    std::vector<std::unique_ptr<Player>> m_players;
};
