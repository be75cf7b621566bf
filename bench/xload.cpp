// Loading .x models: our loader (GraphicObject::load: reading, fans, normals, material groups,
// animation) against the Open Asset Import Library's .x importer (post-processing off) on the same
// files, written here: a subdivided sphere of 20,480 triangles in the text and the binary
// encoding, and a small animated cube in text.

#include "BenchRatio.h"

#include "engine/GraphicObject.h"
#include "engine/TextureManager.h"

#include "support/TempDir.h"
#include "support/XFileWriter.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::XEncoding;
using testsupport::XFileWriter;

// Five halvings of an icosahedron: 20 · 4^5 = 20,480 triangles.
constexpr int sphereSubdivisions = 5;

// Each face holds three indices into vertices, and neighbouring faces share them: 10 · 4^5 + 2 =
// 10,242 vertices serve all 20,480 triangles.
struct Sphere {
    std::vector<std::array<float, 3>> vertices;
    std::vector<std::array<std::uint32_t, 3>> faces;
};

// Starts from the 12 corners and 20 faces of an icosahedron, cuts every triangle into four at each
// level, and moves the points onto the unit sphere only at the end.
Sphere makeSphere() {
    // The golden ratio, about 1.618. With corners such as (-1, t, 0) and (1, t, 0) every edge of
    // the icosahedron has length 2.
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    Sphere s;
    s.vertices = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                  {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    s.faces = {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
               {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
               {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    for (int level = 0; level < sphereSubdivisions; ++level) {
        // Maps an edge to the index of its midpoint. It starts empty at each level, since the
        // edges of one level are all split in the next.
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> middles;
        const auto middle = [&](std::uint32_t a, std::uint32_t b) {
            // Two triangles walk their common edge in opposite directions, so the ends are put in
            // order: (5, 0) and (0, 5) both find the key (0, 5). The pair refers to the parameters
            // a and b and must not outlive this call.
            const auto key = std::minmax(a, b);
            const auto it = middles.find(key);
            if (it != middles.end()) {
                return it->second;
            }
            // These references point into the vector that push_back may reallocate. The new point
            // is computed before the call, and neither reference is read after it.
            const auto& p = s.vertices[a];
            const auto& q = s.vertices[b];
            s.vertices.push_back({(p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2});
            const auto index = static_cast<std::uint32_t>(s.vertices.size() - 1);
            middles.emplace(key, index);
            return index;
        };
        // Collected apart, because the loop is still walking s.faces.
        std::vector<std::array<std::uint32_t, 3>> finer;
        for (const auto& f : s.faces) {
            const std::uint32_t ab = middle(f[0], f[1]);
            const std::uint32_t bc = middle(f[1], f[2]);
            const std::uint32_t ca = middle(f[2], f[0]);
            // Three corner triangles and the middle one, all in the winding of their parent, so
            // the surface keeps facing the same way.
            finer.insert(finer.end(), {{f[0], ab, ca}, {f[1], bc, ab}, {f[2], ca, bc}, {ab, bc, ca}});
        }
        s.faces = std::move(finer);
    }
    // Midpoints lie inside the sphere, so each point is scaled to length 1. The corner (-1, 1.618,
    // 0) has length 1.902 and becomes (-0.526, 0.851, 0).
    for (auto& v : s.vertices) {
        const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        v = {v[0] / length, v[1] / length, v[2] / length};
    }
    return s;
}

// Writes one frame holding one mesh. Vertices and faces come first in the mesh, then materials,
// normals and texture coordinates; each open is matched by a close, and the last two closes end
// the mesh and the frame.
std::string writeSphere(const Sphere& s, XEncoding encoding) {
    XFileWriter w(encoding);
    w.open("Frame", "Ball");
    w.open("FrameTransformMatrix");
    // The identity matrix, so the positions are used as written.
    w.floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 16);
    w.close();
    w.open("Mesh", "Sphere");
    std::vector<float> positions;
    std::vector<float> coords;
    for (const auto& v : s.vertices) {
        positions.insert(positions.end(), v.begin(), v.end());
        // The angle around the y axis, from -π to π, is mapped to 0 to 1: the point (0, 0, 1)
        // gives π/2, hence 0.25 + 0.5 = 0.75. The second coordinate maps y from -1 to 1 onto the
        // same range.
        coords.push_back(std::atan2(v[2], v[0]) / 6.2831853f + 0.5f);
        coords.push_back(v[1] * 0.5f + 0.5f);
    }
    const auto count = static_cast<std::uint32_t>(s.vertices.size());
    w.integers({count});
    w.floats(positions, 3);
    std::vector<std::vector<std::uint32_t>> faces;
    std::vector<std::uint32_t> materials;
    for (std::size_t i = 0; i < s.faces.size(); ++i) {
        faces.push_back({s.faces[i][0], s.faces[i][1], s.faces[i][2]});
        // Materials alternate from face to face, giving each of the two 10,240 triangles and
        // leaving a loader no long runs of one material.
        materials.push_back(static_cast<std::uint32_t>(i % 2));
    }
    w.faces(faces);
    w.open("MeshMaterialList");
    // The first number must equal the number of Material blocks written below, the second the
    // number of faces.
    w.integers({2, static_cast<std::uint32_t>(materials.size())});
    w.integerArray(materials);
    for (const float red : {1.0f, 0.2f}) {
        w.open("Material");
        // The values follow the order of the .x Material template: face colour with alpha, power,
        // specular colour, emissive colour.
        w.floats({red, 0.5f, 0.5f, 1}, 4);
        w.floats({10});
        w.floats({1, 1, 1}, 3);
        w.floats({0, 0, 0}, 3);
        w.close();
    }
    w.close();
    w.open("MeshNormals");
    w.integers({count});
    w.floats(positions, 3); // a unit sphere's normals are its positions
    // Normals have a face list of their own; the same indices fit because normal i belongs to
    // position i.
    w.faces(faces);
    w.close();
    w.open("MeshTextureCoords");
    w.integers({count});
    w.floats(coords, 2);
    w.close();
    w.close();
    w.close();
    return w.finish();
}

// Eight shared corners and six four-sided faces, so unlike the sphere this model gives a loader
// polygons to split, and an animation to read.
std::string writeCube() {
    XFileWriter w(XEncoding::Text);
    w.open("Frame", "Box");
    w.open("Mesh", "Cube");
    w.integers({8});
    w.floats({-1, -1, -1, 1, -1, -1, 1, 1, -1, -1, 1, -1, -1, -1, 1, 1, -1, 1, 1, 1, 1, -1, 1, 1}, 3);
    w.faces({{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {3, 0, 4, 7}});
    w.open("MeshMaterialList");
    w.integers({1, 6});
    w.integerArray({0, 0, 0, 0, 0, 0});
    w.open("Material");
    w.floats({1, 1, 1, 1}, 4);
    w.floats({5});
    w.floats({0, 0, 0}, 3);
    w.floats({0, 0, 0}, 3);
    w.close();
    w.close();
    w.open("MeshTextureCoords");
    w.integers({8});
    // One pair for each corner, so the four pairs of the first side are repeated for the opposite
    // one.
    w.floats({0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1}, 2);
    w.close();
    w.close();
    w.close();
    w.open("AnimationSet", "Turn");
    w.open("Animation");
    // Must repeat the name of the frame opened above, since that is how the animation finds what
    // it moves.
    w.reference("Box");
    w.open("AnimationKey");
    // Key type 0 is rotation, as quaternions with w first: no turn at time 0, and at time 100 a
    // turn of 90° about y, as 0.7071068 is the cosine of half that angle.
    w.keys(0, {{0, {1, 0, 0, 0}}, {100, {0.7071068f, 0, 0.7071068f, 0}}});
    w.close();
    w.close();
    w.close();
    return w.finish();
}

struct Files {
    Files() {
        // One sphere is written in both encodings, so the two files hold the same geometry.
        const Sphere sphere = makeSphere();
        std::printf("sphere: %zu vertices, %zu triangles\n", sphere.vertices.size(), sphere.faces.size());
        testsupport::writeFile(dir.path() / "sphere_txt.x", writeSphere(sphere, XEncoding::Text));
        testsupport::writeFile(dir.path() / "sphere_bin.x", writeSphere(sphere, XEncoding::Binary));
        testsupport::writeFile(dir.path() / "cube.x", writeCube());
        names = {"sphere_txt.x", "sphere_bin.x", "cube.x"};
    }
    testsupport::TempDir dir;
    std::vector<std::string> names;
};

// Both benchmarks call this before their timed loop, so making the models and writing them is not
// measured.
Files& files() {
    static Files instance;
    return instance;
}

// One pass loads all three files, so the reported time is their sum. A new GraphicObject is built
// and destroyed for each file within the timed loop, while the texture manager is shared by all
// passes.
void BM_Ours(benchmark::State& state) {
    const Files& f = files();
    TextureManager textures(f.dir.path().string());
    for (auto _ : state) {
        for (const std::string& name : f.names) {
            GraphicObject model(f.dir.path().string(), name, textures);
            // A load that reports success but yields no root, or a root without a child, also
            // counts as failed; otherwise an empty result would be timed as a fast one.
            if (model.load() != 0 || model.root() == nullptr || model.root()->firstChild() == nullptr) {
                state.SkipWithError("GraphicObject::load failed");
                return;
            }
            benchmark::DoNotOptimize(model.root());
        }
    }
}
BENCHMARK(BM_Ours)->Unit(benchmark::kMillisecond);

// The importer owns the scene it returns and frees it at the next ReadFile, so this loop pays for
// releasing models too.
void BM_Assimp(benchmark::State& state) {
    const Files& f = files();
    Assimp::Importer importer;
    for (auto _ : state) {
        for (const std::string& name : f.names) {
            // The flags value 0 requests no post-processing.
            const aiScene* scene = importer.ReadFile(f.dir.file(name), 0);
            if (scene == nullptr) {
                state.SkipWithError(importer.GetErrorString());
                return;
            }
            benchmark::DoNotOptimize(scene);
        }
    }
}
BENCHMARK(BM_Assimp)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runWithRatio(argc, argv, "BM_Ours", "BM_Assimp", "ours/assimp");
}
