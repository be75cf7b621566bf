// Draws through the device into its off-screen target and checks pixels read back.

#include "platform/gfx/Device3D.h"
#include "platform/gfx/Surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using namespace platform::gfx;

namespace {

// Width and height alike, so the centre falls at 32 and a quad from 0 to 64 covers the whole
// target.
constexpr int size = 64;
// Opaque, so a pixel can be compared with it as a whole, alpha included, to tell that nothing was
// drawn there.
constexpr Argb clearBlue = 0xFF0000FF;
// The key carries no alpha byte; texels meant to match it get 0xFF000000 added when they are
// written.
constexpr std::uint32_t magenta = 0xFF00FF;

class Device3DTest : public ::testing::Test {
protected:
    // Each test gets a new device, so states, lights and textures set by one don't reach the next.
    // A fatal failure here keeps the test body from running with a null device. The angle
    // 0.7853982 is a quarter of pi: at z = 5 half the view height is 5 × tan(22.5°) ≈ 2.07 units,
    // which maps to 32 pixels.
    void SetUp() override {
        device = Device3D::create(size, size);
        ASSERT_NE(device, nullptr) << Device3D::lastCreateError();
        device->setTransform(TransformState::Projection, Matrix::perspective(0.7853982f, 1, 0.5f, 900.0f));
    }

    // The sum runs from 0 to 765 and leaves alpha out.
    int brightness(const Image& image, int x, int y) {
        const std::uint8_t* p = image.pixel(x, y);
        return p[0] + p[1] + p[2];
    }

    // A screen-space quad of one colour at depth z, as a strip.
    void drawQuad(float x0, float y0, float x1, float y1, float z, Argb color) {
        // Top left, top right, bottom left makes the first triangle clockwise on screen, which the
        // default culling keeps. The last two values run from 0 to 1 across the quad as texture
        // coordinates.
        const TLVertex quad[4] = {{x0, y0, z, 1, color, 0, 0, 0},
                                  {x1, y0, z, 1, color, 0, 1, 0},
                                  {x0, y1, z, 1, color, 0, 0, 1},
                                  {x1, y1, z, 1, color, 0, 1, 1}};
        // A fatal failure returns from this helper alone; the calling test goes on to its own
        // checks.
        ASSERT_TRUE(device->drawPrimitive(PrimitiveType::TriangleStrip, quad, 4));
    }

    std::unique_ptr<Device3D> device;
};

} // namespace

TEST_F(Device3DTest, LitTexturedColourKeyedQuadIsBrighterTowardsItsLight) {
    // 2×2 texture: white except the bottom-right texel, which has the key colour.
    Image texels(2, 2);
    texels.setArgb(0, 0, 0xFFFFFFFF);
    texels.setArgb(1, 0, 0xFFFFFFFF);
    texels.setArgb(0, 1, 0xFFFFFFFF);
    texels.setArgb(1, 1, 0xFF000000 | magenta);
    Surface texture(texels);
    texture.setColorKey(magenta);

    // Two triangles facing the camera at z = 5, filling most of the view, normals towards it.
    const Vertex vertices[4] = {{-1.2f, 1.2f, 5, 0, 0, -1, 0, 0},
                                {1.2f, 1.2f, 5, 0, 0, -1, 1, 0},
                                {-1.2f, -1.2f, 5, 0, 0, -1, 0, 1},
                                {1.2f, -1.2f, 5, 0, 0, -1, 1, 1}};
    // Both triangles run clockwise as the camera sees them, so the default culling keeps them: top
    // left, top right, bottom left, then bottom left, top right, bottom right.
    const std::uint16_t indices[6] = {0, 1, 2, 2, 1, 3};

    Light light;
    light.type = LightType::Point;
    light.color = {1, 1, 1, 0};
    // Left of the quad and one unit in front of its plane. With the normal (0, 0, -1) the cosine
    // is 1/√(2.8² + 1.2² + 1²) ≈ 0.31 at the left corners and 1/√(5.2² + 1.2² + 1²) ≈ 0.18 at the
    // right ones, so brightness falls from left to right.
    light.position = {-4, 0, 4};
    light.range = 100;
    light.attenuation0 = 1;
    ASSERT_TRUE(device->setLight(0, light));
    ASSERT_TRUE(device->lightEnable(0, true));
    device->setMaterial({{1, 1, 1, 1}, {1, 1, 1, 1}, {}, {}, 0});
    device->setTexture(0, &texture);
    // The colour key needs the alpha test to take effect: pixels pass when their alpha is above
    // 127, which the opaque white texels meet and the keyed one must not.
    device->setRenderState(RenderState::AlphaTestEnable, 1);
    device->setRenderState(RenderState::AlphaFunc, Cmp::Greater);
    device->setRenderState(RenderState::AlphaRef, 127);

    ASSERT_TRUE(device->clear(clearTarget | clearZBuffer, clearBlue, 1.0f));
    ASSERT_TRUE(device->beginScene());
    ASSERT_TRUE(device->drawIndexedPrimitive(PrimitiveType::TriangleList, vertices, 4, indices, 6));
    ASSERT_TRUE(device->endScene());
    const Image image = device->readPixels();

    // The quad spans about x, y in 14..50; the texel quarters split at 32.
    const int left = brightness(image, 18, 18);
    // The same row as the left sample and also over a white texel, so the two differ by the light
    // alone.
    const int right = brightness(image, 44, 18);
    EXPECT_GT(left, 0);
    EXPECT_GT(left, right + 60) << "left " << left << " right " << right;
    const std::uint8_t* lit = image.pixel(18, 18);
    EXPECT_EQ(lit[0], lit[1]);
    EXPECT_EQ(lit[1], lit[2]) << "white light on a white texture stays grey";
    // With x and y both past 32 this is the bottom-right quarter, where the keyed texel lies.
    EXPECT_EQ(image.argb(44, 44), clearBlue) << "keyed texels are dropped by the alpha test";
    // Rows 20 and 44 lie about equally far from the middle, at the height of the light, and column
    // 20 has white texels in both halves. The mask leaves alpha out of the comparison.
    EXPECT_EQ(image.argb(20, 44) & 0xFFFFFF, image.argb(20, 20) & 0xFFFFFF)
        << "the light varies along x only";
    EXPECT_EQ(image.argb(2, 2), clearBlue) << "outside the quad";
}

