/*
 * Draws one vertex array slot by slot and answers the scene tree's geometry queries from the same
 * vertices. The matrix passed to a query already contains the frames above, and results build up
 * in the caller's reference arguments across meshes. Centre, radius and box use the whole vertex
 * array, whether or not a triangle refers to a vertex, while the collision query goes through the
 * slots' indices. The translucency flag set along with the materials decides which render pass
 * draws the mesh.
 */
#include "engine/SceneMesh.h"

#include "engine/CollisionBody.h"
#include "engine/PolygonCountHook.h"
#include "engine/TextureHolder.h"

#include "core/settings/Log.h"
#include "platform/FileSystem.h"
#include "platform/gfx/Device3D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using platform::gfx::Matrix;
using platform::gfx::Vec3f;

namespace {

// Row vector times matrix with the translation in row 3: the point (1, 0, 0) becomes row 0 plus
// row 3. The fourth column is ignored, so the matrix must be affine.
Vec3f transform(const Matrix& m, float x, float y, float z) {
    return {x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0],
            x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1],
            x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2] + m.m[3][2]};
}

Vec3f transform(const Matrix& m, const platform::gfx::Vertex& v) {
    return transform(m, v.x, v.y, v.z);
}

// Needs min <= max on entry, because one value moves just one end. Starting from an inverted range
// such as 1000 and -1000, the value 5 would lower min and leave max at -1000.
void grow(float value, float& min, float& max) {
    if (value < min) {
        min = value;
    } else if (value > max) {
        max = value;
    }
}

bool isGrass(const std::string& textureName) {
    const std::size_t length = std::strlen(SceneMesh::grassPrefix);
    return textureName.size() >= length &&
           platform::fs::equalsIgnoringCase(textureName.substr(0, length), SceneMesh::grassPrefix);
}

} // namespace

void SceneMesh::setMaterialCount(int count) {
    // The loops over slots rely on this clamp to stay inside the fixed array. Slots past the count
    // keep their contents but are neither drawn nor collected.
    m_materialCount = std::clamp(count, 0, maxMaterials);
}

void SceneMesh::setSlotMaterial(int i, const platform::gfx::Material& material) {
    slot(i).material = material;
    // The flag is only ever raised here: putting an opaque material in the slot later does not
    // take the mesh back to the opaque pass.
    if (material.diffuse.a < 1.0f) {
        m_translucent = true;
    }
}

bool SceneMesh::renderNode(platform::gfx::Device3D& device, std::uint32_t flags) {
    const bool translucentPass = (flags & SceneNode::translucentPass) != 0;
    bool result = true;
    for (int i = 0; i < m_materialCount; ++i) {
        MaterialSlot& s = slot(i);
        // A material with alpha 0 is drawn only when its blue is exactly 1.
        if (s.material.diffuse.a == 0.0f && s.material.diffuse.b != 1.0f) {
            continue;
        }
        // The flag belongs to the mesh, so its opaque slots wait for the translucent pass too.
        if (m_translucent != translucentPass) {
            continue;
        }
        if (!s.textureName.empty() && s.texture) {
            // A lost surface is restored at the moment it is needed. Once restoreFailedOn holds
            // for this device, the log line and the attempt are not repeated on each draw.
            if (s.texture->IsLost() && !s.texture->restoreFailedOn(device)) {
                logError("ERROR texture surface is lost " + s.textureName);
                s.texture->restoreTexture(&device);
            }
            device.setTexture(0, s.texture->surface());
        } else {
            // Without this the slot would be drawn with the texture an earlier draw left on the
            // stage.
            device.setTexture(0, nullptr);
        }
        device.setMaterial(s.material);
        result = device.drawIndexedPrimitive(platform::gfx::PrimitiveType::TriangleList, m_vertices.data(),
                                             static_cast<int>(m_vertices.size()), s.indices.data(),
                                             static_cast<int>(s.indices.size()));
        addPolygonCount(m_faceCount);
    }
    return result;
}

// Adds up positions and their number, leaving the division to the caller, so that several meshes
// weigh in by vertex count.
void SceneMesh::accumulateCenterNode(const Matrix& matrix, Vec3f& sum, int& count) const {
    for (const platform::gfx::Vertex& v : m_vertices) {
        const Vec3f p = transform(matrix, v);
        sum.x += p.x;
        sum.y += p.y;
        sum.z += p.z;
    }
    count += static_cast<int>(m_vertices.size());
}

void SceneMesh::maxRadiusNode(const Matrix& matrix, const Vec3f& centre, float& radius) const {
    for (const platform::gfx::Vertex& v : m_vertices) {
        const Vec3f p = transform(matrix, v);
        const float d = std::sqrt((p.x - centre.x) * (p.x - centre.x) + (p.y - centre.y) * (p.y - centre.y) +
                                  (p.z - centre.z) * (p.z - centre.z));
        radius = std::max(radius, d);
    }
}

void SceneMesh::boundingBoxNode(const Matrix& matrix, Vec3f& min, Vec3f& max) const {
    for (const platform::gfx::Vertex& v : m_vertices) {
        const Vec3f p = transform(matrix, v);
        grow(p.x, min.x, max.x);
        grow(p.y, min.y, max.y);
        grow(p.z, min.z, max.z);
    }
}

void SceneMesh::collectTrianglesNode(const Matrix& matrix, CollisionBody& body) const {
    const auto point = [&](std::uint16_t index) {
        const Vec3f p = transform(matrix, m_vertices[index]);
        return Vec3d(p.x, p.y, p.z);
    };
    for (int i = 0; i < m_materialCount; ++i) {
        const MaterialSlot& s = slot(i);
        if (isGrass(s.textureName)) {
            continue;
        }
        // Adding 2 to t, rather than subtracting from the size, keeps an empty list from wrapping
        // round. Leftover indices are dropped: 7 indices give the triangles at 0 and 3.
        for (std::size_t t = 0; t + 2 < s.indices.size(); t += 3) {
            const std::uint16_t corners[3] = {s.indices[t], s.indices[t + 1], s.indices[t + 2]};
            // Indices from the file that point past the vertices are left out.
            if (std::any_of(std::begin(corners), std::end(corners),
                            [&](std::uint16_t c) { return c >= m_vertices.size(); })) {
                continue;
            }
            const Vec3d a = point(corners[0]);
            const Vec3d b = point(corners[1]);
            const Vec3d c = point(corners[2]);
            // The sides go in as separate edges, so one shared by two triangles is added once for
            // each.
            body.addEdge(a, b, false);
            body.addEdge(b, c, false);
            body.addEdge(c, a, false);
        }
    }
}
