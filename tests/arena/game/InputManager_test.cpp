// The input's rules on a running headless game: what one poll sends for the keys held.

#include "HeadlessGame.h"

#include "arena/game/InputManager.h"
#include "arena/game/NullSurface.h"
#include "arena/game/VGGame.h"
#include "arena/parts/EntityMotion.h"
#include "arena/world/Entity.h"
#include "arena/world/SpaceManager.h"
#include "core/events/GameEvents.h"
#include "core/events/MechanicsEvents.h"
#include "core/runtime/Clock.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using arenatest::HeadlessGame;

constexpr int keyTab = 0x09;
constexpr int keyReturn = 0x0D;
constexpr int keySpace = 0x20;
constexpr int keyLeft = 0x25;
constexpr int keyUp = 0x26;
constexpr int keyRight = 0x27;
constexpr int keyDown = 0x28;
constexpr int keyF3 = 0x72;

// Keeps the names of the events it hears and the last steering pair.
class Heard : public EventTarget {
public:
    Heard() : EventTarget(nullptr, "heard") {}
    void execEvent(Event& event) override {
        names.emplace_back(event.getName());
        if (const auto* force = dynamic_cast<const UpdateForceEv*>(&event)) {
            side = force->sideForce;
            forward = force->forwardForce;
        }
    }
    std::vector<std::string> names;
    double side {-1};
    double forward {-1};
};

class InputManagerTest : public testing::Test {
protected:
    void SetUp() override {
        run.start({"Bumble-1"});
        run.runUntil(3.1); // input is on from 3 s
        ship = run.game()->world()->getEntityByName("PLAYER:tester");
        ship->addEventTarget(&atShip);
        ship->motion()->addEventTarget(&atMotion);
        keys = &dynamic_cast<NullSurface&>(*run.game()->window()).keyTable();
    }
    void TearDown() override {
        ship->removeEventTarget(&atShip);
        ship->motion()->removeEventTarget(&atMotion);
    }
    void poll() {
        atShip.names.clear();
        atMotion.names.clear();
        input().poll();
        run.game()->world()->tick(); // the ship hears what was posted for its next tick
    }
    InputManager& input() { return *run.game()->inputManager(); }
    int count(const Heard& heard, const std::string& name) const {
        return static_cast<int>(std::count(heard.names.begin(), heard.names.end(), name));
    }

    HeadlessGame run;
    Entity* ship {nullptr};
    Heard atShip;
    Heard atMotion;
    platform::input::KeyTable* keys {nullptr};
};

TEST_F(InputManagerTest, FireAndBonusInOnePollThenBothWait) {
    keys->keyDown(keySpace);
    keys->keyDown(keyReturn);
    poll();
    EXPECT_EQ(count(atShip, "ActivateWeaponEv"), 1);
    EXPECT_EQ(count(atShip, "ActivateBonusEv"), 1);
    poll();
    EXPECT_EQ(count(atShip, "ActivateWeaponEv"), 0) << "less than 0.33 s later";
    EXPECT_EQ(count(atShip, "ActivateBonusEv"), 0);
}

TEST_F(InputManagerTest, OppositeArrowsAndTheirForces) {
    struct Case {
        std::set<int> held;
        double side;
        double forward;
    };
    // Each pair differs from the one before, so each poll sends once.
    const std::vector<Case> cases {{{keyUp}, 0, 1},
                                   {{keyUp, keyDown}, 0, 0},
                                   {{keyLeft, keyRight}, 1, 0},
                                   {{keyDown, keyLeft}, -1, -1},
                                   {{}, 0, 0}};
    for (const Case& c : cases) {
        for (const int k : {keyUp, keyDown, keyLeft, keyRight}) {
            c.held.count(k) != 0 ? keys->keyDown(k) : keys->keyUp(k);
        }
        poll();
        EXPECT_EQ(count(atMotion, "UpdateForceEv"), 1);
        EXPECT_EQ(atMotion.side, c.side);
        EXPECT_EQ(atMotion.forward, c.forward);
        poll();
        EXPECT_EQ(count(atMotion, "UpdateForceEv"), 0) << "an unchanged pair is not sent again";
    }
}

TEST_F(InputManagerTest, CameraKeysWorkWithInputOffButButtonsAreNotStored) {
    EnableInputEv off(0);
    input().execEvent(off);
    input().setMouseButton(InputManager::left, true);
    EnableInputEv on(1);
    input().execEvent(on);
    poll();
    EXPECT_EQ(count(atShip, "ActivateWeaponEv"), 0) << "the button pressed while input was off";
    input().execEvent(off);
    keys->keyDown(keyF3);
    const std::size_t before = run.game()->timerCount();
    input().poll();
    EXPECT_EQ(run.game()->timerCount(), before + 1) << "a camera mode for the next tick";
    keys->keyDown(keyTab);
    input().execEvent(on);
    const std::size_t radarBefore = run.game()->cockpitViewer()->timerCount();
    input().poll();
    input().poll();
    EXPECT_EQ(run.game()->cockpitViewer()->timerCount(), radarBefore + 2)
        << "TAB held: a radar event each poll";
}

} // namespace
