#include "core/events/RegistryFixtures.h"

#include <cstdlib>
#include <set>

namespace eventtests {

// These strings must match what slotName returns for the same receivers; a name missing here
// counts as a game slot.
bool isRootSlotName(const std::string& name) {
    static const std::set<std::string> root = {"Wubker",          "LocalDb",           "GUIEventTarget",
                                               "C3RIdazuHandler", "MultiplayerClient", "CurrentModule",
                                               "Tutorial"};
    return root.count(name) != 0;
}

const char* slotName(Receiver r) {
    switch (r) {
    case Receiver::Wubker:
        return "Wubker";
    case Receiver::LocalDb:
        return "LocalDb";
    case Receiver::GUIEventTarget:
        return "GUIEventTarget";
    case Receiver::C3RIdazuHandler:
        return "C3RIdazuHandler";
    case Receiver::MultiplayerClient:
        return "MultiplayerClient";
    case Receiver::CurrentModule:
        return "CurrentModule";
    case Receiver::Tutorial:
        return "Tutorial";
    case Receiver::SpaceManager:
        return "SpaceManager";
    case Receiver::CollisionManager:
        return "CollisionManager";
    case Receiver::PlayerManager:
        return "PlayerManager";
    case Receiver::CockpitViewer:
        return "CockpitViewer";
    case Receiver::InputManager:
        return "InputManager";
    case Receiver::SoundManager:
        return "SoundManager";
    case Receiver::GameCommManager:
        return "GameCommManager";
    case Receiver::WeaponManager:
        return "WeaponManager";
    case Receiver::WLCamera:
        return "WLCamera";
    case Receiver::TutorialGameTree:
        return "TutorialGameTree";
    }
    return "?";
}

std::vector<std::string> targetNames(const Event& event) {
    std::vector<std::string> names;
    for (const EventTarget* t : event.targets()) {
        // An empty slot keeps its place, so the result has one name per target, in target order.
        names.push_back(t != nullptr ? t->name() : "<empty>");
    }
    return names;
}

FakeGame::FakeGame() : m_root(nullptr, "GameRoot") {
    // Needs the game's receivers to be contiguous in the enum. A receiver outside this range gets
    // no entry, and gameSlot then throws std::out_of_range from at().
    for (int r = static_cast<int>(Receiver::SpaceManager); r <= static_cast<int>(Receiver::TutorialGameTree);
         ++r) {
        const auto slot = static_cast<Receiver>(r);
        m_slots[slot] = std::make_unique<StandInTarget>(&m_root, slotName(slot));
    }
}

std::optional<WeaponDisplayInfo> FakeGame::weaponDisplay(int weaponId) const {
    // Logged before the lookup, so an id that weapons does not hold is recorded too.
    lookedUp.push_back(weaponId);
    return weapons.count(weaponId) ? std::optional(weapons.at(weaponId)) : std::nullopt;
}

int FakeGame::spawnParticle(int effect, const Vec3d& at, Entity* follow) {
    spawned.push_back({effect, at, follow});
    return 0;
}

FilledRoot::FilledRoot() {
    root.setMultiplayerClient(&client);
    root.setActiveModule(&module);
    // Ownership of this target is handed over, while client and module above remain members of the
    // fixture.
    root.setTutorial(std::make_unique<StandInTarget>(&root, "Tutorial"));
}

} // namespace eventtests
