#include "engine/AnimationSet.h"
#include "engine/Quaternion.h"
#include "engine/SceneFrame.h"

#include "core/math/Angle.h"
#include "core/math/Matrix4d.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::gfx::Matrix;
using platform::gfx::Vec3f;

namespace {

constexpr float tolerance = 1e-5f;
constexpr double quarterTurn = M_PI / 2;

// The key a file stores for a turn by angle about a unit axis.
Quaternion turnKey(const Vec3d& axis, double angle) {
    const double s = std::sin(angle / 2);
    return {static_cast<float>(std::cos(angle / 2)), static_cast<float>(axis.x * s),
            static_cast<float>(axis.y * s), static_cast<float>(axis.z * s)};
}

Vec3d apply(const Matrix& m, const Vec3d& p) {
    return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
            p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
            p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

void expectSameTurn(const Matrix& actual, const Matrix4d& expected) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(actual.m[r][c], expected.at(r, c), tolerance) << r << "," << c;
        }
    }
}

void expectMatrixNear(const Matrix& actual, const Matrix& expected) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(actual.m[r][c], expected.m[r][c], tolerance) << r << "," << c;
        }
    }
}

Matrix turnAboutY(double angle, float x = 0, float y = 0, float z = 0) {
    Matrix m = turnKey(Vec3d(0, 1, 0), angle).toMatrix();
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

} // namespace

TEST(Quaternion, KeysTurnModelsAsMatrix4dDoes) {
    // Matrix4d's turns act on row vectors with rows right, up and forward; a rotation key must
    // give the same matrix, or animated models come out turned the other way or mirrored.
    const struct {
        Vec3d axis;
        void (*turn)(Matrix4d&, double);
    } cases[] = {
        {{1, 0, 0}, [](Matrix4d& m, double a) { m.rotateX(Angle(a)); }},
        {{0, 1, 0}, [](Matrix4d& m, double a) { m.rotateY(Angle(a)); }},
        {{0, 0, 1}, [](Matrix4d& m, double a) { m.rotateZ(Angle(a)); }},
    };
    for (const double angle : {0.3, quarterTurn, 2.5, -1.0}) {
        for (const auto& c : cases) {
            Matrix4d expected;
            c.turn(expected, angle);
            SCOPED_TRACE(angle);
            expectSameTurn(turnKey(c.axis, angle).toMatrix(), expected);
            expectSameTurn(
                Quaternion::fromRotation(
                    Vec3f {float(c.axis.x * 3), float(c.axis.y * 3), float(c.axis.z * 3)}, float(angle))
                    .toMatrix(),
                expected);
        }
    }
    // Any axis: the model point goes where rotateAboutAxis takes it, and handedness is kept.
    const Vec3d axis = Vec3d(1, 2, -2).normalized();
    const Matrix m = turnKey(axis, 0.7).toMatrix();
    const Vec3d p(0.5, -1, 3);
    const Vec3d turned = apply(m, p);
    const Vec3d expected = rotateAboutAxis(p, axis, Angle(0.7));
    EXPECT_NEAR(turned.x, expected.x, tolerance);
    EXPECT_NEAR(turned.y, expected.y, tolerance);
    EXPECT_NEAR(turned.z, expected.z, tolerance);
    const Vec3d right = apply(m, Vec3d(1, 0, 0));
    const Vec3d up = apply(m, Vec3d(0, 1, 0));
    const Vec3d forward = apply(m, Vec3d(0, 0, 1));
    EXPECT_NEAR(up.cross(forward).dot(right), 1.0, tolerance); // right = up x forward
}

TEST(Quaternion, SlerpBlendsAlongTheShorterArc) {
    const Quaternion none;
    const Quaternion quarter = turnKey(Vec3d(0, 1, 0), quarterTurn);
    expectMatrixNear(Quaternion::slerp(none, quarter, 0.5f).toMatrix(), turnAboutY(quarterTurn / 2));
    expectMatrixNear(Quaternion::slerp(none, quarter, 1.0f).toMatrix(), turnAboutY(quarterTurn));
    // -q is the same turn as q: blending towards it still goes the short way.
    const Quaternion negated {-quarter.w, -quarter.x, -quarter.y, -quarter.z};
    expectMatrixNear(Quaternion::slerp(none, negated, 0.5f).toMatrix(), turnAboutY(quarterTurn / 2));
    // Equal keys blend to themselves; a blend factor beyond 1 goes on turning.
    expectMatrixNear(Quaternion::slerp(quarter, quarter, 0.3f).toMatrix(), turnAboutY(quarterTurn));
    expectMatrixNear(Quaternion::slerp(none, quarter, 1.5f).toMatrix(), turnAboutY(quarterTurn * 1.5));
}

