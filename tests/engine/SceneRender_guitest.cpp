// Textures restored on a real device, and meshes drawn through it in the two passes, read back.

#include "engine/PolygonCountHook.h"
#include "engine/SceneFrame.h"
#include "engine/SceneMesh.h"
#include "engine/TextureManager.h"

#include "ErrorLogTail.h"
#include "PictureFixtures.h"
#include "support/TempDir.h"

#include "platform/gfx/Device3D.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform::gfx;

namespace {

// Width and height are equal to match the aspect ratio of 1 in the projection, and the middle of
// the picture is pixel 32.
constexpr int size = 64;
constexpr Argb clearBlack = 0xFF000000;

// An unlit material of one colour (emissive) with the given diffuse alpha and blue.
Material flat(float r, float g, float b, float alpha, float diffuseBlue = 0) {
    // With diffuse red and green at 0 and no ambient, the emissive part gives the colour and no
    // light has to be set up. Alpha and diffuse blue are parameters because the choice of pass
    // depends on both.
    return {{0, 0, diffuseBlue, alpha}, {}, {}, {r, g, b, 0}, 0};
}

// Appends a camera-facing square of half side h at depth z as two triangles of slot i.
void addSquare(SceneMesh& mesh, int i, float h, float z) {
    // Indices count from the start of the mesh's shared vertex list, so a second square starts at
    // 4. Taking the base after the vertices were added would point the triangles past them.
    const auto base = static_cast<std::uint16_t>(mesh.vertices().size());
    mesh.vertices().push_back({-h, h, z, 0, 0, -1, 0, 0});
    mesh.vertices().push_back({h, h, z, 0, 0, -1, 1, 0});
    mesh.vertices().push_back({-h, -h, z, 0, 0, -1, 0, 1});
    mesh.vertices().push_back({h, -h, z, 0, 0, -1, 1, 1});
    // Both triangles, 0-1-2 and 2-1-3, run clockwise as the camera sees them. Reversing one would
    // turn it away from the viewer, and culling could drop half the square.
    for (const int k : {0, 1, 2, 2, 1, 3}) {
        mesh.slot(i).indices.push_back(static_cast<std::uint16_t>(base + k));
    }
}

// Gives each test its own device, its own folder for pictures and a polygon counter fed by the
// global hook. The view is left as the device starts with it, so squares are placed in front of
// the camera by their z alone.
class SceneRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        device = Device3D::create(size, size);
        ASSERT_NE(device, nullptr) << Device3D::lastCreateError();
        // The field of view is 45 degrees (π / 4). At depth z half the picture covers z ·
        // tan(22.5°), so about 2.07 units at depth 5 fill 32 pixels; the pixel positions checked
        // below follow from this.
        device->setTransform(TransformState::Projection, Matrix::perspective(0.7853982f, 1, 0.5f, 900.0f));
        // The hook adds up, so a test that wants the count of one pass has to zero polygons first.
        setPolygonCountHook([this](int count) { polygons += count; });
    }
    // The hook is global and holds a pointer to this fixture, so it must be cleared before the
    // fixture is destroyed.
    void TearDown() override { setPolygonCountHook({}); }

    // Both passes as a model draws them: opaque, then blended.
    void drawBothPasses(SceneNode& root) {
        // A failed ASSERT here leaves this helper but not the test that called it.
        ASSERT_TRUE(device->clear(clearTarget | clearZBuffer, clearBlack, 1.0f));
        root.render(*device, 0);
        device->setRenderState(RenderState::AlphaBlendEnable, 1);
        // These factors give source · alpha + target · (1 - alpha), so the opaque pass has to be
        // in the target before anything blends over it.
        device->setRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
        device->setRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
        root.render(*device, SceneNode::translucentPass);
    }

    // The alpha of every pixel of a texture's surface, row by row.
    static std::vector<int> alphas(const TextureHolder& holder) {
        std::vector<int> out;
        // The holder must have a surface by now, as the pointer is used unchecked.
        const Image& image = holder.surface()->image();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                out.push_back(image.pixel(x, y)[3]);
            }
        }
        return out;
    }

    // Pixels are 0xRRGGBB with the top row first, the same order in which alphas() reads them
    // back, so expected values can be listed side by side with the picture.
    void writeBmp(const std::string& name, int w, int h, const std::vector<std::uint32_t>& pixels) {
        const auto bytes = fixtures::bmpFile({}, w, h, pixels);
        testsupport::writeFile(dir.path() / name, std::string(bytes.begin(), bytes.end()));
    }

    std::unique_ptr<Device3D> device;
    testsupport::TempDir dir;
    int polygons {0};
};

} // namespace

