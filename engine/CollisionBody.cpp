/*
 * Keeps an object's footprint corners and wall segments in world coordinates and answers hit and
 * overlap questions on them in the x-z plane. place sets the corners from a box, and addEdge
 * stores model edges that finishShape clips to the height band and thins out. The tests that need
 * walls call updateSegments, which shifts the segments by the move since m_referencePosition, or
 * builds an outline from the corners when there are none. Clear old segments before place, because
 * place records the reference position only while none are in use.
 */
#include "engine/CollisionBody.h"

#include <algorithm>
#include <cmath>

namespace {

// Heights derived from the band: ends are clipped to [clipBottom, clipTop]; an edge whose ends lie
// beyond [crossBottom, crossTop] on both sides is clipped at both ends at once.
constexpr double clipTop = CollisionBody::bandHigh + CollisionBody::nearMargin;
constexpr double clipBottom = CollisionBody::bandLow - CollisionBody::nearMargin;
constexpr double crossTop = CollisionBody::bandHigh + CollisionBody::farMargin;
constexpr double crossBottom = CollisionBody::bandLow - CollisionBody::farMargin;
constexpr double middleHeight = (CollisionBody::bandLow + CollisionBody::bandHigh) / 2;
// Segments shorter than this on the ground are dropped; ends closer than this in x and z are
// taken for the same place when looking for walls built twice.
constexpr double minHorizontalLength = 0.1;
constexpr double samePlaceDistance = 0.1;
// A clipped end moves an eighth of the way toward the other end per step.
constexpr double keepWeight = 0.875;
constexpr double pullWeight = 0.125;
// Bounds the clipping loops for ends at infinite height; finite data needs far fewer steps.
constexpr int maxPullSteps = 1000;

// Each step cuts the gap to other by an eighth, so other must lie below limit for the loop to get
// there. Example: from y 3 toward y 1 with limit 1.5, the gap of 2 takes 11 steps to fall under
// 0.5. The end has then moved 0.77 of the way in x and z, a little past the exact 0.75.
void pullDown(Vec3d& end, const Vec3d& other, double limit) {
    for (int step = 0; end.y > limit && step < maxPullSteps; ++step) {
        end = end.scale(keepWeight).add(other.scale(pullWeight));
    }
    end.y = limit;
}

void pullUp(Vec3d& end, const Vec3d& other, double limit) {
    for (int step = 0; end.y < limit && step < maxPullSteps; ++step) {
        end = end.scale(keepWeight).add(other.scale(pullWeight));
    }
    end.y = limit;
}

bool samePlace(const Vec3d& p, const Vec3d& q) {
    return std::fabs(p.x - q.x) < samePlaceDistance && std::fabs(p.z - q.z) < samePlaceDistance;
}

Vec3d middle(const Vec3d& p, const Vec3d& q) {
    return p.add(q).scale(0.5);
}

} // namespace

const Vec3d& zeroVec3d() {
    static const Vec3d zero;
    return zero;
}

void clampVec3d(Vec3d& v, const Vec3d& lower, const Vec3d& upper) {
    v.x = std::min(std::max(v.x, lower.x), upper.x);
    v.y = std::min(std::max(v.y, lower.y), upper.y);
    v.z = std::min(std::max(v.z, lower.z), upper.z);
}

// Solves for the fraction u along p1-p2 and t along p3-p4. Example in (x, z): (0,0)-(4,0) against
// (1,-1)-(1,1) gives denominator 8, u = 2/8 and t = 4/8, so they cross at x 1. A segment of zero
// length gives denominator 0.
bool segmentsCross(const Vec3d& p1, const Vec3d& p2, const Vec3d& p3, const Vec3d& p4, Vec3d& crossing) {
    const double d1x = p2.x - p1.x;
    const double d1z = p2.z - p1.z;
    const double d2x = p4.x - p3.x;
    const double d2z = p4.z - p3.z;
    const double denominator = d1x * d2z - d1z * d2x;
    if (denominator == 0.0) {
        return false;
    }
    const double ox = p3.x - p1.x;
    const double oz = p3.z - p1.z;
    const double u = (ox * d2z - oz * d2x) / denominator;
    const double t = (ox * d1z - oz * d1x) / denominator;
    // Negated so that NaN also means no crossing; the output then keeps its old value.
    if (!(u > 0.0 && u < 1.0 && t > 0.0 && t < 1.0)) {
        return false;
    }
    crossing = p1.add(p2.subtract(p1).scale(u));
    return true;
}

