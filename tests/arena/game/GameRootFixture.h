#pragma once
// A game with stand-in parts (ArenaWorldFixture) under a root controller of its own: a fresh
// profile, a data folder with the character and text tables' schema, and the texts the game shows.

#include "arena/world/ArenaWorldFixture.h"
#include "core/runtime/GlobalControl.h"
#include "support/ScopedProfileFolder.h"

#include <string>

class GameRootFixture : public ArenaWorldFixture {
protected:
    void SetUp() override;

    // The data folder: a folder below the test's own, so that a name climbing out of it lands in
    // a folder the test can look at.
    std::string dataPath() const { return (folder.path() / "data").string(); }
    // Writes [Main Settings] lines into the game's WUBNovaWar.ini.
    void writeGameSettings(const std::string& lines) const;

    testsupport::ScopedProfileFolder profile;
    GlobalControl root {nullptr};
};
