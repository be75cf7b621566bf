/*
 * Builds a mesh in steps around one list of triangle corners, three vertex indices to a triangle.
 * setGeometry() must come first and succeed, as the other steps rely on its face count, triangles
 * per face and corners. Materials, normals and texture coordinates are optional and may follow in
 * any order. finish() comes last: it settles the normals, which can add vertices and redirect
 * corners, and only then copies the corners into the index lists.
 */
#include "engine/MeshBuilder.h"

#include <cmath>

namespace {

constexpr std::size_t vectorFloats = 3;
constexpr std::size_t coordFloats = 2;
constexpr std::size_t facesAt = 2; // integers of Mesh and MeshNormals: count, nFaces, faces...

struct Vec {
    float x {0}, y {0}, z {0};
};

Vec sub(const Vec& a, const Vec& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec cross(const Vec& a, const Vec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float length(const Vec& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// Calls corner(face, first, previous, current) for each triangle of each face's fan, with the
// positions of the three corners inside the face's index run. The reader guarantees the runs.
template <class Each>
void forEachFan(const std::vector<std::uint32_t>& integers, Each each) {
    // A run is a corner count followed by that many indices. The run 4, 7, 8, 9, 6 gives the
    // triangles (7, 8, 9) and (7, 9, 6); a count below 3 gives none, but its run is still stepped
    // over.
    std::size_t at = facesAt;
    for (std::uint32_t f = 0; f < integers[1]; ++f) {
        const std::size_t n = integers[at];
        const std::size_t first = at + 1;
        for (std::size_t k = 2; k < n; ++k) {
            each(f, first, first + k - 1, first + k);
        }
        at = first + n;
    }
}

} // namespace

// Meant for one call per builder: the corners are appended to m_corners, which is not emptied
// here.
bool MeshBuilder::setGeometry(const XDataObject& meshData) {
    const std::vector<std::uint32_t>& integers = meshData.integers();
    const std::vector<float>& positions = meshData.floats();
    m_fileVertexCount = integers[0];
    if (m_fileVertexCount > maxVertices) {
        m_error = "more than " + std::to_string(maxVertices) + " vertices";
        return false;
    }
    auto& vertices = m_mesh.vertices();
    vertices.resize(m_fileVertexCount);
    for (std::size_t v = 0; v < m_fileVertexCount; ++v) {
        const float* p = &positions[v * vectorFloats];
        // The normal and texture coordinates start at zero. finish() overwrites the normal of each
        // vertex a face uses, while the coordinates stay zero unless setTextureCoords() accepts a
        // list.
        vertices[v] = {p[0], p[1], p[2], 0, 0, 0, 0, 0};
    }
    m_faceCount = integers[1];
    m_mesh.setFaceCount(static_cast<int>(m_faceCount));
    m_faceTriangles.assign(m_faceCount, 0);
    bool inRange = true;
    forEachFan(integers, [&](std::uint32_t face, std::size_t a, std::size_t b, std::size_t c) {
        for (const std::size_t i : {a, b, c}) {
            // A bad index is stored too and the walk goes on; the check after it then refuses the
            // mesh, so the corners may not be used after a false result.
            inRange = inRange && integers[i] < m_fileVertexCount;
            m_corners.push_back(integers[i]);
        }
        ++m_faceTriangles[face];
    });
    if (!inRange) {
        m_error = "a face refers to a vertex that does not exist";
        return false;
    }
    return true;
}

void MeshBuilder::setFaceMaterials(const XDataObject& listData) {
    const std::vector<std::uint32_t>& integers = listData.integers();
    m_mesh.setMaterialCount(static_cast<int>(std::min<std::uint32_t>(integers[0], SceneMesh::maxMaterials)));
    m_hasMaterials = true;
    m_triangleMaterials.clear();
    if (integers[1] != m_faceCount) {
        m_triangleMaterials.assign(m_corners.size() / 3, 0);
        return;
    }
    // Spreads face numbers over triangles: faces of 2 and 1 triangles with materials 5 and 3 give
    // 5, 5, 3. The list then runs parallel to m_corners, one entry for every three corners.
    for (std::uint32_t f = 0; f < m_faceCount; ++f) {
        m_triangleMaterials.insert(m_triangleMaterials.end(), m_faceTriangles[f], integers[facesAt + f]);
    }
}

bool MeshBuilder::setFileNormals(const XDataObject& normalsData) {
    const std::vector<std::uint32_t>& integers = normalsData.integers();
    m_hasFileNormals = false;
    m_normalCorners.clear();
    if (integers[1] != m_faceCount) {
        return false;
    }
    // Each normal face must have as many corners as its mesh face, so the fans line up.
    std::vector<std::uint32_t> triangles(m_faceCount, 0);
    bool inRange = true;
    forEachFan(integers, [&](std::uint32_t face, std::size_t a, std::size_t b, std::size_t c) {
        for (const std::size_t i : {a, b, c}) {
            inRange = inRange && integers[i] < integers[0];
            m_normalCorners.push_back(integers[i]);
        }
        ++triangles[face];
    });
    // Comparing totals would not be enough: faces of 4 and 3 corners against normal faces of 3 and
    // 4 both make three triangles, yet corners would be paired with the wrong normals.
    if (!inRange || triangles != m_faceTriangles) {
        m_normalCorners.clear();
        return false;
    }
    m_fileNormals = normalsData.floats();
    m_hasFileNormals = true;
    return true;
}

void MeshBuilder::setTextureCoords(const XDataObject& coordsData) {
    if (coordsData.integers()[0] != m_fileVertexCount) {
        return;
    }
    auto& vertices = m_mesh.vertices();
    const std::vector<float>& coords = coordsData.floats();
    for (std::size_t v = 0; v < m_fileVertexCount; ++v) {
        vertices[v].tu = coords[v * coordFloats];
        vertices[v].tv = coords[v * coordFloats + 1];
    }
}

void MeshBuilder::applyFileNormals() {
    auto& vertices = m_mesh.vertices();
    // Copies need no entry here: each corner is read once, before it is redirected, so v is an
    // index from the file.
    std::vector<bool> hasNormal(vertices.size(), false);
    for (std::size_t c = 0; c < m_corners.size(); ++c) {
        const float* n = &m_fileNormals[m_normalCorners[c] * vectorFloats];
        const std::uint32_t v = m_corners[c];
        if (!hasNormal[v]) {
            vertices[v].nx = n[0];
            vertices[v].ny = n[1];
            vertices[v].nz = n[2];
            hasNormal[v] = true;
        } else if (vertices[v].nx != n[0] || vertices[v].ny != n[1] || vertices[v].nz != n[2]) {
            // Each differing corner gets its own copy; copies are not shared.
            platform::gfx::Vertex copy = vertices[v];
            copy.nx = n[0];
            copy.ny = n[1];
            copy.nz = n[2];
            vertices.push_back(copy);
            // With 8 vertices so far, a vertex whose corners bring the normals A, B, B keeps A and
            // gains copies 8 and 9, one for each B. The copy takes the texture coordinates along,
            // so these must be set before finish().
            m_corners[c] = static_cast<std::uint32_t>(vertices.size() - 1);
        }
    }
}

void MeshBuilder::computeNormals() {
    auto& vertices = m_mesh.vertices();
    std::vector<Vec> sums(vertices.size());
    const auto position = [&](std::uint32_t v) { return Vec {vertices[v].x, vertices[v].y, vertices[v].z}; };
    for (std::size_t t = 0; t + 2 < m_corners.size(); t += 3) {
        const Vec a = position(m_corners[t]);
        const Vec b = position(m_corners[t + 1]);
        const Vec c = position(m_corners[t + 2]);
        // The length of this product grows with the triangle's area. Dividing by it below makes
        // large and small faces weigh the same in a vertex's sum. Swapping two corners would turn
        // the normal round.
        const Vec n = cross(sub(b, a), sub(c, b));
        const float l = length(n);
        // A face without area (or too large to measure) has no direction: it adds nothing, and a
        // vertex left without any falls to the short-sum normal below.
        if (!(l > 0.0f) || !std::isfinite(l)) {
            continue;
        }
        for (std::size_t k = 0; k < 3; ++k) {
            Vec& s = sums[m_corners[t + k]];
            s = {s.x + n.x / l, s.y + n.y / l, s.z + n.z / l};
        }
    }
    for (std::size_t v = 0; v < vertices.size(); ++v) {
        Vec s = sums[v];
        const float l = length(s);
        // Tested before the division, so a zero sum is never divided by. Opposite normals cancel
        // to length 0 and give (0, 0, 1), as does a vertex no face uses; two at right angles sum
        // to about 1.41 and are scaled back to 1.
        s = l < shortNormal || !std::isfinite(l) ? Vec {0, 0, 1} : Vec {s.x / l, s.y / l, s.z / l};
        vertices[v].nx = s.x;
        vertices[v].ny = s.y;
        vertices[v].nz = s.z;
    }
}

void MeshBuilder::buildMaterialGroups() {
    auto& all = m_mesh.triangleIndices();
    // The full list is filled even when there are materials, so it also holds the triangles that
    // the slots drop. Without a material list the slots get nothing.
    all.assign(m_corners.begin(), m_corners.end());
    if (!m_hasMaterials) {
        return;
    }
    for (std::size_t t = 0; t < m_triangleMaterials.size(); ++t) {
        const std::uint32_t material = m_triangleMaterials[t];
        // Numbers beyond the slots have nowhere to go: their triangles are dropped.
        if (material >= static_cast<std::uint32_t>(SceneMesh::maxMaterials)) {
            continue;
        }
        auto& indices = m_mesh.slot(static_cast<int>(material)).indices;
        for (std::size_t k = 0; k < 3; ++k) {
            // The cast loses nothing, as finish() has already refused more than 65535 vertices and
            // the largest index is therefore 65534.
            indices.push_back(static_cast<std::uint16_t>(m_corners[t * 3 + k]));
        }
    }
}

bool MeshBuilder::finish() {
    if (m_hasFileNormals) {
        applyFileNormals();
    } else {
        computeNormals();
    }
    // setGeometry() checked the file's own count, but applyFileNormals() may have added copies
    // since.
    if (m_mesh.vertices().size() > maxVertices) {
        m_error =
            "more than " + std::to_string(maxVertices) + " vertices after splitting them for their normals";
        return false;
    }
    buildMaterialGroups();
    return true;
}