CollisionBody::CollisionBody(Entity* owner, const CollisionBody& templateBody) : CollisionBody(templateBody) {
    m_owner = owner;
}

// The corners go round the box in order, so corners i and i + 1 bound an edge; containsPoint,
// rayHit and buildOutline rely on that.
void CollisionBody::place(const Vec3d& boxMin, const Vec3d& boxMax, const Matrix4d& orientation,
                          const Vec3d& position) {
    m_boxMin = boxMin;
    m_boxMax = boxMax;
    m_orientation = orientation;
    // The transpose is the inverse only of a pure rotation, so orientation must carry no scale.
    m_inverseOrientation = orientation;
    m_inverseOrientation.transpose();
    m_position = position;
    // With segments in use the old reference has to stay: updateSegments needs it to work out how
    // far they must move.
    if (m_count == 0) {
        m_referencePosition = position;
    }
    const std::array<Vec3d, cornerCount> local {Vec3d(boxMin.x, 0, boxMin.z), Vec3d(boxMin.x, 0, boxMax.z),
                                                Vec3d(boxMax.x, 0, boxMax.z), Vec3d(boxMax.x, 0, boxMin.z)};
    for (std::size_t i = 0; i < local.size(); ++i) {
        m_corners[i] = m_orientation.transformPoint(local[i]).add(position);
    }
}

// The margin runs along the line from the position to the corner, so the sides move by a different
// amount. Example: a corner at local (3, 0, 4) with margin 5 goes to (6, 0, 8).
void CollisionBody::inflate(double margin) {
    for (Vec3d& c : m_corners) {
        Vec3d local = m_inverseOrientation.transformPoint(c.subtract(m_position));
        // A corner at the position has no direction: normalized() keeps it at zero, so a
        // zero-size footprint stays a point instead of turning into NaNs.
        local += local.normalized().scale(margin);
        c = m_orientation.transformPoint(local).add(m_position);
    }
}

// Counts the edges met going from p toward larger x; an odd count means inside. Example: in the
// square from 0 to 2, point (1, 1) meets the edge at x 2 but not the one at x 0.
bool CollisionBody::containsPoint(const Vec3d& p) const {
    int crossings = 0;
    for (int i = 0; i < cornerCount; ++i) {
        const Vec3d& c1 = m_corners[static_cast<std::size_t>(i)];
        const Vec3d& c2 = m_corners[static_cast<std::size_t>((i + 1) % cornerCount)];
        // The z range is open below and closed above, so where the outline runs on past a shared
        // corner, only one of its two edges counts at that height.
        if (p.z > std::min(c1.z, c2.z) && p.z <= std::max(c1.z, c2.z) && p.x <= std::max(c1.x, c2.x) &&
            c1.z != c2.z) {
            if (c1.x == c2.x || p.x <= c1.x + (p.z - c1.z) * (c2.x - c1.x) / (c2.z - c1.z)) {
                ++crossings;
            }
        }
    }
    return crossings % 2 == 1;
}

// Both directions are needed: when one footprint lies wholly inside the other, only the inner one
// has corners in the other.
bool CollisionBody::footprintOverlaps(const CollisionBody& other) const {
    for (const Vec3d& c : m_corners) {
        if (other.containsPoint(c)) {
            return true;
        }
    }
    for (const Vec3d& c : other.m_corners) {
        if (containsPoint(c)) {
            return true;
        }
    }
    return false;
}

