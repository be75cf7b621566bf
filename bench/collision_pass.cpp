// One pass of the collision manager over 100 moving ships, 40 rocks and 20 pods, against a bare
// loop over plain structs that applies the same pair filter, places the same footprints and
// makes the same circle test. The last line is "pass/bare ratio: X".

#include "BenchRatio.h"

#include "arena/game/VGGame.h"
#include "arena/level/CacheLevel.h"
#include "arena/level/LevelRecords.h"
#include "arena/parts/LevelGraphic.h"
#include "arena/world/Entity.h"
#include "arena/world/SpaceManager.h"
#include "arena_mechanics/ArenaMechanics.h"
#include "arena_mechanics/BoxGraphic.h"
#include "arena_mechanics/collision/CollisionManager.h"
#include "arena_presentation/ArenaPresentation.h"
#include "core/events/GameEvents.h"
#include "core/runtime/Clock.h"

#include "arena/level/LevelDatabase.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Together 160 entities, or 160 * 159 / 2 = 12,720 pairs. The 780 pairs of two rocks are filtered
// out, which leaves 11,940 circle tests in one bare pass.
constexpr int shipCount = 100;
constexpr int rockCount = 40;
constexpr int podCount = 20;
// Half the side of a square footprint. Its bounding radius is 1.41, so two of them reach 2.83,
// well under the spacing.
constexpr double halfSide = 1.0;
// Far enough apart that no pair collides: the pass tests, it does not answer.
constexpr double spacing = 6.0;

Vec3d gridPoint(int i) {
    // Fourteen to a row: slot 30 is column 2, row 2, at (-28, 0, -28).
    return {(i % 14) * spacing - 40, 0, (i / 14) * spacing - 40};
}

// A level model without a file, for the entities' graphic types.
class NamedGraphic : public LevelGraphic {
public:
    // The ids given here are the strings the entities below name as their graphic.
    explicit NamedGraphic(std::string id) : m_id(std::move(id)) {}
    const std::string& graphicTypeId() const override { return m_id; }
    bool cull() const override { return false; }
    GraphicObject* model() const override { return nullptr; }
    void restoreTextures(platform::gfx::Device3D&) override {}

private:
    std::string m_id;
};

void BM_CollisionPass(benchmark::State& state) {
    leveltest::LevelDatabase levels;
    levels.addCommonTypes();
    levels.addPlayableLevel(1);
    CacheLevel cache;
    // Level 1 has to be in the database before it is cached.
    cache.cacheCurrentLevel(1);
    const std::filesystem::path folder = levels.folder() / "WUBNovaWar";
    std::filesystem::create_directories(folder);
    theClock().setFixedStep(false, 0);
    // The clock starts from 0, the same time the ships' velocity and pose are set for below.
    theClock().reset(0);
    ArenaComponents parts;
    parts.graphic = [](const GraphicRequest& request) {
        // The radius is half the diagonal of the footprint, the same value BareEntity uses, so
        // both sides test equal circles.
        return std::make_unique<BoxGraphic>(request.entity, halfSide, halfSide * std::sqrt(2.0));
    };
    VGGame game(nullptr, folder.string() + "/", withArenaPresentation(withArenaMechanics(parts)));
    // The game is made current before its parts are built, and withdrawn at the end because it is
    // a local object.
    VGGame::setCurrent(&game);
    game.makeGameParts();
    SpaceManager& world = *game.world();
    std::vector<std::unique_ptr<NamedGraphic>> graphics;
    for (const char* id : {"GT_Ship", "GT_Rock", "GT_BASE", "GT_ENEMYBASE", "GT_CAP"}) {
        // The world gets raw pointers while this vector owns the objects. Holding them through
        // unique_ptr keeps their addresses fixed when the vector grows.
        graphics.push_back(std::make_unique<NamedGraphic>(id));
        world.graphicTypes().push_back(graphics.back().get());
    }
    std::vector<std::unique_ptr<MotionType>> motions;
    for (const char* name : {"MTP_DINAMIC", "MTP_STATIC", "MTP_POD"}) {
        motions.push_back(std::make_unique<MotionType>(name, 40.0, 1.0, 0.8, 50.0));
        world.motionTypes().push_back(motions.back().get());
    }
    // The type lists are handed to each Entity as it is built, so they are filled before the first
    // call. Every entity faces +z with +y up.
    const auto make = [&](const std::string& name, const char* type, const char* graphic, const char* motion,
                          const Vec3d& at) -> Entity& {
        return world.addEntity(std::make_unique<Entity>(name, type, graphic, motion, world.graphicTypes(),
                                                        world.motionTypes(), at, Vec3d(0, 0, 1),
                                                        Vec3d(0, 1, 0), "", &world, 0.0f, "", true, 10,
                                                        Entity::noWeapon, Entity::noDeployType, 0, false, 1));
    };
    // One running slot for all three loops, so no two entities share a grid point: rocks take 0 to
    // 39, pods 40 to 59 and ships 60 to 159. BM_BarePass fills its grid in the same order.
    int slot = 0;
    for (int i = 0; i < rockCount; ++i) {
        make("rock" + std::to_string(i), "OBSTACLE", "GT_Rock", "MTP_STATIC", gridPoint(slot++));
    }
    for (int i = 0; i < podCount; ++i) {
        Entity& pod = make("pod" + std::to_string(i), "POD", "", "MTP_POD", gridPoint(slot++));
        OwnerSetEv owner;
        // Owners alternate between 1 and 2.
        owner.ownerKind = i % 2 + 1;
        pod.execEvent(owner);
    }
    for (int i = 0; i < shipCount; ++i) {
        Entity& ship =
            make("ship" + std::to_string(i), "SPACESHIP", "GT_Ship", "MTP_DINAMIC", gridPoint(slot++));
        OwnerSetEv owner;
        owner.ownerKind = i % 2 + 1;
        ship.execEvent(owner);
        ship.motion()->SetVelocity(0, Vec3d(0.01, 0, 0.01));
        ship.motion()->updatePose(0);
    }
    // The cast is unchecked and holds only while the game's manager really is a CollisionManager.
    auto& manager = static_cast<CollisionManager&>(*game.collisionManager());
    manager.start();
    for (auto _ : state) {
        manager.pass();
    }
    // Runs while the graphic and motion types still exist: they are declared after the game, so
    // they are destroyed before it.
    world.deleteLists();
    VGGame::setCurrent(nullptr);
}

