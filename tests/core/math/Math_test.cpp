/*
 * Checks the angle, vector, matrix and orientation types against values worked out by hand. Angles
 * wrap on construction, and the library's pi is the single-precision one, about 8.7e-8 above the
 * true value. Tests that expect exact axes after a turn therefore allow 1e-7 or more, while those
 * with the same pi on both sides use the tighter default. Matrices act on row vectors, and an
 * orientation's forward row is +z when its angles are zero.
 */
#include "core/math/Angle.h"
#include "core/math/AngularVec.h"
#include "core/math/DegreeAngle.h"
#include "core/math/MathConstants.h"
#include "core/math/Matrix4d.h"
#include "core/math/Placement.h"
#include "core/math/Vec3d.h"

#include "support/MessageBoxAnswers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double eps = 1e-9;

void expectNear(const Vec3d& actual, const Vec3d& expected, double tolerance = eps) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

TEST(Angle, PiIsTheSinglePrecisionValue) {
    EXPECT_EQ(math::pi, static_cast<double>(static_cast<float>(M_PI)));
    EXPECT_EQ(math::twoPi, 6.2831854820251465);
    EXPECT_EQ(Angle(math::pi).radians(), math::pi);
}

TEST(Angle, WrapsIntoMinusTwoPiToPi) {
    // Only a result above pi is folded: 3pi/2 loses a full turn and becomes -pi/2, while pi itself
    // stays.
    const struct {
        double in;
        double out;
    } cases[] = {
        {3 * math::pi / 2, -math::pi / 2},
        {-3 * math::pi / 2, -3 * math::pi / 2}, // fmod keeps the sign: stays below -pi
        {math::pi, math::pi},
        {math::twoPi + 0.5, 0.5},
        {-math::twoPi - 0.5, -0.5},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Angle(c.in).radians(), c.out, eps) << c.in;
    }
    Angle raw;
    // setRaw skips the wrapping, so 10 is kept although it lies above pi.
    raw.setRaw(10.0);
    EXPECT_EQ(raw.radians(), 10.0);
    EXPECT_NEAR(Angle(3.0).negate().radians(), -3.0, eps);
    // 3 / 0.5 is 6, which is above pi and wraps to about -0.283.
    EXPECT_NEAR(Angle(3.0).divide(0.5).radians(), Angle::wrap(6.0), eps);
}

TEST(Angle, DifferenceFoldsIntoMinusPiToPi) {
    // The second angle is stored as -0.1, and the first minus the second gives 0.2. The next line
    // swaps them and gets the opposite sign.
    EXPECT_NEAR(Angle::difference(Angle(0.1), Angle(math::twoPi - 0.1)).radians(), 0.2, 1e-6);
    EXPECT_NEAR(Angle::difference(Angle(math::twoPi - 0.1), Angle(0.1)).radians(), -0.2, 1e-6);
    Angle minusPi;
    minusPi.setRaw(-math::pi);
    // The two lie a full turn apart, and 2pi folds to exactly 0.
    EXPECT_EQ(Angle::difference(Angle::pi, minusPi).radians(), 0.0);
}

