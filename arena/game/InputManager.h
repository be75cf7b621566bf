#pragma once
// The player's keyboard and mouse buttons turned into game events: polled once per tick, the
// camera keys always, and while input is on the radar, fire and bonus (each at most once every
// 0.33 s of game time) and the arrows that steer the local ship.

#include "core/events/EventTarget.h"

#include <array>

class AddPlayerEv;
class EnableInputEv;
class EntityMotion;
class Player;
class VGGame;

class InputManager : public EventTarget {
public:
    static constexpr double actionInterval = 0.33;
    static constexpr double noForce = -999.9;
    enum MouseButton { left = 0, right = 1, middle = 2 };

    explicit InputManager(VGGame& game);

    bool tick() override;
    void poll();
    // Ignored while input is off.
    void setMouseButton(int button, bool down);
    void onMouseMove(int /*x*/, int /*y*/) {}
    bool inputEnabled() const { return m_enabled; }

    void onAddPlayerEv(AddPlayerEv& event);
    void onEnableInputEv(EnableInputEv& event);

private:
    VGGame& m_game;
    bool m_polling {true};
    EntityMotion* m_shipMotion {nullptr};
    Player* m_localPlayer {nullptr};
    bool m_enabled {false};
    std::array<bool, 3> m_buttons {};
    double m_lastAction {0};
    double m_lastSide {noForce};
    double m_lastForward {noForce};
};
