#pragma once
// What the world asks of its enemy manager: the level's enemies, adding and forgetting enemy
// ships, and spawning them through the gates.

#include "core/math/Vec3d.h"

class AddEnemyEv;
class Entity;

class EnemySpawner {
public:
    EnemySpawner() = default;
    EnemySpawner(const EnemySpawner&) = delete;
    EnemySpawner& operator=(const EnemySpawner&) = delete;
    virtual ~EnemySpawner() = default;

    virtual void readLevelEnemies(int level) = 0;
    virtual void onAddEnemyEv(AddEnemyEv& event) = 0;
    virtual void onRemoveEnemyEntityEv(Entity* enemy) = 0;
    virtual void startSpawning(int count) = 0;

    // Set by the world when a level loads.
    struct LevelSettings {
        // [NavigationTestSettings] Enable: 0 off; 3 also lets the T key start a maneuver test.
        int navigationTest {0};
        Vec3d startPosition;
        Vec3d startLookAt;
        Vec3d targetPosition;
        int enemyCount {1};
    };
    virtual void setLevelSettings(const LevelSettings& settings) = 0;
    virtual void setMaxEnemies() = 0;
};
