#pragma once
// What the core needs of the running arena game, which lives in a later subsystem: its registry
// slots (read by event constructors) and its root target (for events handed over by workers).
// At most one game runs; each game that starts gets a new serial number, so an event posted for
// one game is never delivered to a later one.

#include "core/events/Event.h"
#include "core/events/Forward.h"
#include "core/events/Receiver.h"
#include "core/math/Vec3d.h"

#include <cstdint>
#include <optional>
#include <string>

class EventTarget;

// What an event needs of a weapon record to show the selected weapon.
struct WeaponDisplayInfo {
    std::string displayGraphic;
    std::string displayName;
    Vec3d offset;
};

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

    // The display part of the weapon manager's record of a weapon id (0 to 10), or nothing when
    // the game has no such record.
    virtual std::optional<WeaponDisplayInfo> weaponDisplay(int /*weaponId*/) const { return std::nullopt; }
    // Starts a particle effect at a position, following an entity or none; returns the slot
    // index, or -1 when no slot is free.
    virtual int spawnParticle(int /*effect*/, const Vec3d& /*at*/, Entity* /*follow*/) { return -1; }
    // Once per idle pass before the root's tick: brings the game's clock, entities and cockpit
    // up to the current time.
    virtual void fixFrameData() {}
};

// The running game, or nullptr. Set and cleared on the user-interface thread by the game itself.
GameRegistry* runningGame();
void setRunningGame(GameRegistry* game);
