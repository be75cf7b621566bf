#include "engine/CollisionBody.h"

#include "core/math/Angle.h"
#include "core/math/MathConstants.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double eps = 1e-9;

void expectNear(const Vec3d& actual, const Vec3d& expected, double tolerance = eps) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The footprint with corners (x, z) = (-1, -1), (-1, 1), (1, 1), (1, -1), unturned, placed at
// `position` offset.
CollisionBody unitSquare(const Vec3d& position = Vec3d()) {
    CollisionBody body;
    body.place(Vec3d(-1, 0, -1), Vec3d(1, 2, 1), Matrix4d(), position);
    return body;
}

// A body at the origin with the given walls added as world segments and finished.
CollisionBody walled(std::initializer_list<CollisionSegment> walls) {
    CollisionBody body = unitSquare();
    for (const CollisionSegment& w : walls) {
        body.addEdge(w.a, w.b, true);
    }
    body.finishShape();
    return body;
}

} // namespace

TEST(CollisionBody, PlaceTurnsAndMovesTheBoxFootprint) {
    CollisionBody body;
    body.place(Vec3d(-1, 0, -2), Vec3d(1, 3, 2), Matrix4d(), Vec3d(10, 5, 0));
    expectNear(body.corner(0), Vec3d(9, 5, -2));
    expectNear(body.corner(1), Vec3d(9, 5, 2));
    expectNear(body.corner(2), Vec3d(11, 5, 2));
    expectNear(body.corner(3), Vec3d(11, 5, -2));
    EXPECT_EQ(body.referencePosition(), Vec3d(10, 5, 0));

    // A quarter turn about y takes the long side from z to x.
    Matrix4d turn;
    turn.rotateY(Angle(math::pi / 2));
    body.place(Vec3d(-1, 0, -2), Vec3d(1, 3, 2), turn, Vec3d(10, 5, 0));
    expectNear(body.corner(0), Vec3d(8, 5, 1), 1e-6);
    expectNear(body.corner(2), Vec3d(12, 5, -1), 1e-6);
}

TEST(CollisionBody, InflateMovesCornersAlongTheirDiagonals) {
    CollisionBody body = unitSquare(Vec3d(3, 0, 4));
    body.inflate(0.5);
    const double d = 1 + 0.5 / std::sqrt(2.0);
    expectNear(body.corner(0), Vec3d(3 - d, 0, 4 - d));
    expectNear(body.corner(2), Vec3d(3 + d, 0, 4 + d));
    body.inflate(-0.5);
    expectNear(body.corner(1), Vec3d(2, 0, 5));

    // Turned bodies grow in their own frame: the result does not depend on the turn.
    Matrix4d turn;
    turn.rotateY(Angle(0.3));
    CollisionBody turned;
    turned.place(Vec3d(-1, 0, -1), Vec3d(1, 1, 1), turn, Vec3d());
    turned.inflate(0.5);
    EXPECT_NEAR(turned.corner(0).length(), std::sqrt(2.0) + 0.5, eps);
}

TEST(CollisionBody, InflatingAZeroSizeFootprintGivesNoNaN) {
    CollisionBody body;
    body.place(Vec3d(), Vec3d(), Matrix4d(), Vec3d(2, 0, 2));
    body.inflate(1.0);
    for (int i = 0; i < CollisionBody::cornerCount; ++i) {
        EXPECT_EQ(body.corner(i), Vec3d(2, 0, 2)) << i;
    }
}