int CollisionBody::rayHit(const Vec3d& a, const Vec3d& b, Vec3d& first, Vec3d& second) const {
    std::array<Vec3d, 2> found {};
    std::size_t count = 0;
    for (int i = 0; i < cornerCount && count < found.size(); ++i) {
        Vec3d crossing;
        if (segmentsCross(a, b, corner(i), corner((i + 1) % cornerCount), crossing)) {
            crossing.y = 0.0;
            found[count++] = crossing;
        }
    }
    first = count > 0 ? found[0] : zeroVec3d();
    if (count == 2) {
        second = found[1];
    }
    return static_cast<int>(count);
}

// Not const, because updateSegments may move the segments or build the outline. A return from
// inside the edge loop leaves first and second as they were.
int CollisionBody::segmentHit(const Vec3d& a, const Vec3d& b, Vec3d& first, Vec3d& second) {
    std::array<Vec3d, 2> found {};
    std::size_t count = 0;
    for (int i = 0; i < cornerCount && count < found.size(); ++i) {
        Vec3d point;
        if (!segmentsCross(a, b, corner(i), corner((i + 1) % cornerCount), point)) {
            continue;
        }
        point.y = 0.0;
        if (m_count > 0) {
            if (a == b) {
                return 0;
            }
            updateSegments();
            bool wall = false;
            // Takes the first wall in storage order, which need not be the one nearest to a; point
            // gets the wall's height.
            for (int s = 0; s < m_count && !wall; ++s) {
                wall = segmentsCross(segment(s).a, segment(s).b, a, b, point);
            }
            if (!wall) {
                return 0;
            }
        }
        found[count++] = point;
    }
    if (count == 2) {
        first = found[0];
        second = found[1];
        return 2;
    }
    if (count == 1) {
        first = found[0];
        return 1;
    }
    first = zeroVec3d();
    if (!containsPoint(a) && !containsPoint(b)) {
        return 0;
    }
    updateSegments();
    for (int s = 0; s < m_count; ++s) {
        Vec3d point;
        if (segmentsCross(segment(s).a, segment(s).b, a, b, point)) {
            first = point;
            if (a != b) {
                return 1;
            }
        }
    }
    return 0;
}

bool CollisionBody::closestSegmentHit(CollisionBody& other, Vec3d& crossing, Vec3d& a1, Vec3d& a2, Vec3d& b1,
                                      Vec3d& b2) {
    updateSegments();
    other.updateSegments();
    // The outputs stay as they were on this path, also when it returns true.
    if (m_count == 0 || other.m_count == 0) {
        return footprintOverlaps(other);
    }
    double best = nearestCrossingLimit;
    bool found = false;
    for (int i = 0; i < m_count; ++i) {
        const CollisionSegment& s = segment(i);
        for (int j = 0; j < other.m_count; ++j) {
            const CollisionSegment& o = other.segment(j);
            Vec3d point;
            if (!segmentsCross(s.a, s.b, o.a, o.b, point)) {
                continue;
            }
            const double dx = m_position.x - point.x;
            const double dz = m_position.z - point.z;
            const double d = dx * dx + dz * dz;
            if (d < best) {
                best = d;
                a1 = s.a;
                a2 = s.b;
                b1 = o.a;
                b2 = o.b;
                crossing = point;
                found = true;
            }
        }
    }
    return found;
}

// Needs place first, because model points are turned and moved by the current orientation and
// position.
void CollisionBody::addEdge(Vec3d p, Vec3d q, bool worldPoints) {
    if (!worldPoints) {
        p = m_orientation.transformPoint(p).add(m_position);
        q = m_orientation.transformPoint(q).add(m_position);
        // Neighbouring triangles share edges, and the loader hands them over one after the other.
        if (isDuplicate(p, q)) {
            return;
        }
    }
    append(p, q);
}

