// The terrain of an arena level without a device: loading its model with its own textures, a
// missing model, and the trace line of its end.

#include "engine/TerrainDisplayer.h"

#include "core/settings/Log.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Runs each test in a fresh working directory, where the logs go.
class TerrainDisplayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
    }
    void TearDown() override {
        closeLogs();
        std::filesystem::current_path(m_previous);
    }
    std::string log(const char* name) const {
        const auto path = dir.path() / name;
        return std::filesystem::exists(path) ? testsupport::readFile(path) : std::string();
    }

    testsupport::TempDir dir;
    std::filesystem::path m_previous;
};

} // namespace

TEST_F(TerrainDisplayerTest, LoadsTheModelWithTheTexturesOfItsFolder) {
    testsupport::writeFile(dir.path() / "ground.x",
                           "xof 0302txt 0032\nMesh Ground { 3; 0;0;0;, 10;0;0;, 0;0;10;;\n 1; 3;0,1,2;; }\n");
    TerrainDisplayer terrain(dir.path().string(), "ground.x");
    ASSERT_NE(terrain.model().root(), nullptr);
    EXPECT_NE(terrain.model().root()->findMesh("Ground"), nullptr);
    EXPECT_EQ(terrain.textures().referenceCount(), 1); // the model's
    EXPECT_EQ(terrain.textures().folder(), terrain.model().folder());
    EXPECT_EQ(log("ErrorLog.txt"), "");
}

TEST_F(TerrainDisplayerTest, AMissingModelIsLoggedAndLeavesAnEmptyTerrain) {
    openLogs(false);
    {
        TerrainDisplayer terrain((dir.path() / "level").string(), "missing.x");
        EXPECT_EQ(terrain.model().root(), nullptr);
        terrain.restoreTextures(nullptr); // no textures: nothing to restore
    }
    const std::string errors = log("ErrorLog.txt");
    EXPECT_NE(errors.find("TerrainDisplayer couldnt load the terrain "), std::string::npos) << errors;
    EXPECT_NE(errors.find("missing.x"), std::string::npos) << errors;
    // Tracing off: the end of the terrain is not traced.
    EXPECT_EQ(log("myTraceFile.txt").find("~TerrainDisplayer()"), std::string::npos);
}

TEST_F(TerrainDisplayerTest, ItsEndIsTracedWhileTracingIsOn) {
    openLogs(true);
    { const TerrainDisplayer terrain(dir.path().string(), "missing.x"); }
    EXPECT_NE(log("myTraceFile.txt").find(" -- ~TerrainDisplayer()\n"), std::string::npos);
}
