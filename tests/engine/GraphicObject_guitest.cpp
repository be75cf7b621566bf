// GraphicObject on a real device: a textured, lit cube read from a .x file and drawn through
// render, read back at chosen pixels; and the device state the render calls leave behind.

#include "engine/GraphicObject.h"

#include "engine/TextureManager.h"

#include "PictureFixtures.h"
#include "support/TempDir.h"

#include "platform/gfx/Device3D.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform::gfx;

namespace {

constexpr int size = 64;
constexpr Argb clearGrey = 0xFF404040;

// A unit cube whose front face (z = -0.5, towards the camera) shows the whole texture upright;
// one normal per face, so its corners split from the other faces'.
const char* const cubeModel = R"(xof 0302txt 0032
Frame Cube {
 Mesh Box {
  8;
  -0.5;-0.5;-0.5;, 0.5;-0.5;-0.5;, 0.5;0.5;-0.5;, -0.5;0.5;-0.5;,
  -0.5;-0.5;0.5;, 0.5;-0.5;0.5;, 0.5;0.5;0.5;, -0.5;0.5;0.5;;
  6;
  4;0,3,2,1;, 4;4,5,6,7;, 4;0,1,5,4;, 4;2,3,7,6;, 4;1,2,6,5;, 4;3,0,4,7;;
  MeshMaterialList {
   1; 6; 0,0,0,0,0,0;;
   Material {
    1.0;1.0;1.0;1.0;;
    0.0;
    0.0;0.0;0.0;;
    0.0;0.0;0.0;;
    TextureFilename { "quads.bmp"; }
   }
  }
  MeshNormals {
   6; 0;0;-1;, 0;0;1;, 0;-1;0;, 0;1;0;, 1;0;0;, -1;0;0;;
   6; 4;0,0,0,0;, 4;1,1,1,1;, 4;2,2,2,2;, 4;3,3,3,3;, 4;4,4,4,4;, 4;5,5,5,5;;
  }
  MeshTextureCoords {
   8; 0;1;, 1;1;, 1;0;, 0;0;, 0;1;, 1;1;, 1;0;, 0;0;;
  }
 }
}
)";

class GraphicObjectRender : public ::testing::Test {
protected:
    void SetUp() override {
        device = Device3D::create(size, size);
        ASSERT_NE(device, nullptr) << Device3D::lastCreateError();
        device->setTransform(TransformState::Projection, Matrix::perspective(0.7853982f, 1, 0.5f, 100.0f));
        testsupport::writeFile(dir.path() / "cube.x", cubeModel);
        // Top row red, green; bottom row blue, white.
        const auto bmp = fixtures::bmpFile({}, 2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
        testsupport::writeFile(dir.path() / "quads.bmp", std::string(bmp.begin(), bmp.end()));
        object = std::make_unique<GraphicObject>(dir.path().string(), "cube.x", textures);
        ASSERT_EQ(object->load(), 0);
        textures.restoreAll(device.get());
    }

    std::unique_ptr<Device3D> device;
    testsupport::TempDir dir;
    TextureManager textures {dir.path().string()};
    std::unique_ptr<GraphicObject> object;
};

TEST_F(GraphicObjectRender, ATexturedLitCubeFromAFile) {
    // The light comes in at 0.8 to the front face's normal: the texels are scaled by 0.8.
    Light light;
    light.direction = {0, 0.6f, 0.8f};
    ASSERT_TRUE(device->setLight(0, light));
    ASSERT_TRUE(device->lightEnable(0, true));
    device->setTransform(TransformState::World, Matrix::translation(0, 0, 3));
    ASSERT_TRUE(device->clear(clearTarget | clearZBuffer, clearGrey, 1.0f));
    EXPECT_EQ(object->render(*device, 0), 0);

    const Image image = device->readPixels();
    constexpr int quarter = 8; // the face spans about 31 pixels around the centre
    const struct {
        int x, y;
        int r, g, b;
    } samples[] = {
        {size / 2 - quarter, size / 2 - quarter, 204, 0, 0},     // red, top left
        {size / 2 + quarter, size / 2 - quarter, 0, 204, 0},     // green, top right
        {size / 2 - quarter, size / 2 + quarter, 0, 0, 204},     // blue, bottom left
        {size / 2 + quarter, size / 2 + quarter, 204, 204, 204}, // white, bottom right
        {2, 2, 0x40, 0x40, 0x40},                                // background
    };
    for (const auto& s : samples) {
        const std::uint8_t* p = image.pixel(s.x, s.y);
        EXPECT_NEAR(p[0], s.r, 3) << s.x << "," << s.y;
        EXPECT_NEAR(p[1], s.g, 3) << s.x << "," << s.y;
        EXPECT_NEAR(p[2], s.b, 3) << s.x << "," << s.y;
    }
    // The caller's world transform and texture are back.
    EXPECT_EQ(device->getTransform(TransformState::World), Matrix::translation(0, 0, 3));
    EXPECT_EQ(device->getTexture(0), nullptr);

    // Without the light only the (black) ambient is left.
    device->lightEnable(0, false);
    ASSERT_TRUE(device->clear(clearTarget | clearZBuffer, clearGrey, 1.0f));
    object->render(*device, 0);
    EXPECT_EQ(device->readPixels().argb(size / 2 - quarter, size / 2 - quarter) & 0xFFFFFF, 0u);
}

TEST_F(GraphicObjectRender, RenderCallsPutBackWhatTheyChangeExceptTheFillMode) {
    device->setRenderState(RenderState::AlphaTestEnable, 0);
    device->setRenderState(RenderState::AlphaBlendEnable, 0);
    device->setRenderState(RenderState::ZEnable, 1);
    const Matrix view = Matrix::translation(0, 0, 1);
    device->setTransform(TransformState::View, view);

    object->render(*device, GraphicObject::wireframeFlag);
    EXPECT_EQ(device->getRenderState(RenderState::FillMode), Fill::Wireframe);
    EXPECT_EQ(device->getRenderState(RenderState::AlphaBlendEnable), 0u);

    object->renderAt(*device, 0, Matrix::translation(0, 0, 3));
    EXPECT_EQ(device->getRenderState(RenderState::FillMode), Fill::Solid);
    EXPECT_EQ(device->getRenderState(RenderState::AlphaTestEnable), 0u);
    EXPECT_EQ(device->getTransform(TransformState::World), Matrix::identity());

    object->renderOverlay(*device, 0);
    EXPECT_EQ(device->getRenderState(RenderState::ZEnable), 1u);
    EXPECT_EQ(device->getTransform(TransformState::View), view);
}

} // namespace