// No light is enabled here, so the ambient term is the one source of brightness. The texel matches
// the key but must still show, because the alpha test stays at its default.
TEST_F(Device3DTest, AmbientAloneLightsAndKeyIsIgnoredWithoutAlphaTest) {
    Image texels(1, 1);
    texels.setArgb(0, 0, 0xFF000000 | magenta);
    Surface texture(texels);
    texture.setColorKey(magenta);
    const Vertex triangle[3] = {
        {-3, 3, 5, 0, 0, -1, 0, 0}, {3, 3, 5, 0, 0, -1, 1, 0}, {0, -3, 5, 0, 0, -1, 0, 1}};
    device->setMaterial({{1, 1, 1, 1}, {1, 1, 1, 1}, {}, {}, 0});
    device->setAmbient(0xFF414141);
    device->setTexture(0, &texture);
    ASSERT_TRUE(device->clear(clearTarget | clearZBuffer, clearBlue, 1.0f));
    ASSERT_TRUE(device->drawPrimitive(PrimitiveType::TriangleList, triangle, 3));
    const std::uint8_t* p = device->readPixels().pixel(32, 24);
    // Magenta texel × ambient 0x41.
    EXPECT_NEAR(p[0], 0x41, 1);
    // Magenta has no green, so the product is exactly zero and needs no tolerance.
    EXPECT_EQ(p[1], 0);
    EXPECT_NEAR(p[2], 0x41, 1);
}

TEST_F(Device3DTest, UntexturedMaterialKeepsItsColourAndAlphaForBlending) {
    const Vertex triangle[3] = {
        {-3, 3, 5, 0, 0, -1, 0, 0}, {3, 3, 5, 0, 0, -1, 1, 0}, {0, -3, 5, 0, 0, -1, 0, 1}};
    // Diffuse and ambient are black and no light is on, so the red comes from the emissive colour.
    // That colour has alpha 0; the expected half-and-half blend therefore shows that the alpha of
    // 0.5 is taken from elsewhere in the material.
    device->setMaterial({{0, 0, 0, 0.5f}, {0, 0, 0, 0.5f}, {}, {1, 0, 0, 0}, 0});
    device->setRenderState(RenderState::AlphaBlendEnable, 1);
    device->setRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
    device->setRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
    ASSERT_TRUE(device->clear(clearTarget | clearZBuffer, clearBlue, 1.0f));
    ASSERT_TRUE(device->drawPrimitive(PrimitiveType::TriangleList, triangle, 3));
    const std::uint8_t* p = device->readPixels().pixel(32, 24);
    // Red is 255 × 0.5 from the source and blue 255 × (1 - 0.5) from the screen, both about 128.
    EXPECT_NEAR(p[0], 128, 2);
    EXPECT_EQ(p[1], 0);
    EXPECT_NEAR(p[2], 128, 2);
}

