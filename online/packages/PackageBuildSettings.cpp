/*
 * Copies the data folder and level out of the root controller; without one, the struct's defaults
 * stand.
 */
#include "online/packages/PackageBuildSettings.h"

#include "core/runtime/GlobalControl.h"

PackageBuildSettings PackageBuildSettings::fromRoot() {
    PackageBuildSettings settings;
    if (const GlobalControl* root = GlobalControl::current()) {
        settings.dataFolder = root->dataPath();
        settings.level = root->currentLevel();
    }
    return settings;
}
