#pragma once
// Turns a .x Mesh object into a SceneMesh: faces into triangle fans, per-face material numbers
// into per-slot index lists, and the file's normals (splitting vertices whose corners disagree)
// or computed smooth normals into the vertices. It holds the build data, which goes with it.

#include "engine/SceneMesh.h"
#include "engine/XDataObject.h"

#include <cstdint>
#include <string>
#include <vector>

class MeshBuilder {
public:
    // 16-bit index lists address at most this many vertices.
    static constexpr std::size_t maxVertices = 65535;
    // A computed vertex normal shorter than this before scaling is replaced by (0, 0, 1).
    static constexpr float shortNormal = 0.1f;

    explicit MeshBuilder(SceneMesh& mesh) : m_mesh(mesh) {}

    // The vertices and the fans of the Mesh object's faces. False (with error()) when the mesh
    // has too many vertices or a face names a vertex that does not exist.
    bool setGeometry(const XDataObject& meshData);
    // The material list's count (clamped to the slots) and per-triangle numbers: face f's
    // number for each of its triangles when there is one number per face, else 0 for all.
    void setFaceMaterials(const XDataObject& listData);
    // Keeps the normals and each triangle corner's normal index, fanned like the faces. False
    // (and the normals unused) when their faces do not match the mesh's or name a missing normal.
    bool setFileNormals(const XDataObject& normalsData);
    // Applied only when there is one coordinate pair per vertex of the file.
    void setTextureCoords(const XDataObject& coordsData);
    // The file's normals when set, else computed ones; then the slots' index lists. False when
    // splitting vertices for their normals leaves more than maxVertices.
    bool finish();

    const std::string& error() const { return m_error; }

private:
    void applyFileNormals();
    void computeNormals();
    void buildMaterialGroups();

    SceneMesh& m_mesh;
    std::string m_error;
    std::size_t m_fileVertexCount {0};
    std::uint32_t m_faceCount {0};
    // Per face, how many triangles its fan gave, and each triangle's three vertex indices.
    std::vector<std::uint32_t> m_faceTriangles;
    std::vector<std::uint32_t> m_corners;
    std::vector<std::uint32_t> m_triangleMaterials;
    bool m_hasMaterials {false};
    std::vector<float> m_fileNormals;
    std::vector<std::uint32_t> m_normalCorners;
    bool m_hasFileNormals {false};
};