// Compares exactly and in both directions, since two triangles may run along a shared edge
// opposite ways. Example: with 10 segments stored, 6 to 9 and 0 to 3 are looked at, but not 4 and
// 5.
bool CollisionBody::isDuplicate(const Vec3d& p, const Vec3d& q) const {
    const auto same = [&](int i) {
        const CollisionSegment& s = segment(i);
        return (s.a == p && s.b == q) || (s.a == q && s.b == p);
    };
    for (int i = std::max(0, m_count - duplicateWindow); i < m_count; ++i) {
        if (same(i)) {
            return true;
        }
    }
    for (int i = 0; i < std::min(duplicateWindow, m_count); ++i) {
        if (same(i)) {
            return true;
        }
    }
    return false;
}

// The array grows 64, 128, 256 and so on. resize may move the entries, so p and q must not refer
// into m_segments.
void CollisionBody::append(const Vec3d& p, const Vec3d& q) {
    if (m_count == segmentCapacity()) {
        m_segments.resize(m_segments.empty() ? firstCapacity : m_segments.size() * 2);
    }
    m_segments[static_cast<std::size_t>(m_count++)] = {p, q};
}

// Moves the point in each segment that uses it, so walls that met there still meet after clipping.
// The match is exact; pass copies, because a reference into the array could change during the
// loop.
void CollisionBody::replacePoint(const Vec3d& from, const Vec3d& to) {
    for (int i = 0; i < m_count; ++i) {
        CollisionSegment& s = m_segments[static_cast<std::size_t>(i)];
        if (s.a == from) {
            s.a = to;
        }
        if (s.b == from) {
            s.b = to;
        }
    }
}

// The order matters: clipOneEnd moves just one end, so segments through the whole band are clipped
// first, and removeUnwanted drops what still lies outside.
void CollisionBody::finishShape() {
    clipCrossingBand();
    clipOneEnd();
    removeUnwanted();
    m_savedCount = m_count;
}

// Example: ends at heights -1 and 3 finish at 0.09 and 1.50. Those lie on either side of the
// middle height 0.795, so removeUnwanted drops the segment itself; what remains is the new place
// of its ends in the neighbours that shared them.
void CollisionBody::clipCrossingBand() {
    for (int i = 0; i < m_count; ++i) {
        CollisionSegment& s = m_segments[static_cast<std::size_t>(i)];
        const Vec3d oldA = s.a;
        const Vec3d oldB = s.b;
        if (s.b.y > crossTop && s.a.y < crossBottom) {
            pullDown(s.b, s.a, clipTop);
            pullUp(s.a, s.b, clipBottom);
        } else if (s.a.y > crossTop && s.b.y < crossBottom) {
            pullDown(s.a, s.b, clipTop);
            pullUp(s.b, s.a, clipBottom);
        } else {
            continue;
        }
        const Vec3d newA = s.a;
        const Vec3d newB = s.b;
        replacePoint(oldA, newA);
        replacePoint(oldB, newB);
    }
}

// The other end must be below 1.49 for a clip at 1.50, or above 0.10 for one at 0.09, so the pull
// can pass the limit. A shared point moved once sits exactly at the clip height and is not clipped
// again, so the first segment in the array decides where it goes.
void CollisionBody::clipOneEnd() {
    for (int i = 0; i < m_count; ++i) {
        CollisionSegment& s = m_segments[static_cast<std::size_t>(i)];
        Vec3d* end = nullptr;
        const Vec3d* other = nullptr;
        bool tooHigh = true;
        if (s.b.y > clipTop && s.a.y < bandHigh) {
            end = &s.b, other = &s.a;
        } else if (s.a.y > clipTop && s.b.y < bandHigh) {
            end = &s.a, other = &s.b;
        } else if (s.b.y < clipBottom && s.a.y > bandLow) {
            end = &s.b, other = &s.a, tooHigh = false;
        } else if (s.a.y < clipBottom && s.b.y > bandLow) {
            end = &s.a, other = &s.b, tooHigh = false;
        } else {
            continue;
        }
        const Vec3d old = *end;
        if (tooHigh) {
            pullDown(*end, *other, clipTop);
        } else {
            pullUp(*end, *other, clipBottom);
        }
        const Vec3d clipped = *end;
        replacePoint(old, clipped);
    }
}

