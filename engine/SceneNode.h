#pragma once
// A node of a model's scene tree: frames carry transforms and group nodes, meshes carry triangles.
// Each node owns its first child and its next sibling; children keep the order they were added.

#include "platform/gfx/GfxTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform::gfx {
class Device3D;
}
class CollisionBody;
class SceneFrame;
class SceneMesh;

class SceneNode {
public:
    // Bit 0 of the flags word handed down a render traversal: 0 draws opaque meshes, 1
    // translucent ones.
    static constexpr std::uint32_t translucentPass = 1;

    SceneNode() = default;
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;
    // Deletes the subtree and every later sibling.
    virtual ~SceneNode();

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    SceneNode* nextSibling() const { return m_nextSibling.get(); }
    SceneNode* firstChild() const { return m_firstChild.get(); }
    // Puts node at the end of this node's sibling chain.
    SceneNode* appendSibling(std::unique_ptr<SceneNode> node);
    SceneNode* addChild(std::unique_ptr<SceneNode> node);

    // The calls below act on this node and then on every later sibling. render answers whether
    // the last device call succeeded.
    bool render(platform::gfx::Device3D& device, std::uint32_t flags);
    // The first frame (mesh) named exactly so, visiting next siblings before first children.
    SceneFrame* findFrame(const std::string& name);
    SceneMesh* findMesh(const std::string& name);
    void accumulateCenter(const platform::gfx::Matrix& matrix, platform::gfx::Vec3f& sum, int& count) const;
    void maxRadius(const platform::gfx::Matrix& matrix, const platform::gfx::Vec3f& centre,
                   float& radius) const;
    void boundingBox(const platform::gfx::Matrix& matrix, platform::gfx::Vec3f& min,
                     platform::gfx::Vec3f& max) const;
    // Every triangle edge in model space, as model points of the body.
    void collectTriangles(const platform::gfx::Matrix& matrix, CollisionBody& body) const;

protected:
    // This node alone, with its subtree; the chain walk above calls them node by node. The
    // geometry forms of the base hand the matrix unchanged to the children.
    virtual bool renderNode(platform::gfx::Device3D& device, std::uint32_t flags) = 0;
    virtual void accumulateCenterNode(const platform::gfx::Matrix& matrix, platform::gfx::Vec3f& sum,
                                      int& count) const;
    virtual void maxRadiusNode(const platform::gfx::Matrix& matrix, const platform::gfx::Vec3f& centre,
                               float& radius) const;
    virtual void boundingBoxNode(const platform::gfx::Matrix& matrix, platform::gfx::Vec3f& min,
                                 platform::gfx::Vec3f& max) const;
    virtual void collectTrianglesNode(const platform::gfx::Matrix& matrix, CollisionBody& body) const;
    virtual SceneFrame* asFrame() { return nullptr; }
    virtual SceneMesh* asMesh() { return nullptr; }

private:
    std::unique_ptr<SceneNode> m_nextSibling;
    std::unique_ptr<SceneNode> m_firstChild;
    std::string m_name;
};
