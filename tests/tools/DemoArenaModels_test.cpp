// The arena's models in the demo installation: every graphic type the tables name has a model the
// engine loads, small enough for the arena, and the crater the levels are played in.

#include "tests/tools/DemoRows.h"

#include "tools/content/ArenaModels.h"

#include "core/tables/TableNames.h"
#include "engine/GraphicObject.h"
#include "engine/TextureManager.h"
#include "platform/FileSystem.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using platform::gfx::Vec3f;

namespace {

// Set when the tests are compiled. The tests read their table rows from here and resolve model
// paths under it. The last test also copies the schema from here, but does all its writing in a
// temporary folder, so the installation itself stays unchanged.
const std::string demoDir = DEDU_DEMO_DIR;
// MMotion clamps every position to this; nothing of the arena may reach beyond it.
constexpr float arenaLimit = 230.0f;

// The path is relative to the working directory. A missing log counts as 0 bytes, so a load that
// creates the log shows as growth just like one that appends to it.
std::uintmax_t errorLogSize() {
    return fs::exists("ErrorLog.txt") ? fs::file_size("ErrorLog.txt") : 0;
}

// The model's bounding box after a load that must succeed without logging.
struct Loaded {
    bool ok {false};
    Vec3f min, max;
};

// The log is measured after the model is constructed and again as the last operand of the &&
// chain, once load() has run. Moving the second measurement ahead of load() would hide whatever
// the load logs. The box is requested whatever ok says, so callers check ok as well.
Loaded load(const std::string& folder, const std::string& file) {
    TextureManager textures(folder);
    GraphicObject model(folder, file, textures);
    const auto logBefore = errorLogSize();
    Loaded loaded;
    loaded.ok = model.load() == 0 && model.root() != nullptr && errorLogSize() == logBefore;
    model.getBoundingBox(loaded.min, loaded.max);
    return loaded;
}

// Checks all six box coordinates by absolute value, so -230 and 230 both pass and 231 fails. The
// checks are EXPECTs, so one model can report several coordinates in one run.
void expectInsideArena(const Loaded& m) {
    for (const float v : {m.min.x, m.min.y, m.min.z, m.max.x, m.max.y, m.max.z}) {
        EXPECT_LE(std::abs(v), arenaLimit);
    }
    // Only x and y extents are measured. A ground therefore needs some relief as well: a sheet
    // with the same y everywhere has a height of 0 and fails the next check.
    EXPECT_GT(m.max.x - m.min.x, 0.1f) << "an empty or flat model";
    EXPECT_GT(m.max.y - m.min.y, 0.1f) << "an empty or flat model";
}

// An empty dirName gives the WUBNovaWar folder itself, which is how the ground models are found.
std::string arenaFolder(const std::string& dirName) {
    return platform::fs::resolvePath(demoDir + "\\WUBNovaWar\\" + dirName);
}

TEST(DemoArenaModels, EveryGraphicTypeHasAModelThatLoadsAndFitsTheArena) {
    const auto types = demotest::rowsOf(demoDir, db::GRAPHICTYPES::TABLE);
    ASSERT_FALSE(types.empty());
    for (const auto& type : types) {
        SCOPED_TRACE(type.at(db::GRAPHICTYPES::ID));
        const std::string folder = arenaFolder(type.at(db::GRAPHICTYPES::DIRNAME));
        const std::string file = type.at(db::GRAPHICTYPES::XFILENAME);
        // A missing file ends the whole test here, while a failed load below is only recorded and
        // the loop goes on to the next type.
        ASSERT_TRUE(fs::exists(platform::fs::resolvePath(folder + "\\" + file))) << file;
        const Loaded m = load(folder, file);
        EXPECT_TRUE(m.ok) << file;
        expectInsideArena(m);
    }
}

TEST(DemoArenaModels, ShipsAreAboutThreeUnitsLongWithTheirNoseForward) {
    for (const auto& type : demotest::rowsOf(demoDir, db::GRAPHICTYPES::TABLE)) {
        const std::string id = type.at(db::GRAPHICTYPES::ID);
        if (id != "GT_PlayerShip" && id != "GT_HoverShip") {
            continue;
        }
        SCOPED_TRACE(id);
        const Loaded m =
            load(arenaFolder(type.at(db::GRAPHICTYPES::DIRNAME)), type.at(db::GRAPHICTYPES::XFILENAME));
        ASSERT_TRUE(m.ok);
        // Lengths from 2.5 to 3.5 pass. A ship from z = -1.4 to 1.6 is 3.0 long, and its nose
        // check below holds because 1.6 is greater than 1.4.
        EXPECT_NEAR(m.max.z - m.min.z, 3.0f, 0.5f);
        EXPECT_GT(m.max.z - m.min.z, m.max.x - m.min.x) << "the ship is longer than wide";
        EXPECT_GT(m.max.z, -m.min.z) << "the nose points to +z";
    }
}

TEST(DemoArenaModels, EveryArenaTypesGroundLoadsAndCoversTheArena) {
    const auto arenas = demotest::rowsOf(demoDir, db::ARENATYPES::TABLE);
    ASSERT_FALSE(arenas.empty());
    for (const auto& arena : arenas) {
        SCOPED_TRACE(arena.at(db::ARENATYPES::ArenaTypeID));
        const std::string file = arena.at(db::ARENATYPES::ArenaXFileName);
        const Loaded m = load(arenaFolder(""), file);
        ASSERT_TRUE(m.ok) << file;
        expectInsideArena(m);
        const float size = std::stof(arena.at(db::ARENATYPES::ArenaSize));
        // With the outer bound of 230 from expectInsideArena, this leaves the ground's edge at
        // least 10 units of room: for size 220, each side must end between 220 and 230.
        EXPECT_LE(size, 220.0f);
        // The minimum values are negated so that all four entries are distances from the origin
        // outwards and can be compared with size alike.
        for (const float edge : {-m.min.x, m.max.x, -m.min.z, m.max.z}) {
            EXPECT_GE(edge, size) << "the ground ends inside the arena";
        }
        EXPECT_LE(m.max.y, 10.0f) << "the ground lies about y = 0";
    }
}

TEST(DemoArenaModels, ShapesAreChosenByNameWithAPlainOneForUnknownNames) {
    using S = ArenaModels::Shape;
    // The names come with and without the GT_ prefix and in mixed case. "podbaseenemy" contains
    // "podbase" and "EnemyPodium" contains "podium", so the enemy forms must win over the shorter
    // names they contain.
    const std::pair<const char*, S> cases[] = {
        {"player", S::PlayerShip},
        {"GT_HoverShip", S::HoverShip},
        {"podbaseenemy", S::PodBaseEnemy},
        {"GT_PodBase", S::PodBase},
        {"EnemyPodium", S::EnemyPodium},
        {"podium", S::Podium},
        {"MINE", S::Mine},
        {"GT_BONUS_BUBBLE", S::BonusBubble},
        {"teapot", S::Plain},
        {"", S::Plain},
    };
    for (const auto& [name, shape] : cases) {
        EXPECT_EQ(ArenaModels::shapeOf(name), shape) << name;
    }
}

// Builds a tiny installation with two graphic types, lets ArenaModels::write fill it, and loads
// the results through the same helper as the shipped models.
TEST(DemoArenaModels, ANewGraphicTypeRowGetsALoadableModelTheSameOnEveryRun) {
    testsupport::TempDir dir;
    fs::copy_file(fs::path(demoDir) / "schema.ini", dir.path() / "schema.ini");
    testsupport::writeFile(dir.path() / db::GRAPHICTYPES::TABLE,
                           "ID,DIRNAME,XFILENAME,CULL,Description\r\n"
                           "\"GT_Teapot\",\"Kitchen\\Shelf\",\"teapot.x\",\"1\",\"\"\r\n"
                           "\"9-Rock\",\"Obstacles\",\"boulder.x\",\"1\",\"\"\r\n");
    ArenaModels::write(dir.path());

    const fs::path teapot = dir.path() / "WUBNovaWar" / "Kitchen" / "Shelf" / "teapot.x";
    const Loaded plain = load(teapot.parent_path().string(), "teapot.x");
    EXPECT_TRUE(plain.ok);
    expectInsideArena(plain);
    // The file name says nothing, the id does; an id is no .x name when it starts with a digit.
    const fs::path rock = dir.path() / "WUBNovaWar" / "Obstacles" / "boulder.x";
    EXPECT_TRUE(load(rock.parent_path().string(), "boulder.x").ok);
    // Expects the exact text of the rock shape, although the file is called boulder.x. The id
    // "9-Rock" becomes "M9_Rock": a letter goes in front of the digit and the hyphen turns into an
    // underscore.
    EXPECT_EQ(testsupport::readFile(rock), ArenaModels::modelText(ArenaModels::Shape::Rock, "M9_Rock"));
    // No row of the table names the crater, yet write must produce it.
    EXPECT_TRUE(load((dir.path() / "WUBNovaWar").string(), ArenaModels::craterFile).ok);

    // The text is kept before the second write into the same folder, because afterwards the file
    // can no longer show what the first run produced.
    const std::string first = testsupport::readFile(teapot);
    ArenaModels::write(dir.path());
    EXPECT_EQ(testsupport::readFile(teapot), first);
}

} // namespace
