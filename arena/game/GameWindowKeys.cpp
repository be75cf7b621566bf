/*
 * Turns one key press into a change of the free camera, a debug switch, or a pause, resume or end
 * of the game. The camera pose is copied from the game, changed by at most one small step and
 * written back after the switch. Pausing and ending work through timed events, so their effects
 * come later than the key press, while resuming starts the clock at once.
 */
#include "arena/game/GameWindowKeys.h"

#include "arena/game/GameSurface.h"
#include "arena/game/VGGame.h"
#include "arena/world/Entity.h"
#include "arena/world/Player.h"
#include "arena/world/PlayerManager.h"
#include "arena/world/SpaceManager.h"
#include "core/events/GameEvents.h"
#include "core/events/MechanicsEvents.h"
#include "core/events/PresentationEvents.h"
#include "core/math/MathConstants.h"
#include "core/runtime/Clock.h"
#include "core/runtime/GlobalControl.h"
#include "core/runtime/Profiler.h"
#include "core/settings/IniFile.h"
#include "platform/KeyState.h"

#include <algorithm>
#include <cmath>

namespace {

// These are Windows virtual-key codes; letters have none here because their codes equal the
// upper-case ASCII characters used in the switch.
constexpr int keyEscape = 0x1B;
constexpr int keyPageUp = 0x21;
constexpr int keyPageDown = 0x22;
constexpr int keyHome = 0x24;
constexpr int keyF1 = 0x70;
constexpr int keyF9 = 0x78;
constexpr int maneuverKind = 1;
constexpr int pauseFontHeight = 32;
constexpr double degree = 3.14159265358979323846 / 180.0;

// Rotates v about the unit axis by angle (right-handed).
Vec3d rotated(const Vec3d& v, const Vec3d& axis, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Rodrigues' formula, which holds only for an axis of length 1. Turning (0,0,1) by 90 degrees
    // about (0,1,0) gives (1,0,0).
    return v.scale(c).add(axis.cross(v).scale(s)).add(axis.scale(axis.dot(v) * (1 - c)));
}

double angleBetween(const Vec3d& a, const Vec3d& b) {
    // Rounding can push the dot product just past 1, where acos gives NaN; every comparison with
    // NaN is false, which would block the tilt keys.
    return std::acos(std::clamp(a.normalized().dot(b.normalized()), -1.0, 1.0));
}

int packedColour(const IniFile& settings) {
    const Vec3d rgb = settings.readVector("Main Settings", "MessageFontColor", {});
    const auto byte = [](double v) { return std::clamp(static_cast<int>(v), 0, 255); };
    // Red sits in the low byte: (255, 128, 0) becomes 255 + 256 * 128 = 33023. Fractions are cut
    // off and each part is held to 0..255 so that it cannot spill into its neighbour.
    return byte(rgb.x) + 256 * byte(rgb.y) + 65536 * byte(rgb.z);
}

std::string text(const std::string& id) {
    const GlobalControl* root = GlobalControl::current();
    // Without a root control the id itself serves as the text.
    return root != nullptr ? root->getText(id) : id;
}

} // namespace

void GameWindowKeys::onKeyDown(int virtualKey) {
    Vec3d position = m_game.cameraPosition();
    Vec3d direction = m_game.cameraDirection().normalized();
    Vec3d up = m_game.cameraUp();
    const Vec3d yAxis(0, 1, 0);
    // Letter keys also answer at their code + 0x20 (a keypad or function key), except X: 0x78 is F9.
    const int letter = virtualKey >= 0x61 && virtualKey <= 0x7A && virtualKey != keyF9 && virtualKey != keyF1
                           ? virtualKey - 0x20
                           : virtualKey;
    // The folding above makes F5 (0x74) act as 'T' (0x54), for example, so a new letter case may
    // also answer to a function or keypad key.
    switch (letter) {
    case keyEscape:
        escape();
        break;
    case 'P':
        pauseOrResume();
        break;
    case keyF1:
        pauseOrResume();
        break;
    case keyPageUp:
        // Tilting stops within one degree of straight up, because there the cross product that
        // gives the axis shrinks to zero and has no usable direction. From (0,0,1) the axis is
        // (-1,0,0), and one press lifts y to about 0.017.
        if (angleBetween(direction, yAxis) > degree) {
            direction = rotated(direction, direction.cross(yAxis).normalized(), degree);
        }
        break;
    case keyPageDown:
        if (angleBetween(direction, yAxis.scale(-1)) > degree) {
            direction = rotated(direction, direction.cross(yAxis).normalized(), -degree);
        }
        break;
    case keyHome: {
        // Keeps the distance from the origin but moves the camera onto the negative z axis,
        // looking at the origin: (3,0,4) becomes (0,0,-5).
        const double distance = position.length();
        direction = Vec3d(0, 0, 1);
        up = yAxis;
        position = direction.scale(-distance);
        break;
    }
    case 'A':
        // The cross product with the y axis is horizontal, so sideways steps are one unit long and
        // keep the height whatever the tilt.
        position = position.add(direction.cross(yAxis).normalized());
        break;
    case 'D':
        position = position.subtract(direction.cross(yAxis).normalized());
        break;
    case 'W':
        if (position.lengthSquared() != 0) {
            position = position.add(direction);
        }
        break;
    case 'S':
        // The limit is tested before the step, so the camera can end up to one unit beyond
        // farthestCamera.
        if (position.length() < farthestCamera) {
            position = position.subtract(direction);
        }
        break;
    case 'E':
        position.y += 1;
        break;
    case 'C':
        position.y -= 1;
        break;
    case 'X':
        direction = rotated(direction, yAxis, degree).normalized();
        break;
    case 'Z':
        direction = rotated(direction, yAxis, -degree).normalized();
        break;
    case 'F':
        if (GameSurface* window = m_game.window()) {
            window->toggleFrameRate();
        }
        break;
    case 'G':
        if (GameSurface* window = m_game.window()) {
            window->nextGridMode();
        }
        break;
    case 'R':
        if (Profiler* profiler = Profiler::current()) {
            profiler->switchOff();
        }
        break;
    case 'T':
        maneuverTest();
        break;
    case keyF9:
        m_game.toggleDebugDrawing();
        break;
    default:
        break;
    }
    // Runs for every key, even one that did nothing above. A case that moved the camera through
    // m_game directly would be overwritten here by the copies taken at the top.
    m_game.setCameraPose(position, direction, up);
}

