/*
 * Tests the scene tree: frames and meshes linked as children and siblings, the searches and
 * measurements that walk them, the edges a mesh hands to a collision body, and texture animation
 * on a material slot. The tests build small trees by hand with known coordinates, so expected
 * boxes, radii and edges can be worked out on paper. Parents own the nodes added to them, and the
 * raw pointers kept by the tests are valid while the tree lives.
 */
#include "engine/CollisionBody.h"
#include "engine/SceneFrame.h"
#include "engine/SceneMesh.h"
#include "engine/TextureFlipbook.h"
#include "engine/TextureHolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using platform::gfx::Matrix;
using platform::gfx::Vec3f;
using platform::gfx::Vertex;

namespace {

// Hands the new node to its parent and returns a plain pointer for the test to use. T must derive
// from SceneNode and have a default constructor.
template <class T>
T* add(SceneNode& parent, const std::string& name) {
    auto node = std::make_unique<T>();
    node->setName(name);
    return static_cast<T*>(parent.addChild(std::move(node)));
}

Vertex at(float x, float y, float z) {
    return {x, y, z, 0, 0, -1, 0, 0};
}

// A mesh with one triangle per slot: slot i uses vertices 3i .. 3i + 2.
SceneMesh* triangleMesh(SceneNode& parent, const std::vector<std::array<Vertex, 3>>& triangles) {
    SceneMesh* mesh = add<SceneMesh>(parent, "mesh");
    mesh->setMaterialCount(static_cast<int>(triangles.size()));
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        for (const Vertex& v : triangles[i]) {
            mesh->vertices().push_back(v);
        }
        // Indices are 16 bits wide, so this works for up to 21845 triangles; the next one would
        // wrap around.
        const auto first = static_cast<std::uint16_t>(3 * i);
        mesh->slot(static_cast<int>(i)).indices = {first, static_cast<std::uint16_t>(first + 1),
                                                   static_cast<std::uint16_t>(first + 2)};
    }
    return mesh;
}

} // namespace

TEST(SceneNode, SearchesVisitNextSiblingsBeforeFirstChildren) {
    SceneFrame root;
    SceneFrame* first = add<SceneFrame>(root, "a");
    SceneFrame* nested = add<SceneFrame>(*first, "dup");
    SceneFrame* later = add<SceneFrame>(root, "dup");
    SceneMesh* mesh = add<SceneMesh>(*nested, "m");
    // Both frames called "dup" match. Going to the sibling of "a" before its children finds the
    // outer one; a depth-first walk would return the nested one.
    EXPECT_EQ(root.findFrame("dup"), later);
    EXPECT_EQ(root.findFrame("a"), first);
    EXPECT_EQ(root.findFrame("Dup"), nullptr); // names compare exactly
    EXPECT_EQ(root.findFrame("m"), nullptr);   // a mesh is no frame
    EXPECT_EQ(root.findMesh("m"), mesh);
    EXPECT_EQ(first->nextSibling(), later);
}

TEST(SceneNode, ALongSiblingChainIsDeletedWithoutDeepRecursion) {
    constexpr int siblings = 300000;
    auto root = std::make_unique<SceneFrame>();
    SceneNode* last = root->addChild(std::make_unique<SceneFrame>());
    for (int i = 1; i < siblings; ++i) {
        // Appending to the newest node keeps each step short and makes one flat chain of 300000
        // nodes, counting the first child.
        last = last->appendSibling(std::make_unique<SceneMesh>());
    }
    root.reset(); // one frame of recursion per sibling would overflow the stack here
    SUCCEED();
}

TEST(SceneNode, BoundingBoxStartsAtTheOriginAndFollowsFramesAndScale) {
    SceneFrame root;
    triangleMesh(root, {{at(2, 1, 1), at(3, 2, 1), at(2.5f, 1, 2)}});
    Vec3f min;
    Vec3f max;
    root.boundingBox(Matrix(), min, max);
    // The mesh begins at x = 2, yet the minimum stays 0: the box grows from the values passed in,
    // so the origin belongs to it.
    EXPECT_FLOAT_EQ(min.x, 0);
    EXPECT_FLOAT_EQ(max.x, 3);
    EXPECT_FLOAT_EQ(max.z, 2);

    // v drawn at v * scale * local: scaled by 2, then moved by 10 in x.
    SceneFrame outer;
    SceneFrame* frame = add<SceneFrame>(outer, "f");
    frame->setPosition(10, 0, 0);
    frame->setScale(2);
    triangleMesh(*frame, {{at(-1, 0, 0), at(1, 0, 0), at(0, 1, 0)}});
    min = max = {};
    // Scaling comes before the move: x = -1 and 1 become -2 and 2, then 8 and 12. The minimum
    // again stays at the origin.
    outer.boundingBox(Matrix(), min, max);
    EXPECT_FLOAT_EQ(min.x, 0);
    EXPECT_FLOAT_EQ(max.x, 12);
    EXPECT_FLOAT_EQ(max.y, 2);

    // Centre and radius leave the scale out.
    Vec3f sum;
    int count = 0;
    outer.accumulateCenter(Matrix(), sum, count);
    EXPECT_EQ(count, 3);
    // Without the scale the x values are 9, 11 and 10, which add up to 30.
    EXPECT_FLOAT_EQ(sum.x, 30);
    float radius = 0;
    outer.maxRadius(Matrix(), {10, 0, 0}, radius);
    // Each corner is 1 away from the centre at x = 10; with the scale applied it would be 2.
    EXPECT_FLOAT_EQ(radius, 1);
}