TEST(CollisionBody, ContainsPointCountsTheLowEdgesOutside) {
    const CollisionBody body = unitSquare();
    const struct {
        Vec3d p;
        bool inside;
    } cases[] = {
        {{0, 0, 0}, true},   {{1, 0, 0}, true},     {{0, 0, 1}, true},  {{-1, 0, 0}, false},
        {{0, 0, -1}, false}, {{1.01, 0, 0}, false}, {{0, 0, 2}, false}, {{0.5, 9, -0.5}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(body.containsPoint(c.p), c.inside) << c.p.x << ", " << c.p.z;
    }
}

TEST(CollisionBody, FootprintOverlapsEitherWay) {
    const CollisionBody small = [] {
        CollisionBody b;
        b.place(Vec3d(-0.2, 0, -0.2), Vec3d(0.2, 1, 0.2), Matrix4d(), Vec3d(0.1, 0, 0.1));
        return b;
    }();
    const CollisionBody big = unitSquare();
    // No corner of the big body is inside the small one: the second round finds it.
    EXPECT_TRUE(big.footprintOverlaps(small));
    EXPECT_TRUE(small.footprintOverlaps(big));
    EXPECT_TRUE(unitSquare(Vec3d(1.5, 0, 0.5)).footprintOverlaps(big));
    EXPECT_FALSE(unitSquare(Vec3d(5, 0, 0)).footprintOverlaps(big));
}

TEST(CollisionBody, RayHitCountsEdgeCrossings) {
    const CollisionBody body = unitSquare();
    Vec3d first(7, 7, 7);
    Vec3d second(7, 7, 7);
    EXPECT_EQ(body.rayHit(Vec3d(-5, 3, 0.5), Vec3d(5, 3, 0.5), first, second), 2);
    expectNear(first, Vec3d(-1, 0, 0.5)); // edge c0-c1 comes first
    expectNear(second, Vec3d(1, 0, 0.5));

    second = Vec3d(7, 7, 7);
    EXPECT_EQ(body.rayHit(Vec3d(0, 0, 0), Vec3d(0, 0, 5), first, second), 1);
    expectNear(first, Vec3d(0, 0, 1));
    EXPECT_EQ(second, Vec3d(7, 7, 7));

    // Along an edge (parallel) and wholly outside: none, and the first point is the zero vector.
    EXPECT_EQ(body.rayHit(Vec3d(-1, 0, -3), Vec3d(-1, 0, 3), first, second), 0);
    EXPECT_EQ(first, Vec3d());
    EXPECT_EQ(body.rayHit(Vec3d(3, 0, -3), Vec3d(3, 0, 3), first, second), 0);
}

TEST(CollisionBody, SegmentsCrossStrictlyInsideBoth) {
    Vec3d p;
    EXPECT_TRUE(segmentsCross(Vec3d(0, 1, 0), Vec3d(2, 3, 0), Vec3d(1, 0, -1), Vec3d(1, 0, 1), p));
    expectNear(p, Vec3d(1, 2, 0)); // height follows the first segment
    // Touching at an end point is no crossing; neither are parallel segments.
    EXPECT_FALSE(segmentsCross(Vec3d(0, 0, 0), Vec3d(1, 0, 0), Vec3d(1, 0, -1), Vec3d(1, 0, 1), p));
    EXPECT_FALSE(segmentsCross(Vec3d(0, 0, 0), Vec3d(1, 0, 0), Vec3d(0, 0, 1), Vec3d(1, 0, 1), p));
}

TEST(CollisionBody, AddEdgePlacesModelPointsAndSkipsRecentDuplicates) {
    CollisionBody body;
    Matrix4d turn;
    turn.rotateY(Angle(math::pi / 2));
    body.place(Vec3d(-1, 0, -1), Vec3d(1, 1, 1), turn, Vec3d(10, 0, 0));
    body.addEdge(Vec3d(0, 0.5, 1), Vec3d(0, 0.5, 2), false);
    ASSERT_EQ(body.segmentCount(), 1);
    expectNear(body.segment(0).a, Vec3d(11, 0.5, 0), 1e-6);

    // The reversed edge is the same wall; so is one among the first four after many others.
    body.addEdge(Vec3d(0, 0.5, 2), Vec3d(0, 0.5, 1), false);
    EXPECT_EQ(body.segmentCount(), 1);
    for (int i = 0; i < 8; ++i) {
        body.addEdge(Vec3d(i, 0.5, 5), Vec3d(i + 1, 0.5, 5), false);
    }
    body.addEdge(Vec3d(0, 0.5, 1), Vec3d(0, 0.5, 2), false);
    EXPECT_EQ(body.segmentCount(), 9);
    // Beyond the first and last four the check does not look; world points are never checked.
    body.addEdge(Vec3d(4, 0.5, 5), Vec3d(3, 0.5, 5), false);
    EXPECT_EQ(body.segmentCount(), 10);
    body.addEdge(body.segment(9).a, body.segment(9).b, true);
    EXPECT_EQ(body.segmentCount(), 11);
}

TEST(CollisionBody, SegmentArrayGrowsFrom64ByDoubling) {
    CollisionBody body = unitSquare();
    EXPECT_EQ(body.segmentCapacity(), 0);
    for (int i = 0; i < 65; ++i) {
        body.addEdge(Vec3d(i, 0.5, 0), Vec3d(i, 0.5, 1), true);
        EXPECT_EQ(body.segmentCapacity(), i < 64 ? 64 : 128);
    }
    EXPECT_EQ(body.segment(0).a, Vec3d(0, 0.5, 0));
    body.clearSegments();
    EXPECT_EQ(body.segmentCount(), 0);
    EXPECT_EQ(body.segmentCapacity(), 128);
    body.freeSegments();
    EXPECT_EQ(body.segmentCapacity(), 0);
}

TEST(CollisionBody, FinishShapeKeepsOnlyLowFlatWalls) {
    const struct {
        const char* what;
        CollisionSegment edge;
        bool kept;
    } cases[] = {
        {"vertical", {{0, 0.2, 0}, {0, 1.0, 0}}, false},
        {"too steep", {{0, 0.2, 0}, {0.9, 0.7, 0}}, false},
        {"gentle and low", {{0, 0.2, 0}, {1, 0.4, 0}}, true},
        {"crosses the middle height", {{0, 0.5, 0}, {1.2, 1.0, 0}}, false},
        {"flat and high", {{0, 1.2, 0}, {1, 1.2, 0}}, true},
        {"short", {{0, 0.5, 0}, {0.05, 0.5, 0.05}}, false},
        {"above the band", {{0, 1.55, 0}, {3, 1.55, 0}}, false},
        {"below the band", {{0, 0.05, 0}, {3, 0.05, 0}}, false},
    };
    for (const auto& c : cases) {
        const CollisionBody body = walled({c.edge});
        EXPECT_EQ(body.segmentCount(), c.kept ? 1 : 0) << c.what;
        EXPECT_EQ(body.savedSegmentCount(), body.segmentCount()) << c.what;
    }
}

TEST(CollisionBody, FinishShapeDropsAWallBuiltTwiceAtTheSamePlace) {
    // The second wall lies within 0.1 of the first and reaches above its bottom: dropped. A wall
    // wholly below the first one stays.
    const CollisionBody twice = walled({{{0, 0.5, 0}, {2, 0.5, 0}}, {{2.05, 0.6, 0.05}, {0.05, 0.6, 0}}});
    EXPECT_EQ(twice.segmentCount(), 1);
    const CollisionBody below = walled({{{0, 0.5, 0}, {2, 0.5, 0}}, {{0, 0.3, 0}, {2, 0.3, 0}}});
    EXPECT_EQ(below.segmentCount(), 2);
}

TEST(CollisionBody, AnEdgeThroughTheWholeBandIsCutAndItsNeighboursFollow) {
    // (0, -1, 0)-(8, 3, 0) is pulled in eighths: b stops at x 4.689453125 (then height 1.50), a
    // at x 2.2841907143592834 (then height 0.09). It then spans the middle height and goes; the
    // wall that shared its lower end now starts at the cut point.
    const CollisionBody body = walled({{{0, -1, 0}, {8, 3, 0}}, {{0, -1, 0}, {2, 0.3, 4}}});
    ASSERT_EQ(body.segmentCount(), 1);
    expectNear(body.segment(0).a, Vec3d(2.2841907143592834, 0.09, 0), 1e-12);
    expectNear(body.segment(0).b, Vec3d(2, 0.3, 4));
}

TEST(CollisionBody, AnEndAboveTheBandIsPulledDown) {
    // (0, 1.2, 0)-(4, 2.0, 0): b moves an eighth of the way toward a until it is at most 1.50,
    // which takes eight steps (1.2 + 0.8 * 0.875^8 < 1.5), then sits at 1.50. The neighbour that
    // shared b follows.
    const CollisionBody body = walled({{{0, 1.2, 0}, {4, 2.0, 0}}, {{4, 2.0, 0}, {4, 1.5, 3}}});
    ASSERT_EQ(body.segmentCount(), 2);
    const double x = 4 * std::pow(0.875, 8);
    expectNear(body.segment(0).b, Vec3d(x, 1.5, 0));
    expectNear(body.segment(1).a, Vec3d(x, 1.5, 0));
}

TEST(CollisionBody, OutlineIsBuiltAtTheFirstQueryAndFollowsThePosition) {
    CollisionBody body = unitSquare();
    Vec3d first;
    Vec3d second;
    // Inside the footprint, crossing no edge: the outline is built and its cross piece (m0, m2)
    // is the first wall met.
    EXPECT_EQ(body.segmentHit(Vec3d(-0.5, 0, -0.5), Vec3d(0.5, 0, 0.5), first, second), 1);
    EXPECT_EQ(body.segmentCount(), CollisionBody::outlineSegmentCount);
    expectNear(first, Vec3d(0, 0, 0));
    expectNear(body.segment(0).a, Vec3d(-1, 0, 0));       // m0
    expectNear(body.segment(0).b, Vec3d(-0.75, 0, 0.75)); // k1
    expectNear(body.segment(9).a, Vec3d(0, 0, 1));        // m1
    expectNear(body.segment(9).b, Vec3d(0, 0, -1));       // m3

    // Same place: nothing moves; a new place moves every segment by the difference.
    body.updateSegments();
    expectNear(body.segment(0).a, Vec3d(-1, 0, 0));
    body.place(Vec3d(-1, 0, -1), Vec3d(1, 2, 1), Matrix4d(), Vec3d(3, 1, 0));
    EXPECT_EQ(body.referencePosition(), Vec3d()); // segments exist: the reference stays
    body.updateSegments();
    expectNear(body.segment(0).a, Vec3d(2, 1, 0));
    EXPECT_EQ(body.referencePosition(), Vec3d(3, 1, 0));
    EXPECT_EQ(body.segmentCount(), CollisionBody::outlineSegmentCount);
}

TEST(CollisionBody, SegmentHitReportsWallsOfABodyWithSegments) {
    CollisionBody body = walled({{{0.5, 0.4, -1}, {0.5, 0.4, 1}}});
    Vec3d first;
    Vec3d second;
    // Through the footprint: both edge crossings are replaced by the wall's crossing.
    EXPECT_EQ(body.segmentHit(Vec3d(-5, 0, 0), Vec3d(5, 0, 0), first, second), 2);
    expectNear(first, Vec3d(0.5, 0.4, 0));
    expectNear(second, Vec3d(0.5, 0.4, 0));
    // Through the footprint but past the wall: no hit.
    EXPECT_EQ(body.segmentHit(Vec3d(-0.5, 0, -5), Vec3d(-0.5, 0, 5), first, second), 0);
    // A degenerate segment never hits.
    EXPECT_EQ(body.segmentHit(Vec3d(0, 0, 0), Vec3d(0, 0, 0), first, second), 0);

    // A body without segments answers with the footprint.
    CollisionBody bare = unitSquare();
    EXPECT_EQ(bare.segmentHit(Vec3d(0, 0, 0.2), Vec3d(5, 0, 0.2), first, second), 1);
    expectNear(first, Vec3d(1, 0, 0.2));
    EXPECT_EQ(bare.segmentCount(), 0);
    EXPECT_EQ(bare.segmentHit(Vec3d(3, 0, 3), Vec3d(4, 0, 4), first, second), 0);
    EXPECT_EQ(first, Vec3d());
}

TEST(CollisionBody, ClosestSegmentHitPicksTheCrossingNearestThisBody) {
    // This body: one long wall along x at z = 0 from x -1 to 9. The other: walls across it at
    // x = 6 and x = 2. The crossing at x = 2 is nearer this body's position (the origin).
    CollisionBody self = walled({{{-1, 0.5, 0}, {9, 0.5, 0}}});
    CollisionBody other = walled({{{6, 0.5, -1}, {6, 0.5, 1}}, {{2, 0.6, -1}, {2, 0.6, 1}}});
    Vec3d crossing, a1, a2, b1, b2;
    ASSERT_TRUE(self.closestSegmentHit(other, crossing, a1, a2, b1, b2));
    expectNear(crossing, Vec3d(2, 0.5, 0));
    EXPECT_EQ(a1, Vec3d(-1, 0.5, 0));
    EXPECT_EQ(b1, Vec3d(2, 0.6, -1));
    EXPECT_EQ(b2, Vec3d(2, 0.6, 1));

    // Far away (more than sqrt(99999.9) from this body's position): no crossing counts.
    CollisionBody far = walled({{{400, 0.5, 0}, {420, 0.5, 0}}});
    CollisionBody across = walled({{{410, 0.5, -1}, {410, 0.5, 1}}});
    EXPECT_FALSE(far.closestSegmentHit(across, crossing, a1, a2, b1, b2));

    // Bodies without model segments meet through their outlines.
    CollisionBody left = unitSquare();
    CollisionBody right = unitSquare(Vec3d(1.5, 0, 0.3));
    EXPECT_TRUE(left.closestSegmentHit(right, crossing, a1, a2, b1, b2));
    EXPECT_EQ(left.segmentCount(), CollisionBody::outlineSegmentCount);
    EXPECT_EQ(right.segmentCount(), CollisionBody::outlineSegmentCount);
}

TEST(CollisionBody, ACopyOwnsItsSegments) {
    CollisionBody templateBody = walled({{{0, 0.5, 0}, {2, 0.5, 0}}});
    int owner = 0;
    auto* entity = reinterpret_cast<Entity*>(&owner);
    CollisionBody copy(entity, templateBody);
    EXPECT_EQ(copy.owner(), entity);
    ASSERT_EQ(copy.segmentCount(), 1);

    // Moving the copy leaves the template's walls where they were; freeing the template leaves
    // the copy's.
    copy.place(Vec3d(-1, 0, -1), Vec3d(1, 1, 1), Matrix4d(), Vec3d(5, 0, 0));
    copy.updateSegments();
    EXPECT_EQ(copy.segment(0).a, Vec3d(5, 0.5, 0));
    EXPECT_EQ(templateBody.segment(0).a, Vec3d(0, 0.5, 0));
    templateBody.freeSegments();
    EXPECT_EQ(templateBody.segmentCount(), 0);
    EXPECT_EQ(copy.segment(0).b, Vec3d(7, 0.5, 0));
    copy.freeSegments();
    copy.freeSegments();
    EXPECT_EQ(copy.segmentCount(), 0);
}

TEST(CollisionBody, ClampVecTakesEachComponentIntoRange) {
    Vec3d v(5, -5, 0.5);
    clampVec3d(v, Vec3d(0, 0, 0), Vec3d(1, 1, 1));
    EXPECT_EQ(v, Vec3d(1, 0, 0.5));
    EXPECT_EQ(zeroVec3d(), Vec3d());
}
