/*
 * Runs the graphics factory against a fixture model on disk. The texture manager is made first and
 * the model is built on it, then loaded, turned and animated, with the manager's reference count
 * read while the model lives and after it is gone. A picture that does not exist must make load
 * return false.
 */
#include "engine/EngineWubGraphics.h"
#include "engine/GraphicWubModel.h"
#include "engine/TypeTextureManager.h"

#include <gtest/gtest.h>

namespace {

TEST(EngineWubGraphics, ModelsLoadAndTurnTheirRootFrame) {
    EngineWubGraphics graphics;
    auto textures = graphics.makeTextures();
    textures->setFolder(DEDU_TEST_FIXTURES);
    auto model = graphics.makeModel(DEDU_TEST_FIXTURES, "cube.x", *textures);
    auto& object = static_cast<GraphicWubModel&>(*model).graphicObject();
    // The models of a type share its textures.
    EXPECT_EQ(static_cast<TypeTextureManager&>(*textures).manager().referenceCount(), 1);

    // Nothing to turn before the tree exists.
    model->setAutoRotation(Vec3d(0, 1, 0), 0.01);
    ASSERT_EQ(model->load(), 0);
    ASSERT_NE(object.root(), nullptr);
    EXPECT_FALSE(object.root()->autoRotating());
    model->setAutoRotation(Vec3d(0, 1, 0), 0.01);
    EXPECT_TRUE(object.root()->autoRotating());

    // The cube carries an animation set.
    ASSERT_TRUE(model->hasAnimation());
    EXPECT_FALSE(model->isAnimationPlaying());
    model->startAnimation();
    EXPECT_TRUE(model->isAnimationPlaying());
    model->stopAnimation();
    EXPECT_FALSE(model->isAnimationPlaying());

    // The model goes before the manager it was built on; the count falling from 1 to 0 shows that
    // its reference was given back.
    model.reset();
    EXPECT_EQ(static_cast<TypeTextureManager&>(*textures).manager().referenceCount(), 0);
}

TEST(EngineWubGraphics, GamePictureOfAMissingFileFails) {
    EngineWubGraphics graphics;
    EXPECT_FALSE(graphics.makePicture()->load(std::string(DEDU_TEST_FIXTURES) + "/none/GamePic.bmp"));
}

} // namespace
