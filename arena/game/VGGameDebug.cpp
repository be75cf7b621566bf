// The debug script of the game settings file: timed events on a fixed clock step, and the
// capture of every opponent character one after the other.

#include "arena/game/GameSurface.h"
#include "arena/game/VGGame.h"
#include "arena/parts/EntityMotion.h"
#include "arena/world/Entity.h"
#include "arena/world/OwnerHandler.h"
#include "arena/world/Player.h"
#include "arena/world/PlayerManager.h"
#include "arena/world/SpaceManager.h"
#include "core/events/GameEvents.h"
#include "core/events/MechanicsEvents.h"
#include "core/runtime/Clock.h"
#include "core/settings/IniFile.h"

namespace {

// Reads numbered debug sections from the settings and turns them into timers, then posts two key
// presses to the window. OnStartGameRunEv calls runDebugEvents before it starts the clock. A
// scripted MNavigatorSMEv later reaches onMNavigatorSMEv, which walks the world's entities and
// queues one capture per opponent pod on the root's timers.
constexpr int keyF9 = 0x78;
constexpr int keyF4 = 0x73;
constexpr double captureSpacing = 0.6;

} // namespace

void VGGame::runDebugEvents() {
    if (!m_debug) {
        return;
    }
    theClock().setFixedStep(true, m_settings->readFloat("Debug", "IncrementTime", 0.1));
    const int count = static_cast<int>(m_settings->readFloat("Debug", "MaxEvents", 10));
    const Player* local = m_playerManager ? m_playerManager->localPlayer() : nullptr;
    // MaxEvents limits the section numbers, not the events found: 10 reads DebugEvent0 to
    // DebugEvent9. A missing section gives an empty type and is skipped, so the numbering may have
    // gaps.
    for (int i = 0; i < count; ++i) {
        const std::string section = "DebugEvent" + std::to_string(i);
        const std::string type = m_settings->readString(section, "EventType", "");
        // An absolute clock time; startGameRun has reset the clock to 0, so it counts from the
        // start of the run.
        const double at = m_settings->readFloat(section, "timeEvent", 0);
        if (type == "UpdateForceEv") {
            if (local != nullptr && local->ship != nullptr && local->ship->motion() != nullptr) {
                local->ship->motion()->addTimer(
                    std::make_unique<UpdateForceEv>(m_settings->readFloat(section, "JoystickSide", 0),
                                                    m_settings->readFloat(section, "JoystickFwd", 0)),
                    at, 0);
            }
        } else if (type == "MNavigatorSMEv") {
            addTimer(std::make_unique<MNavigatorSMEv>(), at, 0);
        } else if (type == "DebugBreakEv") {
            addTimer(std::make_unique<DebugBreakEv>(), at, 0);
        }
    }
    if (m_window) {
        m_window->postKeyDown(keyF9);
        m_window->postKeyDown(keyF4);
    }
}

void VGGame::onMNavigatorSMEv(MNavigatorSMEv& /*event*/) {
    if (!m_world) {
        return;
    }
    Player* local = m_playerManager ? m_playerManager->localPlayer() : nullptr;
    const double now = theClock().time();
    int k = 0;
    for (const auto& entity : m_world->entities()) {
        if (!entity->is(EntityCategory::POD) || entity->ownerKind() != Player::opponent) {
            continue;
        }
        auto won = std::make_unique<WonWubOnGameEv>(entity->owner().wub(), local);
        won->setHopBudget(2);
        // k counts only matching pods, so three of them are captured at now, now + 0.6 and now +
        // 1.2, however many other entities lie between them.
        addRootTimer(std::move(won), now + captureSpacing * k);
        ++k;
    }
}