TEST_F(Device3DTest, BlendFactorsCombineSourceAndScreen) {
    // Screen grey 0x80 everywhere, source colour 0x40 in red only.
    const struct {
        std::uint32_t src, dest;
        int red, green;
    } cases[] = {
        {Blend::One, Blend::One, 0x80 + 0x40, 0x80},
        {Blend::Zero, Blend::InvSrcColor, 0x80 * (255 - 0x40) / 255, 0x80},
        {Blend::SrcColor, Blend::InvSrcColor, (0x40 * 0x40 + 0x80 * (255 - 0x40)) / 255, 0x80},
        {Blend::DestColor, Blend::One, 0x80 + 0x40 * 0x80 / 255, 0x80},
        {Blend::InvDestColor, Blend::InvSrcColor, (0x40 * (255 - 0x80) + 0x80 * (255 - 0x40)) / 255, 0x80},
        {Blend::One, Blend::Zero, 0x40, 0},
    };
    device->setRenderState(RenderState::AlphaBlendEnable, 1);
    // Without the depth test the quads draw whatever the depth buffer holds, so the clear in the
    // loop can leave it out.
    device->setRenderState(RenderState::ZEnable, 0);
    for (const auto& c : cases) {
        device->setRenderState(RenderState::SrcBlend, c.src);
        device->setRenderState(RenderState::DestBlend, c.dest);
        // Clearing in every round puts the grey back; otherwise a case would blend with the result
        // of the one before.
        ASSERT_TRUE(device->clear(clearTarget, 0xFF808080, 1.0f));
        drawQuad(8, 8, 56, 56, 0.5f, 0xFF400000);
        const std::uint8_t* p = device->readPixels().pixel(32, 32);
        EXPECT_NEAR(p[0], c.red, 2) << "blend " << c.src << ", " << c.dest;
        EXPECT_NEAR(p[1], c.green, 2) << "blend " << c.src << ", " << c.dest;
    }
}

// The steps build on each other: both the states and the depth buffer carry over, so their order
// matters. Stored depth is 0.3 after the first pair of quads and 0.6 after the GREATER draw, and
// it stays 0.6 to the end.
TEST_F(Device3DTest, DepthTestWritesAndBiasDecideWhatShows) {
    ASSERT_TRUE(device->clear(clearTarget | clearZBuffer, clearBlue, 1.0f));
    drawQuad(0, 0, 64, 64, 0.3f, 0xFFFF0000);
    drawQuad(0, 0, 64, 64, 0.6f, 0xFF00FF00); // behind: hidden
    EXPECT_EQ(device->readPixels().argb(10, 10), 0xFFFF0000);

    device->setRenderState(RenderState::ZFunc, Cmp::Greater);
    drawQuad(0, 0, 64, 64, 0.6f, 0xFF00FF00); // farther passes GREATER
    EXPECT_EQ(device->readPixels().argb(10, 10), 0xFF00FF00);

    device->setRenderState(RenderState::ZFunc, Cmp::LessEqual);
    device->setRenderState(RenderState::ZWriteEnable, 0);
    drawQuad(0, 0, 64, 64, 0.1f, 0xFFFFFFFF); // nearer, drawn but does not write depth
    // Had the white quad stored its 0.1, this one at 0.2 would fail LESSEQUAL and the pixel would
    // stay white.
    drawQuad(0, 0, 64, 64, 0.2f, 0xFF000000); // still passes against 0.6
    EXPECT_EQ(device->readPixels().argb(10, 10), 0xFF000000);

    device->setRenderState(RenderState::ZEnable, 0);
    // At 0.99 this would fail against the stored 0.6 if the depth test were still on.
    drawQuad(0, 0, 64, 64, 0.99f, 0xFF123456);
    EXPECT_EQ(device->readPixels().argb(10, 10), 0xFF123456) << "without z everything draws";
}