TEST_F(SceneRenderTest, ColourKeysCompareTheStoredColourExactly) {
    // 24-bit, 2 x 2: top-left colour, the same colour one step bluer, white, black.
    writeBmp("keyed.bmp", 2, 2, {0x102030, 0x102031, 0xFFFFFF, 0x000000});
    // The second pixel differs from the top-left key by one step of blue and keeps alpha 255, so
    // there is no tolerance. With both the white and the black flag set, just the black pixel
    // turns clear.
    const struct {
        const char* what;
        bool on;
        std::uint32_t flags;
        std::vector<int> alpha;
    } cases[] = {
        {"top-left key", true, TextureHolder::alphaTopLeftKey, {0, 255, 255, 255}},
        {"white key", true, TextureHolder::alphaWhiteKey, {255, 255, 0, 255}},
        {"black key wins over white",
         true,
         TextureHolder::alphaWhiteKey | TextureHolder::alphaBlackKey,
         {255, 255, 255, 0}},
        {"alpha off", false, TextureHolder::alphaTopLeftKey, {255, 255, 255, 255}},
    };
    // A new manager for each case gives a new holder, so no flags or surface carry over from the
    // case before.
    for (const auto& c : cases) {
        TextureManager manager(dir.path().string());
        const auto holder = manager.addTexture("keyed.bmp");
        ASSERT_NE(holder, nullptr);
        // The key is set before restoring because alpha is worked out while the surface is made
        // from the picture.
        holder->setHasAlpha(c.on, c.flags, "");
        manager.restoreAll(device.get());
        ASSERT_NE(holder->surface(), nullptr) << c.what;
        EXPECT_EQ(alphas(*holder), c.alpha) << c.what;
        // The colours themselves are untouched.
        EXPECT_EQ(holder->surface()->image().argb(1, 0) & 0xFFFFFF, 0x102031u) << c.what;
    }
}

