/*
 * Gathers the state of keys and mouse buttons and sends the matching events to the game. Buttons
 * are stored by setMouseButton() as they change, while keys are read from the window's key table
 * in poll(), which runs after the base class's tick. Two events prepare the work: one supplies the
 * local player and the ship's motion, the other switches input on or off. Most results are queued
 * as timers on their targets; the tutorial and the ship's motion are called directly.
 */
#include "arena/game/InputManager.h"

#include "arena/game/GameSurface.h"
#include "arena/game/VGGame.h"
#include "arena/parts/EntityMotion.h"
#include "arena/world/Entity.h"
#include "arena/world/Player.h"
#include "core/events/GameEvents.h"
#include "core/events/MechanicsEvents.h"
#include "core/events/PresentationEvents.h"
#include "core/runtime/Clock.h"
#include "core/settings/Log.h"
#include "platform/KeyState.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Virtual-key codes of the keys the game polls.
constexpr int keyTab = 0x09;
constexpr int keyReturn = 0x0D;
constexpr int keyControl = 0x11;
constexpr int keySpace = 0x20;
constexpr int keyLeft = 0x25;
constexpr int keyUp = 0x26;
constexpr int keyRight = 0x27;
constexpr int keyDown = 0x28;
constexpr int keyF1 = 0x70;
constexpr int keyF2 = 0x71;
constexpr int keyF3 = 0x72;
constexpr int keyF4 = 0x73;

constexpr int defaultMissile = 8;
constexpr int fireValue = 32;

} // namespace

InputManager::InputManager(VGGame& game)
    : EventTarget(&game, "InputManager"), m_game(game), m_lastAction(theClock().time()) {
    traceLine("InputManager()");
    on<&InputManager::onAddPlayerEv>();
    on<&InputManager::onEnableInputEv>();
}

void InputManager::onAddPlayerEv(AddPlayerEv& event) {
    if (event.kind != Player::local || event.player == nullptr) {
        return;
    }
    m_localPlayer = event.player;
    // The player's own ship comes first; the event's ship stands in when the player has none yet.
    // The motion is kept from here on, whereas poll() reads the player's ship afresh.
    Entity* ship = event.player->ship != nullptr ? event.player->ship : event.ship;
    m_shipMotion = ship != nullptr ? ship->motion() : nullptr;
}

void InputManager::onEnableInputEv(EnableInputEv& event) {
    traceLine("InputeManager::EnableInputEv: " + std::to_string(event.on));
    m_enabled = event.on != 0;
}

void InputManager::setMouseButton(int button, bool down) {
    if (!m_enabled || button < 0 || button > middle) {
        return;
    }
    m_buttons[static_cast<std::size_t>(button)] = down;
}

bool InputManager::tick() {
    // The base tick may destroy this object. The token is therefore taken beforehand and tested
    // before m_polling, a member, is read.
    const std::weak_ptr<const void> alive = lifeToken();
    EventTarget::tick();
    if (!alive.expired() && m_polling) {
        poll();
    }
    return true;
}

void InputManager::poll() {
    const GameSurface* window = m_game.window();
    if (window == nullptr) {
        return;
    }
    const platform::input::KeyState& keys = window->keys();
    // A held key queues its event on each poll. With several held, the order of this list decides:
    // F3 comes last, with mode 10.
    for (const auto& [key, mode] :
         std::array<std::pair<int, int>, 4> {{{keyF1, 0}, {keyF2, 1}, {keyF4, 3}, {keyF3, 10}}}) {
        if (keys.isDown(key)) {
            auto camera = std::make_unique<SetCameraModeEv>(mode);
            camera->setHopBudget(2);
            m_game.addTimer(std::move(camera), 0, 0);
        }
    }
    // Stands below the camera keys, which go on working with input off or in debug mode.
    if (!m_enabled || m_game.debugEnabled()) {
        return;
    }
    if (keys.isDown(keyTab)) {
        if (EventTarget* cockpit = m_game.cockpitViewer()) {
            // The toggle state changes with each press, not while Tab is held, so holding the key
            // repeats the same value.
            auto radar = std::make_unique<EnableRadarEv>(keys.isToggled(keyTab) ? 0 : 1);
            radar->setHopBudget(0);
            cockpit->addTimer(std::move(radar), 0, 0);
        }
    }
    const double now = theClock().time();
    // Measured once for both actions, so firing and bonus can go out in the same poll. They share
    // m_lastAction, though: after a shot at 10.00 a bonus at 10.20 is refused, and one at 10.34 is
    // accepted.
    const double elapsed = now - m_lastAction;
    Entity* ship = m_localPlayer != nullptr ? m_localPlayer->ship : nullptr;
    const std::string shipName = ship != nullptr ? ship->name() : std::string();
    if ((keys.isDown(keySpace) || m_buttons[left]) && elapsed >= actionInterval) {
        if (ship != nullptr) {
            ship->addTimer(std::make_unique<ActivateWeaponEv>(shipName, defaultMissile, fireValue, nullptr),
                           0, 0);
        }
        if (EventTarget* tutorial = m_game.tutorialGamePart()) {
            // The tutorial gets an event of its own, executed at once, as the ship's event now
            // belongs to its timer. It is told even when there is no ship.
            ActivateWeaponEv fire(shipName, defaultMissile, fireValue, nullptr);
            tutorial->execEvent(fire);
        }
        m_lastAction = now;
    }
    if ((keys.isDown(keyReturn) || m_buttons[right] || keys.isDown(keyControl)) &&
        elapsed >= actionInterval) {
        if (ship != nullptr) {
            ship->addTimer(std::make_unique<ActivateBonusEv>(shipName, ship), 0, 0);
        }
        if (EventTarget* tutorial = m_game.tutorialGamePart()) {
            ActivateBonusEv bonus(shipName, ship);
            tutorial->execEvent(bonus);
        }
        m_lastAction = now;
    }
    double forward = 0;
    if (keys.isDown(keyUp)) {
        forward = 1;
    }
    // Subtracting makes Up and Down together cancel to 0. For the sides Right overwrites Left, so
    // both together give 1.
    if (keys.isDown(keyDown)) {
        forward -= 1;
    }
    double side = 0;
    if (keys.isDown(keyLeft)) {
        side = -1;
    }
    if (keys.isDown(keyRight)) {
        side = 1;
    }
    forward = std::clamp(forward, -1.0, 1.25);
    side = std::clamp(side, -1.5, 1.5);
    // A force is sent only when it changes. The starting value of -999.9 lies outside both ranges,
    // so the first poll with a motion sends even a force of 0. Without a motion nothing is stored,
    // and the force goes out once there is one.
    if ((side != m_lastSide || forward != m_lastForward) && m_shipMotion != nullptr) {
        UpdateForceEv force(side, forward);
        m_shipMotion->execEvent(force);
        m_lastSide = side;
        m_lastForward = forward;
    }
}
