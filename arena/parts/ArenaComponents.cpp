#include "arena/parts/ArenaComponents.h"

#include "arena/game/NullSurface.h"
#include "arena/game/VGGame.h"
#include "arena/standin/RecordingStandIn.h"
#include "arena/standin/StandInCockpitViewer.h"
#include "arena/standin/StandInEnemyManager.h"
#include "arena/standin/StandInMNavigator.h"
#include "arena/world/Entity.h"

ArenaComponents ArenaComponents::withStandIns() const {
    // Works on a copy, so the caller's table is unchanged; calling this on an already filled table
    // replaces nothing.
    ArenaComponents table = *this;
    if (!table.brain) {
        // The makers capture nothing, so the table may be copied and kept freely. This one ignores
        // the brain library and think period.
        table.brain = [](Entity& entity, const std::string&, double) {
            return std::make_unique<RecordingStandIn>(&entity, "MLogic");
        };
    }
    if (!table.navigator) {
        table.navigator = [](Entity& entity) { return std::make_unique<StandInMNavigator>(&entity); };
    }
    if (!table.hitChecker) {
        table.hitChecker = [](const HitCheckerRequest& request) {
            return std::make_unique<RecordingStandIn>(request.entity, "MCollision");
        };
    }
    if (!table.enemyManager) {
        table.enemyManager = [](SpaceManager&) { return std::make_unique<StandInEnemyManager>(); };
    }
    if (!table.collisionManager) {
        table.collisionManager = [](VGGame& game) {
            return std::make_unique<RecordingStandIn>(&game, "CollisionManager");
        };
    }
    if (!table.cockpitViewer) {
        table.cockpitViewer = [](VGGame& game) { return std::make_unique<StandInCockpitViewer>(game); };
    }
    if (!table.gameWindow) {
        // Without a display the game runs on a window that draws nothing.
        table.gameWindow = [](VGGame&, LoadGameEv&) { return std::make_unique<NullSurface>(); };
    }
    return table;
}