TEST(AnimationSet, PlaysOnceThenSnapsBackToTheTimeZeroPose) {
    SceneFrame frame;
    auto track = std::make_unique<AnimationTrack>(&frame);
    track->addRotationKey(0, Quaternion());
    track->addRotationKey(10, turnKey(Vec3d(0, 1, 0), quarterTurn));
    AnimationSet set("Walk");
    set.addTrack(std::move(track));
    EXPECT_EQ(set.endTime(), 10.0f);
    set.setTime(0);
    expectMatrixNear(frame.localMatrix(), Matrix::identity());

    EXPECT_EQ(set.advance(4), AnimationSet::running);
    expectMatrixNear(frame.localMatrix(), turnAboutY(0.4 * quarterTurn));
    EXPECT_EQ(set.advance(4), AnimationSet::running);
    expectMatrixNear(frame.localMatrix(), turnAboutY(0.8 * quarterTurn));
    EXPECT_EQ(set.advance(4), AnimationSet::running); // reaches 12: the end
    expectMatrixNear(frame.localMatrix(), Matrix::identity());
    EXPECT_TRUE(set.hasEnded());
    EXPECT_EQ(set.advance(4), AnimationSet::ended);
    EXPECT_EQ(set.advance(4), AnimationSet::ended);

    set.setTime(0);
    EXPECT_FALSE(set.hasEnded());
    EXPECT_EQ(set.advance(10), AnimationSet::running);
}

TEST(AnimationSet, WithoutKeysEndsAtItsFirstStep) {
    AnimationSet set;
    set.addTrack(std::make_unique<AnimationTrack>());
    EXPECT_EQ(set.endTime(), AnimationTrack::initialEndTime);
    set.setTime(0);
    EXPECT_EQ(set.advance(0.01f), AnimationSet::running);
    EXPECT_EQ(set.advance(0.01f), AnimationSet::ended);
}

TEST(AnimationTrack, KeepsTheFramesTranslationUnderRotationKeys) {
    SceneFrame frame;
    frame.setPosition(1, 2, 3);
    AnimationTrack track(&frame);
    track.addRotationKey(0, Quaternion());
    track.addRotationKey(10, turnKey(Vec3d(0, 1, 0), quarterTurn));
    track.setTime(5);
    expectMatrixNear(frame.localMatrix(), turnAboutY(quarterTurn / 2, 1, 2, 3));
}

TEST(AnimationTrack, ScalesTheFramesOwnMatrixAtEveryStep) {
    // Without rotation keys the scale must not pile up from step to step.
    SceneFrame frame;
    frame.setPosition(4, 0, 0);
    AnimationTrack track(&frame);
    track.addScaleKey(0, {2, 2, 2});
    track.addScaleKey(10, {4, 2, 2});
    for (int step = 0; step < 3; ++step) {
        track.advance(step == 0 ? 5.0f : 0.0f);
        Matrix expected;
        expected.m[0][0] = 3;
        expected.m[1][1] = 2;
        expected.m[2][2] = 2;
        expected.m[3][0] = 4;
        expectMatrixNear(frame.localMatrix(), expected);
    }
}

TEST(AnimationTrack, PositionKeysBlendHoldAndSelectTheLaterKeyAtEqualTimes) {
    const struct {
        const char* what;
        std::vector<std::pair<std::uint32_t, Vec3f>> keys;
        float time;
        Vec3f expected;
    } cases[] = {
        {"single key at any time", {{5, {1, 2, 3}}}, 42, {1, 2, 3}},
        {"between keys", {{0, {0, 0, 0}}, {10, {10, 20, 0}}}, 2.5f, {2.5f, 5, 0}},
        {"at a key: the later key fully", {{0, {0, 0, 0}}, {5, {1, 1, 1}}, {10, {9, 9, 9}}}, 5, {1, 1, 1}},
        {"past the last key", {{0, {0, 0, 0}}, {10, {7, 7, 7}}}, 11, {7, 7, 7}},
        {"before the first key: extrapolated", {{10, {1, 0, 0}}, {20, {2, 0, 0}}}, 5, {0.5f, 0, 0}},
        {"two keys at one time", {{3, {1, 0, 0}}, {3, {3, 0, 0}}, {8, {5, 0, 0}}}, 3, {3, 0, 0}},
    };
    for (const auto& c : cases) {
        SceneFrame frame;
        AnimationTrack track(&frame);
        for (const auto& [time, value] : c.keys) {
            track.addPositionKey(time, value);
        }
        track.setTime(c.time);
        const Vec3f p = frame.position();
        EXPECT_NEAR(p.x, c.expected.x, tolerance) << c.what;
        EXPECT_NEAR(p.y, c.expected.y, tolerance) << c.what;
        EXPECT_NEAR(p.z, c.expected.z, tolerance) << c.what;
        EXPECT_FALSE(std::isnan(frame.localMatrix().m[0][0])) << c.what;
    }
}

TEST(AnimationTrack, TwoRotationKeysAtOneTimeGiveNoNaN) {
    SceneFrame frame;
    AnimationTrack track(&frame);
    track.addRotationKey(3, Quaternion());
    track.addRotationKey(3, turnKey(Vec3d(1, 0, 0), 1.0));
    track.addRotationKey(6, turnKey(Vec3d(1, 0, 0), 2.0));
    track.setTime(3);
    Matrix4d expected;
    expected.rotateX(Angle(1.0));
    expectSameTurn(frame.localMatrix(), expected);
}
