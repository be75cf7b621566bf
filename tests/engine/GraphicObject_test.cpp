// Loading .x models into a GraphicObject: fans, materials, normals, texture coordinates,
// textures and flip-books, animation sets, and the files from downloaded packages that must fail
// safely. No device is needed.

#include "engine/GraphicObject.h"

#include "engine/SceneMesh.h"
#include "engine/TextureHolder.h"
#include "engine/TextureManager.h"

#include "PictureFixtures.h"
#include "support/TempDir.h"

#include "core/settings/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::string header = "xof 0302txt 0032\n";
const std::string whiteMaterial = "Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; }\n";

// Returns a copy, three indices per triangle, so the list stays valid after the next load.
std::vector<std::uint16_t> triangles(const SceneMesh& mesh, int slot) {
    return const_cast<SceneMesh&>(mesh).slot(slot).indices;
}

// "ErrorLog.txt" is shared by the tests running side by side in the folder, so a test looks
// for its line among those written since it started rather than at the end.
std::uintmax_t errorLogSize() {
    std::error_code error;
    // The error_code form does not throw when there is no log yet; the search then starts at 0.
    const std::uintmax_t size = std::filesystem::file_size("ErrorLog.txt", error);
    return error ? 0 : size;
}

// Each test has its own folder and a texture manager working on it. load replaces the object, so
// references taken from mesh() end with the next load.
class GraphicObjectLoad : public ::testing::Test {
protected:
    bool logged(const std::string& text) const {
        const std::string log = testsupport::readFile("ErrorLog.txt");
        return log.find(text, std::min<std::size_t>(m_logStart, log.size())) != std::string::npos;
    }

