#include "Scenarios.h"

#include "HeadlessGame.h"

#include "arena/game/GameWnd.h"
#include "arena/game/NullSurface.h"
#include "arena/game/VGGame.h"
#include "arena/game/WLCamera.h"
#include "arena/parts/EntityMotion.h"
#include "arena/world/Entity.h"
#include "arena/world/SpaceManager.h"
#include "core/events/MechanicsEvents.h"
#include "core/runtime/Clock.h"

#include <gtest/gtest.h>

#include <array>

namespace arenatest {

void key(HeadlessGame& run, double h, int virtualKey, bool down) {
    run.input.add(h, (down ? "down " : "up ") + std::to_string(virtualKey),
                  [virtualKey, down](HeadlessGame& game) {
                      GameSurface* window = game.game()->window();
                      if (auto* screen = dynamic_cast<GameWnd*>(window)) {
                          if (down) {
                              screen->onKeyDown(virtualKey, false);
                          } else {
                              screen->onKeyUp(virtualKey);
                          }
                          return;
                      }
                      auto& headless = dynamic_cast<NullSurface&>(*window);
                      if (down) {
                          headless.pressKey(virtualKey);
                      } else {
                          headless.releaseKey(virtualKey);
                      }
                  });
}

void playArrowsAndSpace(HeadlessGame& run) {

    constexpr int up = 0x26;
    constexpr int space = 0x20;
    Entity* ship = run.game()->world()->getEntityByName("PLAYER:tester");
    ASSERT_NE(ship, nullptr);
    struct Seen {
        double time;
        double side;
        double forward;
    };
    class Forces : public EventTarget {
    public:
        Forces() : EventTarget(nullptr, "forces") {}
        void execEvent(Event& event) override {
            if (const auto* force = dynamic_cast<const UpdateForceEv*>(&event)) {
                seen.push_back({theClock().time(), force->sideForce, force->forwardForce});
            }
        }
        std::vector<Seen> seen;
    } forces;
    class Shots : public EventTarget {
    public:
        Shots() : EventTarget(nullptr, "shots") {}
        void execEvent(Event& event) override {
            if (dynamic_cast<const ActivateWeaponEv*>(&event) != nullptr) {
                times.push_back(theClock().time());
            }
        }
        std::vector<double> times;
    } shots;
    ship->motion()->addEventTarget(&forces);
    ship->addEventTarget(&shots);
    key(run, 3.25, up, true);
    key(run, 4.0, up, false);
    key(run, 3.5, space, true);
    key(run, 4.2, space, false);
    run.runUntil(5.0);

    ASSERT_EQ(forces.seen.size(), 3U);
    const std::vector<std::array<double, 3>> expected {{3.0, 0, 0}, {3.25, 0, 1}, {4.0, 0, 0}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_DOUBLE_EQ(forces.seen[i].time, expected[i][0]) << i;
        EXPECT_EQ(forces.seen[i].side, expected[i][1]) << i;
        EXPECT_EQ(forces.seen[i].forward, expected[i][2]) << i;
    }
    // Fired by the polls at 3.5, 3.84375 and 4.1875; each shot reaches the ship at its next tick.
    EXPECT_EQ(shots.times, (std::vector<double> {3.5 + HeadlessGame::step, 3.84375 + HeadlessGame::step,
                                                 4.1875 + HeadlessGame::step}));
    EXPECT_NE(run.game()->world()->getEntityByName("MISSILE1"), nullptr);
    EXPECT_EQ(run.game()->camera()->mode(), 5)
        << "the first shot came more than 2 s after the last mode change";
    ship->motion()->removeEventTarget(&forces);
    ship->removeEventTarget(&shots);
}

} // namespace arenatest
