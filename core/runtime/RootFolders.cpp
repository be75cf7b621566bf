/*
 * Asks for the current root controller on every call and caches nothing, so the answers follow a
 * root that is set or removed later.
 */
#include "core/runtime/RootFolders.h"

#include "core/runtime/GlobalControl.h"
#include "core/tables/DbTable.h"
#include "platform/PathJoin.h"

std::string dataFolder() {
    const GlobalControl* root = GlobalControl::current();
    return platform::fs::withSeparator(root != nullptr ? root->dataPath() : DbTable::defaultFolder());
}

std::string installFolder() {
    const GlobalControl* root = GlobalControl::current();
    return root != nullptr ? root->installPath() : std::string(".");
}