    // Writes the model text (after the header) as m.x and loads it.
    int load(const std::string& body) {
        // Taken before loading, so that lines written by this load lie behind the mark and those
        // of earlier loads in the same test do not count.
        m_logStart = errorLogSize();
        testsupport::writeFile(dir.path() / "m.x", header + body);
        // The new object is built before the assignment destroys the old one, so the manager's
        // reference count does not fall to 0 between two loads.
        object = std::make_unique<GraphicObject>(dir.path().string(), "m.x", textures);
        return object->load();
    }
    // Throws rather than returning null: the test then fails with the mesh's name instead of
    // following a null pointer.
    SceneMesh& mesh(const std::string& name = "M") {
        SceneMesh* found = object->root() ? object->root()->findMesh(name) : nullptr;
        if (found == nullptr) {
            throw std::runtime_error("no mesh " + name);
        }
        return *found;
    }
    // The same four pixels under any name; the tests using it look at how names are treated, not
    // at the colours.
    void writePicture(const std::string& name) {
        fixtures::BmpLayout layout;
        layout.bitCount = 24;
        const fixtures::Bytes bytes =
            fixtures::bmpFile(layout, 2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
        testsupport::writeFile(dir.path() / name, std::string(bytes.begin(), bytes.end()));
    }

    testsupport::TempDir dir;
    TextureManager textures {dir.path().string()};
    // Declared after textures and so destroyed before it, because the object holds a reference to
    // the manager.
    std::unique_ptr<GraphicObject> object;
    std::uintmax_t m_logStart {0};
};

TEST_F(GraphicObjectLoad, FacesBecomeFansAndTakeTheirMaterials) {
    // A pentagon and a triangle; one material number per face.
    ASSERT_EQ(load("Mesh M { 6; 0;0;0;, 1;0;0;, 2;1;0;, 1;2;0;, 0;1;0;, 5;5;5;;\n"
                   " 2; 5;0,1,2,3,4;, 3;0,2,5;;\n"
                   " MeshMaterialList { 2; 2; 1,0;; " +
                   whiteMaterial + whiteMaterial + "} }\n"),
              0);
    SceneMesh& m = mesh();
    // faceCount counts the polygons of the file, not triangles: the pentagon gives three and the
    // triangle one, which makes the 12 indices checked below.
    EXPECT_EQ(m.faceCount(), 2);
    EXPECT_EQ(m.materialCount(), 2);
    EXPECT_EQ(triangles(m, 1), (std::vector<std::uint16_t> {0, 1, 2, 0, 2, 3, 0, 3, 4}));
    EXPECT_EQ(triangles(m, 0), (std::vector<std::uint16_t> {0, 2, 5}));
    EXPECT_EQ(m.triangleIndices().size(), 12u);
}

TEST_F(GraphicObjectLoad, MaterialNumbersDecideTheSlots) {
    // The three faces use the same three vertices, so the cases differ in nothing but the material
    // list.
    const std::string mesh3 = "Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;;\n 3; 3;0,1,2;, 3;0,2,1;, 3;1,0,2;;\n";
    // 4000000000 fits an unsigned 32-bit number but would be negative as a signed one, so a signed
    // "less than 32" would let it through. The lists contain no Material blocks; the slot count
    // comes from their first number, up to 32.
    const struct {
        const char* label;
        std::string list;
        int materialCount;
        std::vector<std::size_t> slotTriangles; // slots 0, 1, 2
    } cases[] = {
        {"fewer face indexes than faces: all in material 0",
         "MeshMaterialList { 3; 2; 1,2;; }",
         3,
         {3, 0, 0}},
        {"one number per face", "MeshMaterialList { 3; 3; 2,1,2;; }", 3, {0, 1, 2}},
        {"numbers of 32 or more drop their triangles",
         "MeshMaterialList { 3; 3; 32,1,4000000000;; }",
         3,
         {0, 1, 0}},
        {"a count above 32 counts as 32", "MeshMaterialList { 40; 3; 0,0,0;; }", 32, {3, 0, 0}},
        {"no list: nothing to draw", "", 0, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(load(mesh3 + c.list + "}\n"), 0) << c.label;
        SceneMesh& m = mesh();
        EXPECT_EQ(m.materialCount(), c.materialCount) << c.label;
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(triangles(m, s).size(), 3 * c.slotTriangles[static_cast<std::size_t>(s)]) << c.label;
        }
    }
}

TEST_F(GraphicObjectLoad, FileNormalsSplitVerticesWhoseCornersDisagree) {
    // Two triangles share vertices 0 and 2; vertex 0 gets the same normal twice, vertex 2 two
    // different ones.
    ASSERT_EQ(load("Mesh M { 4; 0;0;0;, 1;0;0;, 0;1;0;, 1;1;0;;\n 2; 3;0,1,2;, 3;0,2,3;;\n"
                   " MeshNormals { 3; 0;0;1;, 0;1;0;, 1;0;0;;\n 2; 3;0,0,0;, 3;0,1,2;; }\n"
                   " MeshTextureCoords { 4; 0;0;, 1;0;, 0;1;, 1;1;; }\n"
                   " MeshMaterialList { 1; 1; 0;; " +
                   whiteMaterial + "} }\n"),
              0);
    // Corners 0, 2 and 3 of the second triangle name normals 0, 1 and 2. Vertex 0 agrees with the
    // first triangle; vertex 2 had (0,0,1) and now needs (0,1,0), so it is copied to the end as
    // vertex 4 with its position and texture coordinates, and the triangle becomes 0, 4, 3.
    SceneMesh& m = mesh();
    ASSERT_EQ(m.vertices().size(), 5u);
    const platform::gfx::Vertex& copy = m.vertices()[4];
    EXPECT_EQ((std::vector<float> {copy.x, copy.y, copy.nx, copy.ny, copy.nz, copy.tu, copy.tv}),
              (std::vector<float> {0, 1, 0, 1, 0, 0, 1}));
    EXPECT_EQ(m.vertices()[2].nz, 1.0f);
    EXPECT_EQ(m.vertices()[3].nx, 1.0f);
    EXPECT_EQ(triangles(m, 0), (std::vector<std::uint16_t> {0, 1, 2, 0, 4, 3}));
}

TEST_F(GraphicObjectLoad, NormalsThatDoNotMatchTheFacesAreComputedInstead) {
    // The normals given below all point along +x while the triangle faces +z, so nz = 1 can come
    // from the computation alone.
    const std::string start = "Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;;\n 1; 3;0,1,2;;\n";
    for (const char* normals : {"MeshNormals { 1; 1;0;0;; 1; 3;0,0,7;; }",   // missing normal
                                "MeshNormals { 1; 1;0;0;; 1; 4;0,0,0,0;; }", // other face size
                                "MeshNormals { 1; 1;0;0;; 2; 3;0,0,0;, 3;0,0,0;; }"}) {
        ASSERT_EQ(load(start + normals + "}\n"), 0) << normals;
        EXPECT_TRUE(logged("normals computed instead"));
        EXPECT_EQ(mesh().vertices()[0].nz, 1.0f) << normals; // counter-clockwise in x-y: +z
    }
}

TEST_F(GraphicObjectLoad, ComputedNormalsAreSmoothAndDefinedForFacesWithoutArea) {
    // Triangle 0-1-2 lies in z = 0 facing +z; 0-3-4 is a line (no area) through vertex 0;
    // vertices 3 and 4 belong to it alone.
    ASSERT_EQ(load("Mesh M { 5; 0;0;0;, 1;0;0;, 0;1;0;, 2;2;2;, 4;4;4;;\n 2; 3;0,1,2;, 3;0,3,4;; }\n"), 0);
    const auto& v = mesh().vertices();
    // The line adds a zero cross product. Vertex 0 therefore keeps the +z of its real triangle,
    // while vertices 3 and 4 have nothing to normalise; dividing by that zero length would give
    // NaN, so they get (0,0,1).
    for (std::size_t i = 0; i < v.size(); ++i) {
        EXPECT_FALSE(std::isnan(v[i].nx) || std::isnan(v[i].ny) || std::isnan(v[i].nz)) << i;
        EXPECT_EQ((std::vector<float> {v[i].nx, v[i].ny, v[i].nz}), (std::vector<float> {0, 0, 1})) << i;
    }
}

TEST_F(GraphicObjectLoad, TextureCoordinatesOnlyWhenThereIsOnePairPerVertex) {
    const std::string start = "Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;;\n 1; 3;0,1,2;;\n";
    // Two pairs for three vertices: the whole list is ignored, and not even the first two vertices
    // take their values.
    ASSERT_EQ(load(start + "MeshTextureCoords { 2; 0.5;0.5;, 1;1;; } }\n"), 0);
    for (const auto& vertex : mesh().vertices()) {
        EXPECT_EQ(vertex.tu, 0.0f);
        EXPECT_EQ(vertex.tv, 0.0f);
    }
    ASSERT_EQ(load(start + "MeshTextureCoords { 3; 0.5;0.25;, 1;1;, 0;1;; } }\n"), 0);
    EXPECT_EQ(mesh().vertices()[0].tv, 0.25f);
}

TEST_F(GraphicObjectLoad, TheRootHoldsTheFileFramesWithTheirMatrices) {
    ASSERT_EQ(load("Frame Only { FrameTransformMatrix { 1;0;0;0; 0;1;0;0; 0;0;1;0; 4;5;6;1;; }\n"
                   " Frame Inner { } Mesh M { 3; 2;0;0;, 3;0;0;, 2;1;0;;\n 1; 3;0,1,2;; } }\n"),
              0);
    // The loader puts its own frame, "TheRoot", above the frames of the file, so "Only" is a child
    // and not the root.
    SceneFrame* root = object->root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "TheRoot");
    ASSERT_NE(root->firstChild(), nullptr);
    EXPECT_EQ(root->firstChild()->name(), "Only");
    EXPECT_EQ(root->firstChild()->nextSibling(), nullptr);
    SceneFrame* only = root->findFrame("Only");
    // The translation is in the last row of the matrix, 4;5;6;1.
    EXPECT_EQ(only->position().y, 5.0f);
    EXPECT_EQ(only->firstChild()->name(), "Inner");
    // A mesh appears in the tree as a frame with its own name, here as the sibling after "Inner".
    EXPECT_EQ(only->firstChild()->nextSibling()->name(), "M");

