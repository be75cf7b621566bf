#pragma once
// Registry slots that event constructors address. The first group belongs to the root
// controller, the second to the running game.

#include <cstdint>

enum class Receiver : std::uint8_t {
    Wubker,
    LocalDb,
    GUIEventTarget,
    C3RIdazuHandler,
    MultiplayerClient,
    CurrentModule,
    Tutorial,
    SpaceManager,
    CollisionManager,
    PlayerManager,
    CockpitViewer,
    InputManager,
    SoundManager,
    GameCommManager,
    WeaponManager,
    WLCamera,
    TutorialGameTree,
};

constexpr bool isGameSlot(Receiver r) {
    return r >= Receiver::SpaceManager;
}
