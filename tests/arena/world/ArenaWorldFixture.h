#pragma once
// A game with stand-in parts and a small level in memory: a few model types without files and
// the motion types the entities name. Entities are made and added through helpers.

#include "arena/game/VGGame.h"
#include "arena/level/LevelRecords.h"
#include "arena/parts/ArenaComponents.h"
#include "arena/parts/LevelGraphic.h"
#include "arena/standin/RecordingStandIn.h"
#include "arena/world/Entity.h"
#include "arena/world/SpaceManager.h"
#include "support/TempDir.h"

#include "core/catalogue/Wub.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class CacheLevel;
class Player;
class Wub;
namespace leveltest {
class LevelDatabase;
}

// A level model that has no file: the entity graphics get an empty box at their pose.
class FakeLevelGraphic : public LevelGraphic {
public:
    FakeLevelGraphic(std::string id, bool cull) : m_id(std::move(id)), m_cull(cull) {}
    const std::string& graphicTypeId() const override { return m_id; }
    bool cull() const override { return m_cull; }
    GraphicObject* model() const override { return nullptr; }
    void restoreTextures(platform::gfx::Device3D& /*device*/) override {}

private:
    std::string m_id;
    bool m_cull {false};
};

class ArenaWorldFixture : public testing::Test {
protected:
    static constexpr double engineForce = 40.0;

    void SetUp() override;
    void TearDown() override;

    SpaceManager& world() { return *game->world(); }

    struct EntityPlan {
        std::string name;
        std::string type {"OBSTACLE"};
        std::string graphic {"GT_Rock"};
        std::string motion {"MTP_STATIC"};
        Vec3d position;
        int health {10};
        int weapon {Entity::noWeapon};
        int enemyType {0};
        float animationCycle {0};
        EventTarget* parent {nullptr};
    };
    std::unique_ptr<Entity> make(const EntityPlan& plan);
    Entity& add(const EntityPlan& plan);
    // Delivers an OwnerSetEv the way the world's creators do.
    void own(Entity& entity, int kind, Player* player = nullptr, Wub* wub = nullptr);
    // A ship of the opponent's side at a position.
    Entity& opponentShip(const std::string& name, const Vec3d& position);
    // The time of the game clock (stopped).
    void at(double time);
    // The fixture's game made again with these parts (the mechanics fill the rest), the world
    // given the fixture's graphic and motion types.
    void remakeGame(const ArenaComponents& parts);
    // Pods take their graphics from the cached level: level 1 of a small database held by the
    // cache, and the pods' graphic types in the world.
    void holdPodLevel(leveltest::LevelDatabase& levels, CacheLevel& cache);
    void addPodGraphics();
    // A character with that id whose pod is the entity of that name (owned by the fixture).
    Wub* wub(const std::string& id, const std::string& podName);

    testsupport::TempDir folder;
    std::unique_ptr<VGGame> game;
    // Sees every event delivered to the game.
    std::unique_ptr<RecordingStandIn> gameEvents;
    std::vector<std::unique_ptr<FakeLevelGraphic>> graphics;
    std::vector<std::unique_ptr<MotionType>> motions;
    std::vector<std::unique_ptr<Wub>> wubs;
};
