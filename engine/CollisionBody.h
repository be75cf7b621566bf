#pragma once
// The collision shape of one arena object: a footprint of four corners on the ground plane and
// line segments cut from its model at the height where ships fly. Every test is in the x-z plane.

#include "core/math/Matrix4d.h"
#include "core/math/Vec3d.h"

#include <array>
#include <vector>

class Entity;

// One wall piece of a body: two end points in world coordinates.
struct CollisionSegment {
    Vec3d a;
    Vec3d b;
};

// The shared zero vector.
const Vec3d& zeroVec3d();
// Each component of v set to min(max(v, lower), upper); the upper bound wins when they disagree.
void clampVec3d(Vec3d& v, const Vec3d& lower, const Vec3d& upper);
// Whether p1-p2 and p3-p4 cross in the x-z plane, strictly inside both; the crossing point lies on
// p1-p2 (its height follows the first segment). Parallel segments never cross.
bool segmentsCross(const Vec3d& p1, const Vec3d& p2, const Vec3d& p3, const Vec3d& p4, Vec3d& crossing);

class CollisionBody {
public:
    // The band of heights where segments are kept, with the margins used when clipping to it.
    static constexpr double bandLow = 0.1;
    static constexpr double bandHigh = 1.49;
    static constexpr double nearMargin = 0.01;
    static constexpr double farMargin = 0.1;
    // A squared horizontal distance: crossings farther than this from the body are ignored.
    static constexpr double nearestCrossingLimit = 99999.9;
    static constexpr int cornerCount = 4;
    static constexpr int firstCapacity = 64;
    // How many stored segments at each end of the array the duplicate check of addEdge looks at.
    static constexpr int duplicateWindow = 4;
    static constexpr int outlineSegmentCount = 10;

    CollisionBody() = default;
    // A copy of the template for another owner. The copy owns its own segments.
    CollisionBody(Entity* owner, const CollisionBody& templateBody);

    void place(const Vec3d& boxMin, const Vec3d& boxMax, const Matrix4d& orientation, const Vec3d& position);
    // Moves each corner by margin away from the position, in the body's own frame; a negative
    // margin shrinks the footprint.
    void inflate(double margin);

    bool containsPoint(const Vec3d& p) const;
    bool footprintOverlaps(const CollisionBody& other) const;
    // Crossings of a-b with the footprint edges (0, 1 or 2), points on a-b at height 0.
    int rayHit(const Vec3d& a, const Vec3d& b, Vec3d& first, Vec3d& second) const;
    // As rayHit, but a body with segments reports where a-b meets its walls.
    int segmentHit(const Vec3d& a, const Vec3d& b, Vec3d& first, Vec3d& second);
    // The crossing pair of segments of the two bodies nearest to this body's position.
    bool closestSegmentHit(CollisionBody& other, Vec3d& crossing, Vec3d& a1, Vec3d& a2, Vec3d& b1, Vec3d& b2);

    // Segment building: clear, then every model edge, then finishShape.
    void clearSegments() { m_count = 0; }
    void addEdge(Vec3d p, Vec3d q, bool worldPoints);
    void finishShape();
    // Brings the segments to the current position, or builds the outline of a body without any.
    void updateSegments();
    void freeSegments();

    const Vec3d& boxMin() const { return m_boxMin; }
    const Vec3d& boxMax() const { return m_boxMax; }
    const Vec3d& corner(int i) const { return m_corners[static_cast<std::size_t>(i)]; }
    const Vec3d& position() const { return m_position; }
    const Vec3d& referencePosition() const { return m_referencePosition; }
    const Matrix4d& orientation() const { return m_orientation; }
    Entity* owner() const { return m_owner; }
    void setOwner(Entity* owner) { m_owner = owner; }
    int segmentCount() const { return m_count; }
    int savedSegmentCount() const { return m_savedCount; }
    int segmentCapacity() const { return static_cast<int>(m_segments.size()); }
    const CollisionSegment& segment(int i) const { return m_segments[static_cast<std::size_t>(i)]; }

private:
    void append(const Vec3d& p, const Vec3d& q);
    bool isDuplicate(const Vec3d& p, const Vec3d& q) const;
    void replacePoint(const Vec3d& from, const Vec3d& to);
    void clipCrossingBand();
    void clipOneEnd();
    void removeUnwanted();
    bool isUnwanted(int index) const;
    void buildOutline();

    Vec3d m_boxMin;
    Vec3d m_boxMax;
    std::array<Vec3d, cornerCount> m_corners {};
    Vec3d m_position;
    Vec3d m_referencePosition;
    Matrix4d m_orientation;
    Matrix4d m_inverseOrientation;
    Entity* m_owner {nullptr};
    // The whole array is the capacity; the first m_count entries are in use.
    std::vector<CollisionSegment> m_segments;
    int m_count {0};
    int m_savedCount {0};
};
