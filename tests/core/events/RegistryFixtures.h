#pragma once
// The registries that event constructors read, for the event class tests: a running game and a
// root controller whose every slot holds a target named like the slot, and the receivers an event
// was given, by name.

#include "core/runtime/GameRegistry.h"
#include "core/runtime/GlobalControl.h"
#include "core/runtime/StandInTarget.h"

#include "support/ScopedProfileFolder.h"
#include "support/TempDir.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eventtests {

// The receivers that are slots of the root controller; every other one belongs to the game.
bool isRootSlotName(const std::string& name);
const char* slotName(Receiver r);
// The names of the event's targets, "<empty>" for an empty slot.
std::vector<std::string> targetNames(const Event& event);

// A running game whose every slot holds a target named like the slot.
class FakeGame : public GameRegistry {
public:
    FakeGame();
    EventTarget* gameSlot(Receiver slot) const override { return m_slots.at(slot).get(); }
    EventTarget& gameRoot() override { return m_root; }

    std::optional<WeaponDisplayInfo> weaponDisplay(int weaponId) const override;
    int spawnParticle(int effect, const Vec3d& at, Entity* follow) override;

    struct Spawn {
        int effect;
        Vec3d at;
        Entity* follow;
    };
    std::map<int, WeaponDisplayInfo> weapons;
    mutable std::vector<int> lookedUp;
    std::vector<Spawn> spawned;

private:
    StandInTarget m_root;
    std::map<Receiver, std::unique_ptr<StandInTarget>> m_slots;
};

class RunningGame {
public:
    RunningGame() { setRunningGame(&game); }
    ~RunningGame() { setRunningGame(nullptr); }
    FakeGame game;
};

using testsupport::ScopedProfileFolder;

// The root controller with every root slot filled by a target named like the slot.
class FilledRoot {
public:
    FilledRoot();
    ScopedProfileFolder profile;
    GlobalControl root {nullptr};
    StandInTarget client {nullptr, "MultiplayerClient"};
    StandInTarget module {nullptr, "CurrentModule"};
};

} // namespace eventtests