bool CollisionBody::isUnwanted(int index) const {
    const CollisionSegment& s = segment(index);
    if (s.a.y > clipTop || s.b.y > clipTop || s.a.y < clipBottom || s.b.y < clipBottom) {
        return true;
    }
    const double length = std::sqrt((s.a.x - s.b.x) * (s.a.x - s.b.x) + (s.a.z - s.b.z) * (s.a.z - s.b.z));
    // Too steep means rising at least half the horizontal length: over a length of 2, a rise of 1
    // is dropped and 0.9 passes.
    if (length < minHorizontalLength || 2.0 * std::fabs(s.a.y - s.b.y) >= length) {
        return true;
    }
    if ((s.a.y > middleHeight && s.b.y < middleHeight) || (s.b.y > middleHeight && s.a.y < middleHeight)) {
        return true;
    }
    const double highest = std::max(s.a.y, s.b.y);
    for (int k = 0; k < index; ++k) {
        const CollisionSegment& kept = segment(k);
        const bool sameEnds = (samePlace(s.a, kept.a) && samePlace(s.b, kept.b)) ||
                              (samePlace(s.a, kept.b) && samePlace(s.b, kept.a));
        // The later of two walls in the same place goes if its top is above the lowest end of the
        // kept one. Example: with a level wall kept at 0.5, one at 0.6 is dropped and one at 0.4
        // stays.
        if (sameEnds && highest > std::min(kept.a.y, kept.b.y)) {
            return true;
        }
    }
    return false;
}

void CollisionBody::removeUnwanted() {
    // Segments before i have been kept; a removed one is replaced by the last and i is looked at
    // again.
    int i = 0;
    while (i < m_count) {
        if (isUnwanted(i)) {
            m_segments[static_cast<std::size_t>(i)] = m_segments[static_cast<std::size_t>(m_count - 1)];
            --m_count;
        } else {
            ++i;
        }
    }
}

// Segments are shifted, not turned. A body that has not moved takes its count from m_savedCount,
// so segments added without finishShape go out of use again.
void CollisionBody::updateSegments() {
    if (m_count > 0) {
        if (m_position == m_referencePosition) {
            m_count = std::min(m_savedCount, segmentCapacity());
            return;
        }
        const Vec3d delta = m_position.subtract(m_referencePosition);
        for (int i = 0; i < m_count; ++i) {
            CollisionSegment& s = m_segments[static_cast<std::size_t>(i)];
            s.a += delta;
            s.b += delta;
        }
    } else {
        buildOutline();
    }
    m_savedCount = m_count;
    m_referencePosition = m_position;
}

// Example for corners (0,0), (0,4), (4,4), (4,0) in x and z: m0 is (0,2), m1 is (2,4), and k1 lies
// halfway from their middle (1,3) to the corner, at (0.5,3.5).
void CollisionBody::buildOutline() {
    const std::array<Vec3d, cornerCount>& c = m_corners;
    const Vec3d m0 = middle(c[0], c[1]);
    const Vec3d m1 = middle(c[1], c[2]);
    const Vec3d m2 = middle(c[2], c[3]);
    const Vec3d m3 = middle(c[3], c[0]);
    const Vec3d k1 = middle(c[1], middle(m0, m1));
    const Vec3d k2 = middle(c[2], middle(m1, m2));
    const Vec3d k3 = middle(c[3], middle(m2, m3));
    const Vec3d k0 = middle(c[0], middle(m3, m0));
    // An octagon with the corners cut off, and two cross pieces.
    const std::array<CollisionSegment, outlineSegmentCount> outline {
        {{m0, k1}, {k1, m1}, {m1, k2}, {k2, m2}, {m2, k3}, {k3, m3}, {m3, k0}, {k0, m0}, {m0, m2}, {m1, m3}}};
    for (const CollisionSegment& s : outline) {
        append(s.a, s.b);
    }
}

// Gives the memory back, which clearSegments does not; the next updateSegments builds the outline.
void CollisionBody::freeSegments() {
    std::vector<CollisionSegment>().swap(m_segments);
    m_count = 0;
    m_savedCount = 0;
}