TEST_F(Device3DTest, CounterClockwiseScreenTrianglesAreCulledByDefault) {
    const TLVertex clockwise[3] = {{8, 8, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0},
                                   {56, 8, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0},
                                   {8, 56, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0}};
    // Swapping the last two corners reverses the winding and keeps the same area, so one sample
    // point serves both triangles.
    const TLVertex counterClockwise[3] = {clockwise[0], clockwise[2], clockwise[1]};
    const struct {
        // The cull mode names the winding that is dropped, not the one that is kept.
        std::uint32_t cull;
        const TLVertex* triangle;
        bool drawn;
    } cases[] = {
        {Cull::CounterClockwise, clockwise, true}, {Cull::CounterClockwise, counterClockwise, false},
        {Cull::Clockwise, clockwise, false},       {Cull::Clockwise, counterClockwise, true},
        {Cull::None, counterClockwise, true},
    };
    for (const auto& c : cases) {
        device->setRenderState(RenderState::CullMode, c.cull);
        ASSERT_TRUE(device->clear(clearTarget | clearZBuffer, clearBlue, 1.0f));
        ASSERT_TRUE(device->drawPrimitive(PrimitiveType::TriangleList, c.triangle, 3));
        // The slanted edge runs along x + y = 64, so (16, 16) is well inside the triangle. A
        // culled triangle leaves the clear colour there.
        EXPECT_EQ(device->readPixels().argb(16, 16) != clearBlue, c.drawn) << "cull " << c.cull;
    }
}

TEST_F(Device3DTest, ScreenVerticesLandOnThePixelsTheyName) {
    ASSERT_TRUE(device->clear(clearTarget | clearZBuffer, clearBlue, 1.0f));
    drawQuad(10, 20, 30, 40, 0.5f, 0xFFFFFFFF);
    const Image image = device->readPixels();
    // The quad fills columns 10 to 29 and rows 20 to 39: left and top edges are included, right
    // and bottom ones are not. Each outside sample leaves the quad in one direction, so a failure
    // names the edge that moved.
    EXPECT_EQ(image.argb(10, 20), 0xFFFFFFFF);
    EXPECT_EQ(image.argb(29, 39), 0xFFFFFFFF);
    EXPECT_EQ(image.argb(9, 20), clearBlue);
    EXPECT_EQ(image.argb(30, 39), clearBlue);
    EXPECT_EQ(image.argb(10, 40), clearBlue);
}

TEST_F(Device3DTest, TextureStageOperationsAndArguments) {
    Image texels(1, 1);
    texels.setArgb(0, 0, 0x80FF8000); // alpha 0x80, orange
    Surface texture(texels);
    device->setTexture(0, &texture);
    device->setRenderState(RenderState::ZEnable, 0);
    using TSS = TextureStageState;
    // The alpha operation of stage 0 keeps its default, so alpha is the texel's 0x80 even where
    // the colour comes from the vertex. Modulate gives green 0x80 × 0x80 / 0xFF ≈ 0x40; Add
    // saturates, so 0x80 + 0x80 becomes 0xFF. Disabling stage 0 ends the chain before the texture
    // is used and leaves the vertex colour with its alpha of 0xFF.
    const struct {
        std::uint32_t colorOp, colorArg1, colorArg2;
        std::uint32_t stage1Op;
        Argb expected; // with the vertex colour 0xFF808080 and blending off
    } cases[] = {
        {TextureOp::SelectArg1, TextureArg::Texture, TextureArg::Diffuse, TextureOp::Disable, 0x80FF8000},
        {TextureOp::SelectArg2, TextureArg::Texture, TextureArg::Diffuse, TextureOp::Disable, 0x80808080},
        {TextureOp::Modulate, TextureArg::Texture, TextureArg::Diffuse, TextureOp::Disable, 0x80804000},
        {TextureOp::Add, TextureArg::Texture, TextureArg::Diffuse, TextureOp::Disable, 0x80FFFF80},
        {TextureOp::SelectArg1, TextureArg::Texture | TextureArg::Complement, TextureArg::Diffuse,
         TextureOp::Disable, 0x80007FFF},
        {TextureOp::SelectArg1, TextureArg::Texture | TextureArg::AlphaReplicate, TextureArg::Diffuse,
         TextureOp::Disable, 0x80808080},
        {TextureOp::Disable, TextureArg::Texture, TextureArg::Diffuse, TextureOp::Disable, 0xFF808080},
        // Stage 1 modulates the result of stage 0 with the diffuse colour once more.
        {TextureOp::SelectArg1, TextureArg::Texture, TextureArg::Diffuse, TextureOp::Modulate, 0x80804000},
        // A set-up met before draws as it did then.
        {TextureOp::Modulate, TextureArg::Texture, TextureArg::Diffuse, TextureOp::Disable, 0x80804000},
    };
    for (const auto& c : cases) {
        device->setTextureStageState(0, TSS::ColorOp, c.colorOp);
        device->setTextureStageState(0, TSS::ColorArg1, c.colorArg1);
        device->setTextureStageState(0, TSS::ColorArg2, c.colorArg2);
        device->setTextureStageState(1, TSS::ColorOp, c.stage1Op);
        device->setTextureStageState(1, TSS::ColorArg1, TextureArg::Current);
        device->setTextureStageState(1, TSS::ColorArg2, TextureArg::Diffuse);
        // Stage 1 hands alpha through unchanged, so a case that enables it tests the colour
        // operation alone.
        device->setTextureStageState(1, TSS::AlphaOp, TextureOp::SelectArg1);
        device->setTextureStageState(1, TSS::AlphaArg1, TextureArg::Current);
        ASSERT_TRUE(device->clear(clearTarget, 0xFF000000, 1.0f));
        drawQuad(0, 0, 64, 64, 0.5f, 0xFF808080);
        const Argb got = device->readPixels().argb(32, 32);
        // Channels are compared one by one, because a rounding step of 1 in red would change the
        // packed value by 65536.
        for (int shift = 0; shift < 32; shift += 8) {
            EXPECT_NEAR(static_cast<int>((got >> shift) & 255), static_cast<int>((c.expected >> shift) & 255),
                        2)
                << std::hex << "op " << c.colorOp << " arg " << c.colorArg1 << " got " << got;
        }
    }
}