TEST(DegreeAngle, WrapsIntoMinus360To180) {
    const struct {
        double in;
        // 190 is above 180 and loses 360; -190 is left alone. 540 leaves a remainder of 180, which
        // is still within the range.
        double out;
    } cases[] = {{190, -170}, {-190, -190}, {540, 180}, {180, 180}, {-360, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(DegreeAngle(c.in).degrees(), c.out) << c.in;
    }
    EXPECT_NEAR(DegreeAngle(90).toRadians().radians(), math::pi / 2, eps);
    Angle a;
    a.fromDegrees(DegreeAngle(270));
    EXPECT_NEAR(a.radians(), -math::pi / 2, eps);
}

TEST(Vec3d, ArithmeticAndRotation) {
    const Vec3d a(1, 2, 3);
    const Vec3d b(4, -5, 6);
    EXPECT_EQ(a.cross(b), Vec3d(2 * 6 - 3 * -5, 3 * 4 - 1 * 6, 1 * -5 - 2 * 4));
    EXPECT_EQ(a.dot(b), 4 - 10 + 18);
    EXPECT_EQ(Vec3d(3, 4, 0).length(), 5);
    // A zero vector comes back unchanged instead of being divided by its length of 0.
    EXPECT_EQ(Vec3d(0, 0, 0).normalized(), Vec3d(0, 0, 0));
    EXPECT_TRUE(a != b);
    Vec3d c = a;
    c += b;
    c.subtractInPlace(a);
    EXPECT_EQ(c, b);

    // Turning x about y by +90 degrees: k x v = (0,1,0) x (1,0,0) = (0,0,-1).
    expectNear(rotateAboutAxis(Vec3d(1, 0, 0), Vec3d::yAxis, Angle(math::pi / 2)), Vec3d(0, 0, -1), 1e-7);
    // The part along the axis is kept.
    expectNear(rotateAboutAxis(Vec3d(1, 5, 0), Vec3d::yAxis, Angle(math::pi)), Vec3d(-1, 5, 0), 1e-6);
}

TEST(Matrix4d, TranslateFollowsTheMatrixAxes) {
    Matrix4d m;
    m.rotateY(Angle(math::pi / 2));
    m.translate(1, 0, 0);
    // After a quarter turn about y the matrix's own x axis is its row 0.
    expectNear(Vec3d(m[12], m[13], m[14]), Vec3d(m[0], m[1], m[2]));
    EXPECT_EQ(m[15], 1.0);

    Matrix4d plain;
    plain.translate(1, 2, 3);
    expectNear(plain.transformPoint(Vec3d(1, 1, 1)), Vec3d(2, 3, 4));
}

TEST(Matrix4d, RotationsTurnRowVectors) {
    // Each rotation turns the row vectors as the row rules say; checked on the axes.
    Matrix4d rx;
    rx.rotateX(Angle(math::pi / 2));
    expectNear(rx.transformPoint(Vec3d(0, 1, 0)), Vec3d(0, 0, 1), 1e-7);
    Matrix4d ry;
    ry.rotateY(Angle(math::pi / 2));
    expectNear(ry.transformPoint(Vec3d(1, 0, 0)), Vec3d(0, 0, -1), 1e-7);
    Matrix4d rz;
    rz.rotateZ(Angle(math::pi / 2));
    expectNear(rz.transformPoint(Vec3d(1, 0, 0)), Vec3d(0, 1, 0), 1e-7);

    Matrix4d s;
    s.scale(2, 3, 4);
    // A pure scale has entries only on the diagonal, so transposing it must change nothing.
    s.transpose();
    expectNear(s.transformPoint(Vec3d(1, 1, 1)), Vec3d(2, 3, 4));
}

TEST(Matrix4d, TransformPointIgnoresColumnThree) {
    Matrix4d m;
    // With these entries the fourth coordinate of the point would be 1 * 5 + 7 = 12. The unchanged
    // result shows that the point is not divided by it.
    m[3] = 5;
    m[15] = 7;
    expectNear(m.transformPoint(Vec3d(1, 2, 3)), Vec3d(1, 2, 3));
}

TEST(Matrix4d, FromPlacementIgnoresPosition) {
    const Matrix4d m = Matrix4d::fromPlacement(Placement(Vec3d(5, 0, 0), AngularVec::zero));
    EXPECT_EQ(m.m, Matrix4d().m);
}

TEST(Matrix4d, ForwardRowOfAnOrientation) {
    const double pitch = 0.3;
    const double yaw = 1.1;
    // The middle angle, 0.7, does not appear in the expected row: it turns about the forward axis
    // and cannot move it.
    const Matrix4d m = Matrix4d::fromAngularVec(AngularVec(Angle(pitch), Angle(0.7), Angle(yaw)));
    expectNear(m.forward(),
               Vec3d(std::cos(pitch) * std::sin(yaw), std::sin(pitch), std::cos(pitch) * std::cos(yaw)));

    const Matrix4d axes = Matrix4d::fromTwoAxes(Vec3d(0, 0, 1), Vec3d(0, 1, 0));
    EXPECT_EQ(axes.m, Matrix4d().m); // right = up x forward = +x
}

TEST(AngularVec, FromDirectionUp) {
    // The up vector comes first and the direction second; looking along +z with y up is the zero
    // orientation.
    const AngularVec ahead = AngularVec::fromDirectionUp(Vec3d(0, 1, 0), Vec3d(0, 0, 1));
    EXPECT_EQ(ahead.at(0).radians(), 0);
    EXPECT_EQ(ahead.at(1).radians(), 0);
    EXPECT_EQ(ahead.at(2).radians(), 0);

    const AngularVec right = AngularVec::fromDirectionUp(Vec3d(0, 1, 0), Vec3d(1, 0, 0));
    EXPECT_NEAR(right.at(0).radians(), 0, eps);
    EXPECT_NEAR(right.at(1).radians(), 0, 1e-7);
    // A direction along +x needs sin(yaw) = 1 in the forward row, hence a quarter turn.
    EXPECT_NEAR(right.at(2).radians(), math::pi / 2, 1e-7);

    // The orientation's forward row points along the direction it was made from.
    const Vec3d direction = Vec3d(0.3, 0.5, -0.8).normalized();
    const AngularVec av = AngularVec::fromDirectionUp(Vec3d(0, 1, 0), direction);
    expectNear(Matrix4d::fromAngularVec(av).forward(), direction, 1e-7);
}

TEST(AngularVec, OutOfRangeIndexAsksAndNeverLeavesTheArray) {
    // Must exist before the first bad index, as it answers the message box in the user's place.
    // Ignore lets the call return and the test go on.
    const testsupport::MessageBoxAnswers answers(platform::MessageBoxResult::Ignore);
    AngularVec av(Angle(0.1), Angle(0.2), Angle(0.3));
    av.at(3) = Angle(1.0);
    // Reads 0 although 1.0 was just assigned through another bad index, so that write did not
    // carry over. The three real angles are unchanged as well.
    EXPECT_EQ(av.at(7).radians(), 0.0);
    EXPECT_EQ(av.at(0).radians(), 0.1);
    EXPECT_EQ(av.at(1).radians(), 0.2);
    EXPECT_EQ(av.at(2).radians(), 0.3);
    ASSERT_EQ(answers.asked().size(), 2u);
    EXPECT_EQ(answers.asked()[0].caption, "Dedu!");
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(answers.asked()[0].text.rfind("Assertion Failed: AngularVec\\", 0), 0u);
    EXPECT_EQ(answers.asked()[0].buttons, platform::MessageBoxButtons::AbortRetryIgnore);
}

TEST(AngularVecDeathTest, AbortEndsTheProcessWithCodeZero) {
    // The block runs in a child process, so ending it leaves the test run alive. The answers are
    // set up inside the block so that they are in force there.
    EXPECT_EXIT(
        {
            const testsupport::MessageBoxAnswers answers(platform::MessageBoxResult::Abort);
            AngularVec av;
            av.at(5);
        },
        testing::ExitedWithCode(0), "");
}
