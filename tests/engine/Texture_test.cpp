/*
 * Checks how texture images are loaded, shared and let go, without a graphics device. The manager
 * reads files from its folder into shared holders and finds them by name; models count references
 * on it, and the last release empties its list. Mesh slots can share a holder and so outlive that
 * list. Failures show up as a null result or as a line in the error log.
 */
#include "engine/SceneMesh.h"
#include "engine/TextureManager.h"

#include "ErrorLogTail.h"
#include "PictureFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// A folder holding a small 24-bit "tree.bmp".
class TextureManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<std::uint32_t> pixels = {0x102030, 0xFFFFFF, 0x000000, 0x102030};
        const auto bytes = fixtures::bmpFile({}, 2, 2, pixels);
        testsupport::writeFile(dir.path() / "tree.bmp", std::string(bytes.begin(), bytes.end()));
        // The folder has to be set before a texture is added, since names are looked up inside it.
        manager.setFolder(dir.path().string());
    }

    testsupport::TempDir dir;
    TextureManager manager;
};

} // namespace

TEST_F(TextureManagerTest, NamesCompareIgnoringCase) {
    const auto tree = manager.addTexture("tree.bmp");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->name(), "tree.bmp");
    EXPECT_EQ(tree->width(), 2);
    // Adding the same name in another case gives back the existing holder, so no second copy of
    // the image is loaded. The holder keeps the name it was first added with.
    EXPECT_EQ(manager.addTexture("Tree.BMP"), tree);
    EXPECT_EQ(manager.findTexture("TREE.bmp"), tree);
    EXPECT_EQ(manager.textureCount(), 1u);
    EXPECT_EQ(manager.findTexture("bush.bmp"), nullptr);
    EXPECT_EQ(tree->surface(), nullptr); // surfaces come with the first restore
}

TEST_F(TextureManagerTest, MissingOrBrokenFilesGiveNoHolder) {
    EXPECT_EQ(manager.addTexture("bush.bmp"), nullptr);
    EXPECT_EQ(fixtures::lastErrorLogText(),
              "In addTexture couldnt find the file to load: " + manager.folder() + "bush.bmp");
    // This file exists but cannot be decoded, which takes a different path and log line from the
    // missing file above.
    testsupport::writeFile(dir.path() / "broken.gif", "not a picture");
    EXPECT_EQ(manager.addTexture("broken.gif"), nullptr);
    EXPECT_EQ(fixtures::lastErrorLogText(),
              "in LoadTextureImage after and failed " + manager.folder() + "broken.gif");
    // A failed load leaves no half-made holder in the list for a later lookup to find.
    EXPECT_EQ(manager.textureCount(), 0u);
}

TEST_F(TextureManagerTest, FolderGetsATrailingSeparator) {
    const struct {
        const char* given;
        const char* kept;
    } cases[] = {{"Models", "Models\\"}, {"Models\\", "Models\\"}, {"Models/", "Models/"}, {"", ""}};
    // A backslash is added unless the name already ends in either kind of slash. An empty folder
    // stays empty, because a lone separator would point at the root.
    for (const auto& c : cases) {
        EXPECT_EQ(TextureManager(c.given).folder(), c.kept) << c.given;
    }
}

TEST_F(TextureManagerTest, ReleaseDeletesTheTexturesAtTheLastReference) {
    // A weak pointer watches the holder without keeping it alive. The shared pointer returned here
    // ends with this statement, so the manager is then its sole owner.
    const std::weak_ptr<TextureHolder> tree = manager.addTexture("tree.bmp");
    // Adding a texture does not count as a reference; these two calls alone bring the count to 2.
    manager.addReference();
    manager.addReference();
    manager.release();
    EXPECT_EQ(manager.referenceCount(), 1);
    EXPECT_FALSE(tree.expired());
    manager.release();
    EXPECT_EQ(manager.referenceCount(), 0);
    EXPECT_EQ(manager.textureCount(), 0u);
    EXPECT_TRUE(tree.expired());
    // Nothing held: the count stays at 0, so the next model's single reference is its last.
    manager.release();
    EXPECT_EQ(manager.referenceCount(), 0);
    manager.addReference();
    manager.addTexture("tree.bmp");
    manager.release();
    EXPECT_EQ(manager.textureCount(), 0u);
}

TEST_F(TextureManagerTest, AMeshSlotKeepsItsTextureAfterTheLastRelease) {
    SceneMesh mesh;
    mesh.setMaterialCount(1);
    mesh.slot(0).textureName = "tree.bmp";
    mesh.slot(0).texture = manager.addTexture("tree.bmp");
    manager.addReference();
    // The count falls to 0 and the manager drops its share of the holder. The slot's own shared
    // pointer still keeps it alive.
    manager.release();
    ASSERT_NE(mesh.slot(0).texture, nullptr);
    EXPECT_EQ(mesh.slot(0).texture->name(), "tree.bmp");
    EXPECT_EQ(mesh.slot(0).texture->width(), 2);
}

TEST(TextureHolder, SetHasAlphaKeepsFlagsUnlessOnWithAMode) {
    TextureHolder holder("a.bmp");
    holder.setHasAlpha(true, TextureHolder::alphaTopLeftKey, "");
    EXPECT_EQ(holder.alphaFlags(), TextureHolder::alphaTopLeftKey);
    // Without an alpha mode among the flags the call leaves the earlier ones in place, so 0x4 is
    // not stored.
    holder.setHasAlpha(true, 0x4, "x.bmp"); // no alpha mode in it
    EXPECT_EQ(holder.alphaFlags(), TextureHolder::alphaTopLeftKey);
    // Switching off changes the on state alone; the white key passed along is ignored and the
    // earlier mode survives.
    holder.setHasAlpha(false, TextureHolder::alphaWhiteKey, "");
    EXPECT_FALSE(holder.alphaOn());
    EXPECT_EQ(holder.alphaFlags(), TextureHolder::alphaTopLeftKey);
}

TEST(TextureHolder, FailuresAreLogLines) {
    TextureHolder holder("gone.bmp");
    // Without a device the holder logs its own name and returns, which the caller can see in the
    // log alone.
    holder.restoreTexture(nullptr);
    EXPECT_EQ(fixtures::lastErrorLogText(), "in restoreTexture and   NULL == pd3dDevice gone.bmp");
    holder.changeTextureImage("no/such/file.gif");
    EXPECT_EQ(fixtures::lastErrorLogText(), "in changeTextureImage after and failed no/such/file.gif");
    EXPECT_FALSE(holder.hasImage());
    // Never restored: no surface, which counts as lost (and is never dereferenced).
    EXPECT_TRUE(holder.IsLost());
}
