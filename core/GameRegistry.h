#pragma once
// What the core needs of the running arena game, which lives in a later subsystem: its registry
// slots (read by event constructors) and its root target (for events handed over by workers).
// At most one game runs; each game that starts gets a new serial number, so an event posted for
// one game is never delivered to a later one.

#include "core/EventCatalogue.h"

#include <cstdint>

class EventTarget;

class GameRegistry {
public:
    GameRegistry() = default;
    GameRegistry(const GameRegistry&) = delete;
    GameRegistry& operator=(const GameRegistry&) = delete;
    virtual ~GameRegistry() = default;

    // The manager in a game slot, or nullptr while that manager does not exist.
    virtual EventTarget* gameSlot(Receiver slot) const = 0;
    // The target that worker events for the game are delivered to.
    virtual EventTarget& gameRoot() = 0;
};

// The running game, or nullptr. Set and cleared on the user-interface thread by the game itself.
GameRegistry* runningGame();
void setRunningGame(GameRegistry* game);
// The serial of the running game (0 while none runs); safe to read from any thread.
std::uint64_t runningGameSerial();
