#pragma once
// A mesh of the scene tree: one vertex array and up to 32 material slots, each drawn with one
// indexed call over its own triangles. A mesh with any translucent material draws in the
// translucent pass only, every other mesh in the opaque pass only.

#include "engine/SceneNode.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class TextureHolder;

// One material of a mesh: its colours, its texture and the triangles drawn with it.
struct MaterialSlot {
    platform::gfx::Material material;
    std::string textureName;
    // A counted reference: the texture outlives its manager's release while the slot uses it.
    std::shared_ptr<TextureHolder> texture;
    std::vector<std::uint16_t> indices;
};

class SceneMesh : public SceneNode {
public:
    static constexpr int maxMaterials = 32;
    // Materials whose texture name begins so (any letter case) are ground cover: no walls.
    static constexpr const char* grassPrefix = "#grass";

    SceneMesh() = default;

    int faceCount() const { return m_faceCount; }
    void setFaceCount(int count) { m_faceCount = count; }
    std::vector<platform::gfx::Vertex>& vertices() { return m_vertices; }
    const std::vector<platform::gfx::Vertex>& vertices() const { return m_vertices; }
    std::vector<std::uint16_t>& triangleIndices() { return m_triangleIndices; }

    // Clamped to 0 .. maxMaterials.
    void setMaterialCount(int count);
    int materialCount() const { return m_materialCount; }
    MaterialSlot& slot(int i) { return m_slots[static_cast<std::size_t>(i)]; }
    const MaterialSlot& slot(int i) const { return m_slots[static_cast<std::size_t>(i)]; }
    // Stores the material; a diffuse alpha below 1 makes the mesh translucent.
    void setSlotMaterial(int i, const platform::gfx::Material& material);
    bool translucent() const { return m_translucent; }

protected:
    bool renderNode(platform::gfx::Device3D& device, std::uint32_t flags) override;
    void accumulateCenterNode(const platform::gfx::Matrix& matrix, platform::gfx::Vec3f& sum,
                              int& count) const override;
    void maxRadiusNode(const platform::gfx::Matrix& matrix, const platform::gfx::Vec3f& centre,
                       float& radius) const override;
    void boundingBoxNode(const platform::gfx::Matrix& matrix, platform::gfx::Vec3f& min,
                         platform::gfx::Vec3f& max) const override;
    void collectTrianglesNode(const platform::gfx::Matrix& matrix, CollisionBody& body) const override;
    SceneMesh* asMesh() override { return this; }

private:
    int m_faceCount {0};
    std::vector<platform::gfx::Vertex> m_vertices;
    std::vector<std::uint16_t> m_triangleIndices;
    int m_materialCount {0};
    std::array<MaterialSlot, maxMaterials> m_slots {};
    bool m_translucent {false};
};