    platform::gfx::Vec3f min;
    platform::gfx::Vec3f max;
    object->getBoundingBox(min, max);
    // The vertices span x from 2 to 3, which the frame moves to 6 and 7, and the largest y is 1 +
    // 5 = 6. The minimum is 0 and not 6, so the box takes in the origin as well.
    EXPECT_EQ((std::vector<float> {min.x, max.x, max.y}), (std::vector<float> {0, 7, 6}));
}

TEST_F(GraphicObjectLoad, TexturesComeFromTheManagerAndSpecialNamesSetTheFlags) {
    writePicture("plain.bmp");
    writePicture("#leaf.bmp");
    writePicture("@fire0000.bmp");
    writePicture("@fire0001.bmp");
    writePicture("@fire0002.bmp");
    const auto material = [](const std::string& texture) {
        return "Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"" + texture + "\"; } }\n";
    };
    const std::string start =
        "Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;;\n 1; 3;0,1,2;;\n MeshMaterialList { 3; 1; 0;; ";

    // No picture called "@fire0003.bmp" is written: the number gives the count of frames, and the
    // frames are 0000 to 0002.
    ASSERT_EQ(load(start + material("#leaf.bmp") + material("@fire0003.bmp") + "} }\n"), 0);
    EXPECT_TRUE(object->hasAlphaTextures());
    EXPECT_TRUE(object->flipbookActive());
    ASSERT_NE(object->flipbook(), nullptr);
    EXPECT_EQ(object->flipbook()->frameCount(), 3);
    EXPECT_EQ(mesh().slot(0).texture->name(), "#leaf.bmp");
    EXPECT_EQ(mesh().slot(0).texture->alphaFlags(), TextureHolder::ALPHA_FROM_BITMAP);
    EXPECT_EQ(mesh().slot(1).textureName, "@fire0003.bmp");

    // '@' then another textured material: the flip-book is kept but no longer active.
    ASSERT_EQ(load(start + material("@fire0003.bmp") + material("plain.bmp") + "} }\n"), 0);
    EXPECT_NE(object->flipbook(), nullptr);
    EXPECT_FALSE(object->flipbookActive());
    // Neither name has a '#', and load made a new object, so the flip-book name alone has set this
    // flag.
    EXPECT_TRUE(object->hasAlphaTextures());

    // The override replaces the file's name for the look-up only.
    textures.release();
    object = std::make_unique<GraphicObject>(dir.path().string(), "m.x", textures);
    // The override has to be set before load, which is why the object is made by hand here and not
    // through the fixture's load.
    object->setTextureOverride("plain.bmp", true);
    testsupport::writeFile(dir.path() / "m.x", header + start + material("missing.bmp") + "} }\n");
    ASSERT_EQ(object->load(), 0);
    EXPECT_EQ(mesh().slot(0).textureName, "missing.bmp");
    ASSERT_NE(mesh().slot(0).texture, nullptr);
    EXPECT_EQ(mesh().slot(0).texture->name(), "plain.bmp");
}