// What the pass does per pair, on plain data.
struct BareEntity {
    Vec3d position;
    Vec3d previous;
    double half {halfSide};
    double radius {halfSide * std::sqrt(2.0)};
    // Only isStatic, ship and computer are set below. The other flags keep these defaults, so
    // their clauses in the filter reject no pair.
    bool isStatic {false};
    bool ship {false};
    bool bonus {false};
    bool computer {false};
    bool gate {false};
    bool mine {false};
    bool collidable {true};
    std::array<Vec3d, 4> corners {};
};

void place(BareEntity& e) {
    const double h = e.half;
    // The corners go round the square, so 0 and 2 are opposite and their midpoint is the centre.
    e.corners = {e.position.add({-h, 0, -h}), e.position.add({-h, 0, h}), e.position.add({h, 0, h}),
                 e.position.add({h, 0, -h})};
}

void BM_BarePass(benchmark::State& state) {
    std::vector<BareEntity> entities;
    int slot = 0;
    for (int i = 0; i < rockCount; ++i) {
        BareEntity rock;
        rock.position = gridPoint(slot++);
        rock.isStatic = true;
        entities.push_back(rock);
    }
    for (int i = 0; i < podCount; ++i) {
        BareEntity pod;
        pod.position = gridPoint(slot++);
        entities.push_back(pod);
    }
    for (int i = 0; i < shipCount; ++i) {
        BareEntity ship;
        ship.position = gridPoint(slot++);
        ship.ship = true;
        // Odd ships, the ones given owner kind 2 in the manager's scene.
        ship.computer = i % 2 == 1;
        entities.push_back(ship);
    }
    std::size_t collided = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < entities.size(); ++i) {
            BareEntity& a = entities[i];
            if (!a.collidable) {
                continue;
            }
            // Counting down from the end to just above i visits each pair once. The test j > i
            // also stops the unsigned index before it could pass below 0.
            for (std::size_t j = entities.size() - 1; j > i; --j) {
                BareEntity& b = entities[j];
                if (!b.collidable || (a.isStatic && b.isStatic) || (a.bonus && !b.ship) ||
                    (b.bonus && !a.ship) || (a.ship && a.computer && (b.gate || b.mine)) ||
                    (b.ship && b.computer && (a.gate || a.mine))) {
                    continue;
                }
                // Both footprints are placed again for every pair, though nothing moves. Lifting
                // this out of the loop would make the bare side cheaper and raise the ratio.
                place(a);
                place(b);
                const Vec3d ca = a.corners[0].add(a.corners[2]).scale(0.5);
                const Vec3d cb = b.corners[0].add(b.corners[2]).scale(0.5);
                const double r = a.radius + b.radius;
                // Squares are compared to avoid a square root. Neighbours are 6 apart, so 36 is
                // tested against 8 and the count stays 0.
                if (ca.subtract(cb).lengthSquared() < r * r) {
                    ++collided;
                }
            }
            a.previous = a.position;
        }
        // Keeps the otherwise unused count, and the tests behind it, from being optimised away.
        benchmark::DoNotOptimize(collided);
    }
}

BENCHMARK(BM_CollisionPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarePass)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // The two names must match the benchmark functions exactly, or be found by the filter in use;
    // otherwise the ratio is printed as unavailable and the exit code is 1.
    return bench::runWithRatio(argc, argv, "BM_CollisionPass", "BM_BarePass", "pass/bare");
}