TEST(SceneNode, GrassMaterialsGiveNoCollisionEdges) {
    SceneFrame root;
    SceneMesh* mesh = triangleMesh(root, {{at(0, 0.5f, 0), at(2, 0.5f, 0), at(0, 0.5f, 2)},
                                          {at(5, 0.5f, 5), at(7, 0.5f, 5), at(5, 0.5f, 7)}});
    const char* grassNames[] = {"#grass", "#GRASS1.bmp", "#GrAsS_field.gif"};
    for (const char* grass : grassNames) {
        mesh->slot(0).textureName = "wall.bmp";
        mesh->slot(1).textureName = grass;
        CollisionBody body;
        body.place(Vec3d(-1, 0, -1), Vec3d(1, 1, 1), Matrix4d(), Vec3d(100, 0, 0));
        root.collectTriangles(Matrix(), body);
        // One triangle gives three edges, so the count shows that the grass slot was skipped
        // whatever the case of its name or the text after "#grass".
        ASSERT_EQ(body.segmentCount(), 3) << grass;
        // Model points, placed by the body.
        EXPECT_EQ(body.segment(0).a, Vec3d(100, 0.5, 0));
        EXPECT_EQ(body.segment(0).b, Vec3d(102, 0.5, 0));
    }
    // One letter short of the prefix, so this slot counts as solid and both triangles give their
    // edges.
    mesh->slot(1).textureName = "#gras.bmp";
    CollisionBody body;
    root.collectTriangles(Matrix(), body);
    EXPECT_EQ(body.segmentCount(), 6);
}

TEST(SceneFrame, OrientationAndPositionLiveInTheLocalMatrix) {
    SceneFrame frame;
    frame.setOrientation({1, 0, 0}, {0, 1, 0});
    frame.setPosition(1, 2, 3);
    Vec3f direction;
    Vec3f up;
    frame.orientation(direction, up);
    EXPECT_EQ(direction.x, 1);
    EXPECT_EQ(up.y, 1);
    // Column 0 holds up x direction = (0, 0, -1).
    EXPECT_EQ(frame.localMatrix().m[2][0], -1);
    EXPECT_EQ(frame.localMatrix().m[3][2], 3);
    EXPECT_EQ(frame.position().y, 2);
}

TEST(TextureFlipbook, ShowsEachFrameForTwoCallsAndTheLastTwoForOne) {
    SceneMesh mesh;
    mesh.setMaterialCount(1);
    TextureFlipbook book(&mesh, &mesh.slot(0));
    std::vector<std::shared_ptr<TextureHolder>> textures;
    for (std::uint32_t n = 0; n < 12; ++n) {
        textures.push_back(std::make_shared<TextureHolder>("frame" + std::to_string(n) + ".bmp"));
        book.addKey({n, textures.back()->name(), textures.back()});
    }
    std::vector<int> shown;
    for (int call = 1; call <= 24; ++call) {
        EXPECT_EQ(book.advance(0.5f), 1);
        const auto it = std::find(textures.begin(), textures.end(), mesh.slot(0).texture);
        shown.push_back(static_cast<int>(it - textures.begin()));
    }
    // Ten frames for two calls and two for one make a cycle of 22 calls, so calls 23 and 24 show
    // frame 0 again.
    const std::vector<int> expected = {0, 0, 1, 1, 2, 2, 3, 3, 4,  4,  5, 5,
                                       6, 6, 7, 7, 8, 8, 9, 9, 10, 11, 0, 0};
    EXPECT_EQ(shown, expected);
}

TEST(TextureFlipbook, TwoFramesAlternateAndNoFramesShowNothing) {
    MaterialSlot slot;
    TextureFlipbook two(nullptr, &slot);
    const auto a = std::make_shared<TextureHolder>("a");
    const auto b = std::make_shared<TextureHolder>("b");
    two.addKey({0, "a", a});
    two.addKey({1, "b", b});
    std::vector<std::shared_ptr<TextureHolder>> shown;
    for (int call = 0; call < 4; ++call) {
        // A time step of 0 still moves the animation on: it counts calls, not time. With two
        // frames both are among the last two, so each lasts one call.
        two.advance(0);
        shown.push_back(slot.texture);
    }
    EXPECT_EQ(shown, (std::vector<std::shared_ptr<TextureHolder>> {a, b, a, b}));

    MaterialSlot untouched;
    TextureFlipbook empty(nullptr, &untouched);
    // With no keys the call still answers 1 and must leave the slot's texture alone.
    EXPECT_EQ(empty.advance(1), 1);
    EXPECT_EQ(untouched.texture, nullptr);
}