void GameWindowKeys::escape() {
    if (m_game.isDemo()) {
        return;
    }
    const GlobalControl* root = GlobalControl::current();
    // Ending the game needs both a root control and a non-zero allowEscape; otherwise Escape acts
    // like P.
    if (root == nullptr || root->getProfileInt("InstallUS", "allowEscape", 0) == 0) {
        pauseOrResume();
        return;
    }
    // A game already over is not ended a second time.
    if (m_game.gameOver()) {
        return;
    }
    m_game.addRootTimer(std::make_unique<GameOverEv>(0), 0.0);
    m_game.setGameOver();
    const int colour = packedColour(m_game.settings());
    const int height =
        static_cast<int>(m_game.settings().readFloat("Main Settings", "MessageFontHeight", 54));
    m_game.addTimer(std::make_unique<MessageOnGameWndEv>(text("GameOver"), 3.0, colour, height, 0, 8, 1), 0,
                    0);
    // Timer times are on the game clock. With the clock at 100 this message is due at 104, one
    // second after the first one's 3 seconds have run out.
    m_game.addTimer(
        std::make_unique<MessageOnGameWndEv>(text("GameOverEscape"), 2.0, colour, height, 0, 8, 1),
        theClock().time() + 4.0, 0);
    EnableInputEv off(0);
    m_game.execEvent(off);
}

void GameWindowKeys::pauseOrResume() {
    const GameSurface* window = m_game.window();
    // While the window's key table shows F1 down nothing is toggled, whichever key led here; with
    // no window the test is skipped.
    if (window != nullptr && window->keys().isDown(keyF1)) {
        return;
    }
    if (theClock().isRunning()) {
        m_game.addTimer(std::make_unique<MessageOnGameWndEv>(text("Pause"), pauseMessageSeconds,
                                                             packedColour(m_game.settings()), pauseFontHeight,
                                                             0, 8, 1),
                        0, 0);
        // The clock is left running for another 0.7 seconds, because the pause message is itself a
        // timed event and needs the clock to move before it stops.
        m_game.addTimer(std::make_unique<ChangeGameTimerStatus>(1), theClock().time() + pauseDelay, 0);
    } else {
        theClock().start();
        if (EventTarget* cockpit = m_game.cockpitViewer()) {
            // The pause message is given ten million seconds, about 115 days, so it is this event
            // that takes it down. It carries the same text and duration as the message it ends.
            cockpit->addTimer(std::make_unique<EndMessageOnGameWndEv>(text("Pause"), pauseMessageSeconds), 0,
                              0);
        }
    }
    EnableInputEv input(theClock().isRunning() ? 1 : 0);
    m_game.execEvent(input);
}

void GameWindowKeys::maneuverTest() {
    SpaceManager* world = m_game.world();
    // The test works only in navigation test mode 3.
    if (world == nullptr || world->navigationTest() != 3) {
        return;
    }
    const PlayerManager* players = m_game.playerManager();
    Entity* ship =
        players != nullptr && players->localPlayer() != nullptr ? players->localPlayer()->ship : nullptr;
    Entity* actor = world->getNextPlayerShip();
    // Both ships are needed: the actor receives the event, and the local player's ship is passed
    // in it together with its name.
    if (actor == nullptr || ship == nullptr) {
        return;
    }
    auto maneuver = std::make_unique<SetManeuverEv>(maneuverKind, actor, ship, ship->name(), nullptr, true);
    actor->addTimer(std::move(maneuver), 0, 0);
}