TEST_F(GraphicObjectLoad, TextureNamesLeavingTheFolderAreRefused) {
    // The picture does exist inside the folder, so a look-up that dropped the path and kept the
    // bare file name would find it.
    writePicture("plain.bmp");
    const std::string start =
        "Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;;\n 1; 3;0,1,2;;\n MeshMaterialList { 1; 1; 0;; ";
    // The last is a one-frame flip-book ("1ab," before the first '.') whose frame name is what
    // follows its first ',': "../0000.bmp".
    for (const std::string name : {"../plain.bmp", "sub\\..\\..\\plain.bmp", "/etc/passwd", "C:\\x.bmp",
                                   "#x\\..\\..\\plain.bmp", "@1ab,../0.bmp"}) {
        ASSERT_EQ(load(start + "Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"" + name +
                       "\"; } } } }\n"),
                  0)
            << name;
        // A refused name costs the slot its texture, but the model still loads.
        EXPECT_EQ(mesh().slot(0).texture, nullptr) << name;
        EXPECT_TRUE(logged("leaves the model's folder")) << name;
    }
    // None of the refused names has left an entry in the manager.
    EXPECT_EQ(textures.textureCount(), 0u);

    // An empty name is no texture at all.
    ASSERT_EQ(load(start + "Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"\"; } } } }\n"), 0);
    EXPECT_EQ(mesh().slot(0).texture, nullptr);
    EXPECT_FALSE(logged("refused"));
}