TEST_F(Device3DTest, ThirtyTwoLightSlotsAndOnlyThose) {
    Light light;
    light.type = LightType::Directional;
    light.direction = {0, 0, 1};
    // Weak enough that the sum stays below 1. If it saturated, a missing light would go unnoticed;
    // as it is, 31 lights would give about 237 and fail the check for 245.
    light.color = {0.03f, 0.03f, 0.03f, 0};
    for (int i = 0; i < Device3D::maxLights; ++i) {
        ASSERT_TRUE(device->setLight(i, light));
        ASSERT_TRUE(device->lightEnable(i, true));
    }
    // Valid slots are 0 to maxLights - 1; the first index past the end and a negative one must
    // both be refused.
    EXPECT_FALSE(device->setLight(Device3D::maxLights, light));
    EXPECT_FALSE(device->lightEnable(-1, true));
    const Vertex triangle[3] = {
        {-3, 3, 5, 0, 0, -1, 0, 0}, {3, 3, 5, 0, 0, -1, 1, 0}, {0, -3, 5, 0, 0, -1, 0, 1}};
    device->setMaterial({{1, 1, 1, 1}, {}, {}, {}, 0});
    ASSERT_TRUE(device->clear(clearTarget | clearZBuffer, 0xFF000000, 1.0f));
    ASSERT_TRUE(device->drawPrimitive(PrimitiveType::TriangleList, triangle, 3));
    // All 32 lights add up: 32 × 0.03 = 0.96.
    EXPECT_NEAR(device->readPixels().pixel(32, 24)[0], 245, 2);
}

TEST_F(Device3DTest, IndicesBeyondTheVerticesAreRefused) {
    const Vertex vertices[3] = {};
    // With three vertices the highest valid index is 2, so 3 is the smallest one that must be
    // refused.
    const std::uint16_t indices[3] = {0, 1, 3};
    EXPECT_FALSE(device->drawIndexedPrimitive(PrimitiveType::TriangleList, vertices, 3, indices, 3));
}

TEST_F(Device3DTest, StatesReadBackAsSetAndStartAtTheirDefaults) {
    // The defaults have to be read before this test sets a state of its own.
    EXPECT_EQ(device->getRenderState(RenderState::ZEnable), 1u);
    EXPECT_EQ(device->getRenderState(RenderState::SrcBlend), Blend::One);
    EXPECT_EQ(device->getRenderState(RenderState::DestBlend), Blend::Zero);
    EXPECT_EQ(device->getRenderState(RenderState::CullMode), Cull::CounterClockwise);
    EXPECT_EQ(device->getTextureStageState(0, TextureStageState::ColorOp), TextureOp::Modulate);
    EXPECT_EQ(device->getTextureStageState(1, TextureStageState::ColorOp), TextureOp::Disable);
    device->setRenderState(RenderState::ZBias, 16);
    EXPECT_EQ(device->getRenderState(RenderState::ZBias), 16u);
    Matrix world;
    // An element off the diagonal, so a matrix that came back transposed would compare unequal.
    world.m[3][0] = 7;
    device->setTransform(TransformState::World, world);
    EXPECT_EQ(device->getTransform(TransformState::World), world);
}
