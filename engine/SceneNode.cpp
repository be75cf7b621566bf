/*
 * Keeps the scene tree as linked nodes, each owning its first child and its next sibling. The
 * public walks visit the node they are called on and the siblings after it, calling the virtual
 * ...Node method on each. That method descends by starting the same walk on the first child, which
 * covers the whole child level. A walk started on a node therefore takes in its later siblings as
 * well as its own subtree.
 */
#include "engine/SceneNode.h"

#include <vector>

namespace {

// Depth first with the whole sibling chain before any child: the chain's nodes in order, then
// the children of its last node, ..., then those of its first (the order of a search that goes
// to the next sibling before the first child).
template <class T>
T* search(SceneNode* start, const std::string& name, T* (*as)(SceneNode*)) {
    // Siblings link forwards only, so the chain is recorded for the backward walk below.
    std::vector<SceneNode*> chain;
    for (SceneNode* n = start; n != nullptr; n = n->nextSibling()) {
        // The conversion gives null for a node of another kind, so a mesh that shares a frame's
        // name does not end a search for the frame.
        T* found = as(n);
        if (found != nullptr && n->name() == name) {
            return found;
        }
        chain.push_back(n);
    }
    // For siblings A and B with children A1 and B1 the order is A, B, B1, A1. Where names repeat,
    // the first in this order wins.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if ((*it)->firstChild() != nullptr) {
            if (T* found = search((*it)->firstChild(), name, as)) {
                return found;
            }
        }
    }
    return nullptr;
}

} // namespace

SceneNode::~SceneNode() {
    // Unlink the siblings one by one: deleting a chain of thousands must not recurse once per
    // sibling. Each deleted node then only recurses into its own children.
    std::unique_ptr<SceneNode> next = std::move(m_nextSibling);
    while (next) {
        // The follower is detached before the assignment deletes the old node, so that node's
        // destructor finds no sibling left to unlink.
        next = std::move(next->m_nextSibling);
    }
}

// Walks to the end of the chain from here. A node that brings siblings of its own joins with all
// of them, and the pointer returned is that node, not the new end.
SceneNode* SceneNode::appendSibling(std::unique_ptr<SceneNode> node) {
    SceneNode* last = this;
    while (last->m_nextSibling) {
        last = last->m_nextSibling.get();
    }
    last->m_nextSibling = std::move(node);
    return last->m_nextSibling.get();
}

// Children keep the order in which they were added, which is also the order the walks visit them.
SceneNode* SceneNode::addChild(std::unique_ptr<SceneNode> node) {
    if (!m_firstChild) {
        m_firstChild = std::move(node);
        return m_firstChild.get();
    }
    return m_firstChild->appendSibling(std::move(node));
}

// A false from one node does not stop the nodes after it from being drawn; the value returned is
// the last node's.
bool SceneNode::render(platform::gfx::Device3D& device, std::uint32_t flags) {
    bool result = true;
    for (SceneNode* n = this; n != nullptr; n = n->nextSibling()) {
        result = n->renderNode(device, flags);
    }
    return result;
}

// Looks at this node, its later siblings and everything below them, and gives null when nothing
// matches.
SceneFrame* SceneNode::findFrame(const std::string& name) {
    return search<SceneFrame>(this, name, [](SceneNode* n) { return n->asFrame(); });
}

SceneMesh* SceneNode::findMesh(const std::string& name) {
    return search<SceneMesh>(this, name, [](SceneNode* n) { return n->asMesh(); });
}

// Each node in the chain gets the same matrix, since siblings share a parent; sum and count are
// running totals, so the caller must initialise them.
void SceneNode::accumulateCenter(const platform::gfx::Matrix& matrix, platform::gfx::Vec3f& sum,
                                 int& count) const {
    for (const SceneNode* n = this; n != nullptr; n = n->nextSibling()) {
        n->accumulateCenterNode(matrix, sum, count);
    }
}

void SceneNode::maxRadius(const platform::gfx::Matrix& matrix, const platform::gfx::Vec3f& centre,
                          float& radius) const {
    for (const SceneNode* n = this; n != nullptr; n = n->nextSibling()) {
        n->maxRadiusNode(matrix, centre, radius);
    }
}

void SceneNode::boundingBox(const platform::gfx::Matrix& matrix, platform::gfx::Vec3f& min,
                            platform::gfx::Vec3f& max) const {
    for (const SceneNode* n = this; n != nullptr; n = n->nextSibling()) {
        n->boundingBoxNode(matrix, min, max);
    }
}

void SceneNode::collectTriangles(const platform::gfx::Matrix& matrix, CollisionBody& body) const {
    for (const SceneNode* n = this; n != nullptr; n = n->nextSibling()) {
        n->collectTrianglesNode(matrix, body);
    }
}

// This default adds no transform and passes the matrix on unchanged; SceneFrame overrides it to
// put its local matrix in, and SceneMesh to add its vertices.
void SceneNode::accumulateCenterNode(const platform::gfx::Matrix& matrix, platform::gfx::Vec3f& sum,
                                     int& count) const {
    if (m_firstChild) {
        m_firstChild->accumulateCenter(matrix, sum, count);
    }
}

void SceneNode::maxRadiusNode(const platform::gfx::Matrix& matrix, const platform::gfx::Vec3f& centre,
                              float& radius) const {
    if (m_firstChild) {
        m_firstChild->maxRadius(matrix, centre, radius);
    }
}

void SceneNode::boundingBoxNode(const platform::gfx::Matrix& matrix, platform::gfx::Vec3f& min,
                                platform::gfx::Vec3f& max) const {
    if (m_firstChild) {
        m_firstChild->boundingBox(matrix, min, max);
    }
}

// Without children nothing is added to the body.
void SceneNode::collectTrianglesNode(const platform::gfx::Matrix& matrix, CollisionBody& body) const {
    if (m_firstChild) {
        m_firstChild->collectTriangles(matrix, body);
    }
}