TEST_F(GraphicObjectLoad, UnsafeModelsFailTheirMeshOrTheLoadWithALogLine) {
    // 79 characters is the longest name accepted; the two lengths test both sides of that limit.
    const std::string name79(79, 'n');
    const std::string name80(80, 'n');
    // One vertex more than the 65535 allowed. The mesh has no faces, so the count alone must fail
    // it.
    std::string big = "Mesh M { 65536;";
    for (int i = 0; i < 65536; ++i) {
        big += "0;0;0;";
    }
    big += " 0; }\n";
    const struct {
        const char* label;
        std::string body;
        bool loads;
        bool meshThere;
        const char* logged;
    } cases[] = {
        {"vertex index out of range", "Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;;\n 1; 3;0,1,3;; }", true, false,
         "vertex that does not exist"},
        {"more than 65535 vertices", big, true, false, "more than 65535 vertices"},
        {"name of 79 characters", "Frame " + name79 + " { Mesh M { 0; 0; } }", true, true, nullptr},
        {"name of 80 characters", "Frame " + name80 + " { Mesh M { 0; 0; } }", true, false, "too long"},
        {"truncated", "Frame F { Mesh M { 3; 0;0;0;, 1;0;", false, false, "failed to read"},
        {"face size beyond the data", "Mesh M { 1; 0;0;0;; 1; 400;0;; }", false, false, "failed to read"},
    };
    for (const auto& c : cases) {
        // Two levels of failure: a mesh that can be read but not used is left out and the load
        // still returns 0, while data that cannot be read fails the whole load and leaves no root.
        EXPECT_EQ(load(c.body) == 0, c.loads) << c.label;
        EXPECT_EQ(object->root() != nullptr, c.loads) << c.label;
        EXPECT_EQ(object->root() && object->root()->findMesh("M"), c.meshThere) << c.label;
        if (c.logged) {
            EXPECT_TRUE(logged(c.logged)) << c.label;
        }
    }
}

TEST_F(GraphicObjectLoad, SplittingPastTheIndexRangeFailsTheMesh) {
    // 65535 vertices, each used by two corners with different normals: the copies do not fit.
    std::string body = "Mesh M { 65535;";
    for (int i = 0; i < 65535; ++i) {
        body += "0;0;0;";
    }
    body += " 2; 3;0,1,2;, 3;0,1,2;; MeshNormals { 2; 0;0;1;, 0;1;0;; 2; 3;0,0,0;, 3;1,1,1;; } }\n";
    // 65535 vertices are allowed on their own. The second triangle gives vertices 0, 1 and 2
    // another normal, and three copies would make 65538. As with other bad meshes, the load itself
    // succeeds.
    ASSERT_EQ(load(body), 0);
    EXPECT_EQ(object->root()->findMesh("M"), nullptr);
    EXPECT_TRUE(logged("after splitting"));
}

const std::string animatedFrame = "Frame F { Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;;\n 1; 3;0,1,2;; } }\n";

// Both key blocks hold positions. The one after the frame reference moves the frame from the
// origin at time 0 to (1,2,3) at lastTime; the one before it would put the frame at (9,9,9) if it
// were used.
std::string animationSet(const std::string& name, const std::string& frame, std::uint32_t lastTime) {
    return "AnimationSet " + name + " { Animation { AnimationKey { 2; 1; 0;3;9,9,9;;; } {" + frame +
           "} AnimationKey { 2; 2; 0;3;0,0,0;;, " + std::to_string(lastTime) + ";3;1,2,3;;; } } }\n";
}

TEST_F(GraphicObjectLoad, TheLastAnimationSetPlaysAndEndsPlaying) {
    ASSERT_EQ(load(animatedFrame + animationSet("First", "F", 10) + animationSet("Second", "F", 4)), 0);
    ASSERT_TRUE(object->isAnimated());
    ASSERT_EQ(object->animationSet()->name(), "Second");
    ASSERT_EQ(object->animationSet()->trackCount(), 1u);
    // The key before the frame reference was skipped: the track ends at 4, not 10 or 9.
    EXPECT_EQ(object->animationSet()->endTime(), 4.0f);

    // Loading a set does not start it, so there is nothing to advance yet.
    EXPECT_FALSE(object->advanceAnimation(1));
    object->startAnimation(0);
    EXPECT_TRUE(object->advanceAnimation(2));
    // Time 2 of 4 is half way from 0 to 1.
    EXPECT_EQ(object->root()->findFrame("F")->position().x, 0.5f);
    // Had this call restarted the time, the next step would end at x = 0.5 again and not wrap to
    // 0.
    object->startAnimation(0);                // already playing: nothing changes
    EXPECT_TRUE(object->advanceAnimation(2)); // reaches the end: back to time 0
    EXPECT_EQ(object->root()->findFrame("F")->position().x, 0.0f);
    EXPECT_FALSE(object->advanceAnimation(1)); // the step after the end stops playing
    EXPECT_FALSE(object->isPlaying());
}

TEST_F(GraphicObjectLoad, AnimationsOfUnknownFramesAreDropped) {
    ASSERT_EQ(load(animatedFrame + animationSet("S", "Nowhere", 4)), 0);
    // The set stays although its one track was dropped, so being animated does not imply having
    // tracks.
    EXPECT_TRUE(object->isAnimated());
    EXPECT_EQ(object->animationSet()->trackCount(), 0u);
}