TEST_F(SceneRenderTest, AlphaFromBitmapTakesTheBlueOfASameSizePicture) {
    writeBmp("tex.bmp", 2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
    // The second mask pixel has full red and green but blue 0x80, and the alpha becomes 0x80. The
    // mask is therefore read by its blue channel and not by its brightness.
    writeBmp("mask.bmp", 2, 2, {0x000000, 0xFFFF80, 0x0000FF, 0x402010});
    writeBmp("small.bmp", 1, 1, {0x0000FF});
    TextureManager manager(dir.path().string());
    const auto holder = manager.addTexture("tex.bmp");
    ASSERT_NE(holder, nullptr);
    holder->setHasAlpha(true, TextureHolder::ALPHA_FROM_BITMAP, (dir.path() / "mask.bmp").string());
    holder->restoreTexture(device.get());
    EXPECT_EQ(alphas(*holder), (std::vector<int> {0, 0x80, 0xFF, 0x10}));

    holder->setHasAlpha(true, TextureHolder::ALPHA_FROM_BITMAP, (dir.path() / "small.bmp").string());
    // A mask of the wrong size does not stop the restore: the texture still gets its surface, with
    // alpha 255 throughout in place of the values from the first mask.
    holder->restoreTexture(device.get());
    EXPECT_EQ(alphas(*holder), (std::vector<int> {255, 255, 255, 255}));
    EXPECT_EQ(fixtures::lastErrorLogText(),
              "in ALPHA_FROM_BITMAP the alpha bitmap and the texture are not the same size tex.bmp");

    const std::string missing = (dir.path() / "none.bmp").string();
    holder->setHasAlpha(true, TextureHolder::ALPHA_FROM_BITMAP, missing);
    holder->restoreTexture(device.get());
    EXPECT_EQ(alphas(*holder), (std::vector<int> {255, 255, 255, 255}));
    EXPECT_EQ(fixtures::lastErrorLogText(),
              "TextureHolder::setHasAlpha failed to load the alpha texture: " + missing);
}

TEST_F(SceneRenderTest, SlotsAreDrawnInThePassOfTheirMesh) {
    // The two numbers say how often the slot is drawn in each pass. Alpha 1 is opaque and 0.5
    // translucent, but at alpha 0 the blue decides: 0.5 is drawn in neither pass and 1 in the
    // translucent one.
    const struct {
        const char* what;
        Material material;
        int opaquePass;
        int translucentPass;
    } cases[] = {
        {"alpha 1", flat(1, 1, 1, 1.0f), 1, 0},
        {"alpha 0.5", flat(1, 1, 1, 0.5f), 0, 1},
        {"alpha 0 and blue 0.5", flat(1, 1, 1, 0.0f, 0.5f), 0, 0},
        {"alpha 0 and blue 1", flat(1, 1, 1, 0.0f, 1.0f), 0, 1},
    };
    // A square has two triangles, so 7 can only come from setFaceCount(): the hook reports the
    // count that was set, not one worked out from the indices.
    constexpr int faces = 7;
    for (const auto& c : cases) {
        SceneFrame root;
        // The parent takes ownership and returns the node. The cast is valid because the node was
        // made as a SceneMesh, and the pointer lasts as long as root.
        auto* mesh = static_cast<SceneMesh*>(root.addChild(std::make_unique<SceneMesh>()));
        mesh->setFaceCount(faces);
        mesh->setMaterialCount(1);
        mesh->setSlotMaterial(0, c.material);
        addSquare(*mesh, 0, 1, 5);
        polygons = 0;
        root.render(*device, 0);
        EXPECT_EQ(polygons, faces * c.opaquePass) << c.what;
        polygons = 0;
        root.render(*device, SceneNode::translucentPass);
        EXPECT_EQ(polygons, faces * c.translucentPass) << c.what;
    }
}

TEST_F(SceneRenderTest, TheTranslucentSlotBlendsOverTheOpaqueOne) {
    // One mesh, two slots: an opaque red square behind, a half-transparent blue one in front in
    // the middle. The mesh is translucent, so both slots draw in the blended pass, in order.
    SceneFrame root;
    auto* mesh = static_cast<SceneMesh*>(root.addChild(std::make_unique<SceneMesh>()));
    mesh->setMaterialCount(2);
    mesh->setSlotMaterial(0, flat(1, 0, 0, 1.0f));
    mesh->setSlotMaterial(1, flat(0, 0, 1, 0.5f));
    addSquare(*mesh, 0, 1.2f, 5);
    // Blue must come in the later slot. Drawn first, it would blend with the black background and
    // not with the red square.
    addSquare(*mesh, 1, 0.5f, 4);
    drawBothPasses(root);
    const Image image = device->readPixels();
    const std::uint8_t* middle = image.pixel(size / 2, size / 2);
    // Blue at alpha 0.5 gives 0.5 · 255, and the red behind keeps the other half, so both come to
    // about 128. The margin of 3 allows for rounding.
    EXPECT_NEAR(middle[0], 128, 3) << "red behind, half covered";
    EXPECT_EQ(middle[1], 0);
    EXPECT_NEAR(middle[2], 128, 3) << "blue in front at alpha 0.5";
    // At depth 5 the red square reaches about 18 pixels from the middle, and at depth 4 the blue
    // one about 10. Fourteen pixels to the left is thus inside red and outside blue.
    EXPECT_EQ(image.argb(size / 2 - 14, size / 2), 0xFFFF0000u) << "the red square alone";
    EXPECT_EQ(image.argb(1, 1), clearBlack);
}

namespace {

// One white square of the given texture, as a mesh under root.
SceneMesh* addTexturedSquare(SceneFrame& root, TextureManager& manager, const char* textureName) {
    auto* mesh = static_cast<SceneMesh*>(root.addChild(std::make_unique<SceneMesh>()));
    mesh->setMaterialCount(1);
    // White diffuse and ambient with no emissive part: the square needs light to be seen. The
    // tests set a white device ambient, under which the texture's colour comes through unchanged.
    mesh->setSlotMaterial(0, {{1, 1, 1, 1}, {1, 1, 1, 1}, {}, {}, 0});
    mesh->slot(0).textureName = textureName;
    mesh->slot(0).texture = manager.addTexture(textureName);
    addSquare(*mesh, 0, 2, 5);
    return mesh;
}

} // namespace

TEST_F(SceneRenderTest, ALostTextureIsLoggedAndRestoredWhileDrawing) {
    writeBmp("tree.bmp", 1, 1, {0x00FF00});
    TextureManager manager(dir.path().string());
    SceneFrame root;
    SceneMesh* mesh = addTexturedSquare(root, manager, "tree.bmp");
    device->setAmbient(0xFFFFFFFF);
    // The material has alpha 1, so the mesh is drawn in the opaque pass alone. Green in the
    // picture after this one call shows that the surface was restored in time for the same draw.
    drawBothPasses(root); // never restored: no surface yet
    EXPECT_EQ(fixtures::lastErrorLogText(), "ERROR texture surface is lost tree.bmp");
    ASSERT_NE(mesh->slot(0).texture->surface(), nullptr);
    EXPECT_EQ(device->readPixels().argb(size / 2, size / 2), 0xFF00FF00u);

    // A texture whose restore fails stays without a surface: checked, logged, never touched.
    mesh->slot(0).texture->changeTextureImage((dir.path() / "gone.bmp").string());
    drawBothPasses(root);
    EXPECT_EQ(mesh->slot(0).texture->surface(), nullptr);
    EXPECT_EQ(fixtures::lastErrorLogText(),
              "DX  in RestoreFromBitmap. failed in pDD->CreateSurface  in texture:  "
              "tree.bmp no image");
}

TEST_F(SceneRenderTest, ATextureThatCannotBeMadeIsTriedOncePerDevice) {
    writeBmp("tree.bmp", 1, 1, {0x00FF00});
    TextureManager manager(dir.path().string());
    SceneFrame root;
    SceneMesh* mesh = addTexturedSquare(root, manager, "tree.bmp");
    TextureHolder& texture = *mesh->slot(0).texture;
    texture.changeTextureImage((dir.path() / "gone.bmp").string()); // no picture: no surface can be made

    // The test compares growth and not totals, because the log may already hold lines.
    const std::size_t linesBefore = fixtures::errorLogLineCount();
    for (int frame = 0; frame < 50; ++frame) {
        drawBothPasses(root);
    }
    EXPECT_EQ(texture.surface(), nullptr);
    // Fifty frames of two passes add two lines in all. A failed restore has to be remembered, or
    // each frame would try and log again.
    EXPECT_EQ(fixtures::errorLogLineCount(), linesBefore + 2) << "the loss and the failed restore, once";

    // A re-created device gets one try of its own.
    device = Device3D::create(size, size);
    ASSERT_NE(device, nullptr) << Device3D::lastCreateError();
    // Projection and ambient belong to the device, so what was set on the old one has to be set
    // again here.
    device->setTransform(TransformState::Projection, Matrix::perspective(0.7853982f, 1, 0.5f, 900.0f));
    device->setAmbient(0xFFFFFFFF);
    for (int frame = 0; frame < 50; ++frame) {
        drawBothPasses(root);
    }
    // Two lines from the first device and two from the second: the remembered failure counts for
    // one device only.
    EXPECT_EQ(fixtures::errorLogLineCount(), linesBefore + 4);

    // A new picture is tried at the next frame, on the same device.
    texture.changeTextureImage((dir.path() / "tree.bmp").string());
    drawBothPasses(root);
    ASSERT_NE(texture.surface(), nullptr);
    EXPECT_EQ(device->readPixels().argb(size / 2, size / 2), 0xFF00FF00u);
}

TEST_F(SceneRenderTest, AutoRotationTurnsOncePerRenderOfAFrameWithChildren) {
    SceneFrame root;
    auto* spinning = static_cast<SceneFrame*>(root.addChild(std::make_unique<SceneFrame>()));
    // The angle is in radians and is added per render call, not per unit of time, so the speed
    // depends on how many passes are drawn.
    spinning->setAutoRotation({0, 1, 0}, 2.0f);
    auto* mesh = static_cast<SceneMesh*>(spinning->addChild(std::make_unique<SceneMesh>()));
    mesh->setMaterialCount(1);
    mesh->setSlotMaterial(0, flat(1, 1, 1, 1));
    // At depth 0 the square lies in front of the near plane at 0.5 and is not visible. The mesh is
    // here to give the frame a child, without which it would not turn.
    addSquare(*mesh, 0, 1, 0);
    auto* empty = static_cast<SceneFrame*>(root.addChild(std::make_unique<SceneFrame>()));
    empty->setAutoRotation({0, 1, 0}, 2.0f);

    drawBothPasses(root); // two passes: two turns
    EXPECT_FLOAT_EQ(spinning->rotationAngle(), 4.0f);
    root.render(*device, 0);
    // 6 is still below a full turn of about 6.283, so nothing is taken off yet. The next call
    // reaches 8, which leaves about 1.717.
    EXPECT_FLOAT_EQ(spinning->rotationAngle(), 6.0f);
    root.render(*device, 0); // 8 exceeds a full turn: wrapped once
    EXPECT_NEAR(spinning->rotationAngle(), 8.0f - SceneFrame::fullTurn, 1e-5);
    // This frame has the same rotation set but no children, so it keeps its angle through all four
    // renders.
    EXPECT_EQ(empty->rotationAngle(), 0.0f);
    EXPECT_EQ(device->getTransform(TransformState::World), Matrix::identity()) << "the world is put back";
}