TEST_F(GraphicObjectLoad, AnUnreadableAnimationSetNameThrowsAndLeavesTheObjectNotAnimated) {
    try {
        // Unlike an overlong frame name, which costs a mesh, an overlong set name makes load
        // throw. The fixture stores the object before loading it, so its state can still be
        // examined afterwards.
        load(animatedFrame + animationSet(std::string(80, 'a'), "F", 4));
        FAIL() << "no throw";
    } catch (const Exception& e) {
        EXPECT_NE(e.text().find("couldnt get the file data"), std::string::npos);
    }
    EXPECT_FALSE(object->isAnimated());
    EXPECT_EQ(object->animationSet(), nullptr);
    // Without a set, starting and stopping must do nothing, and advancing must report that nothing
    // plays.
    object->startAnimation(0);
    object->stopAnimation();
    EXPECT_FALSE(object->advanceAnimation(1));
}

TEST_F(GraphicObjectLoad, AReloadDropsTheEarlierAnimationAndFlipbook) {
    writePicture("@fire0000.bmp");
    ASSERT_EQ(load(animatedFrame + animationSet("S", "F", 4) +
                   "Mesh B { 3; 0;0;0;, 1;0;0;, 0;1;0;;\n 1; 3;0,1,2;; MeshMaterialList { 1; 1; 0;; "
                   "Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"@fire0001.bmp\"; } } } }\n"),
              0);
    // Both must exist first, or the null checks after the reload would prove nothing.
    ASSERT_NE(object->flipbook(), nullptr);
    ASSERT_NE(object->animationSet(), nullptr);
    testsupport::writeFile(dir.path() / "m.x", header + "Frame Plain { }\n");
    // Loads through the same object on purpose; the fixture's load would make a new one, which has
    // nothing to drop.
    ASSERT_EQ(object->load(), 0);
    EXPECT_EQ(object->flipbook(), nullptr);
    EXPECT_EQ(object->animationSet(), nullptr);
    EXPECT_FALSE(object->isAnimated());
    EXPECT_FALSE(object->flipbookActive());
    EXPECT_FALSE(object->hasAlphaTextures());
}

TEST_F(GraphicObjectLoad, AFlipbookOfAFailedMeshGoesWithIt) {
    writePicture("@fire0000.bmp");
    // Vertex 9 does not exist, so the mesh fails although its flip-book picture is there. The load
    // still returns 0, and the flip-book must not outlive the mesh it was read for.
    ASSERT_EQ(load("Mesh B { 3; 0;0;0;, 1;0;0;, 0;1;0;;\n 1; 3;0,1,9;; MeshMaterialList { 1; 1; 0;; "
                   "Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"@fire0001.bmp\"; } } } }\n"),
              0);
    EXPECT_EQ(object->flipbook(), nullptr);
    EXPECT_FALSE(object->flipbookActive());
}

TEST(GraphicObject, PathJoinsFolderAndFileWithABackslash) {
    TextureManager textures;
    // A folder that already ends in a backslash gets no second one, and an empty folder adds none.
    // Each temporary object is destroyed at the end of its statement, before the count is read.
    EXPECT_EQ(GraphicObject("Models", "a.x", textures).path(), "Models\\a.x");
    EXPECT_EQ(GraphicObject("Models\\", "a.x", textures).path(), "Models\\a.x");
    EXPECT_EQ(GraphicObject("", "a.x", textures).path(), "a.x");
    EXPECT_EQ(textures.referenceCount(), 0); // each object took one reference and gave it back
}

TEST(GraphicObject, WithoutATreeNothingHappens) {
    TextureManager textures;
    GraphicObject object("", "none.x", textures);
    EXPECT_NE(object.load(), 0);
    EXPECT_EQ(object.root(), nullptr);
    // Starting from 1 shows that the zeros are written by the call and are not left over.
    platform::gfx::Vec3f min {1, 1, 1};
    platform::gfx::Vec3f max {1, 1, 1};
    object.getBoundingBox(min, max);
    EXPECT_EQ((std::vector<float> {min.x, max.x}), (std::vector<float> {0, 0}));
    object.stopAnimation();
    EXPECT_FALSE(object.advanceAnimation(1));
}

} // namespace
