// Checks the engine's math against values worked out by hand from the conventions in Math.h:
// left-handed, +Y up, +Z forward, +X right, degrees, Euler order z then x then y.
#include "engine/math/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace engine {
namespace {

// Small helpers turn values into text and into gtest AssertionResults, so a failing check prints
// both the actual and the expected value. Most tests walk a local table of cases, with a
// SCOPED_TRACE or message naming the row; the smoothing tests call one function repeatedly and
// carry its velocity from step to step through a reference. Vectors are compared per component,
// rotations up to sign and angles modulo 360. Where a rotation or direction has no single right
// answer, the tests check the properties it must have instead. The tests share only constants and
// helpers, so they can run in any order.
constexpr float kHalfSqrt2 = 0.70710678f;

std::string Str(const Vector3& v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

// Prints w first, the same order as the Quaternion constructor arguments used in this file.
std::string Str(const Quaternion& q) {
    std::ostringstream out;
    out << "(w " << q.w << ", x " << q.x << ", y " << q.y << ", z " << q.z << ")";
    return out.str();
}

// Independent of the library's own ApproxEqual, so a broken ApproxEqual cannot hide faults.
::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected,
                                float tolerance = 1e-5f) {
    // The tolerance applies to each component, so at the default 1e-5 two accepted vectors may be
    // up to about 1.7e-5 apart. A NaN or infinite component fails whatever was expected.
    bool finite = std::isfinite(actual.x) && std::isfinite(actual.y) && std::isfinite(actual.z);
    if (finite && std::fabs(actual.x - expected.x) <= tolerance &&
        std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Str(actual) << " vs expected " << Str(expected);
}

// Same rotation (q and -q are the same rotation).
::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected) {
    // For unit quaternions this dot is the cosine of half the angle between the two rotations, and
    // negating either one flips only its sign.
    float d = actual.w * expected.w + actual.x * expected.x + actual.y * expected.y +
              actual.z * expected.z;
    // Length is checked as well as the dot, because a scaled quaternion could reach the dot limit
    // while pointing elsewhere: at length 2 and a half angle of 60 degrees the dot is still 1.
    // Only actual is checked, so expected must already be unit length.
    float length = std::sqrt(actual.w * actual.w + actual.x * actual.x + actual.y * actual.y +
                             actual.z * actual.z);
    // A dot of 1 - 2e-6 is a half angle of about 0.002 radians, so rotations up to roughly 0.23
    // degrees apart count as the same. Checks that need finer precision have to compare angles
    // instead.
    if (std::isfinite(d) && std::fabs(length - 1.f) < 1e-5f && std::fabs(d) > 1.f - 2e-6f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << Str(actual) << " vs expected " << Str(expected) << " (dot " << d << ")";
}

// Angles equal modulo 360.
::testing::AssertionResult SameAngle(float actual, float expected, float tolerance = 1e-3f) {
    // Takes the shorter way round the circle: 359.9995 against 0 gives d = 359.9995, and 360 - d =
    // 0.0005 is within the default tolerance.
    double d = std::fmod(std::fabs(double(actual) - double(expected)), 360.0);
    if (std::isfinite(actual) && std::min(d, 360.0 - d) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " vs expected " << expected;
}

// ---- Axes and Euler angles -----------------------------------------------------------------

TEST(MathAxes, CrossProductFollowsTheAxes) {
    // With up = (0, 1, 0) and forward = (0, 0, 1), the first component is 1 * 1 - 0 * 0 = 1 and
    // the others are 0, which is right. The next two lines cycle the same three axes, and the last
    // swaps the operands of this one, so the sign flips.
    EXPECT_TRUE(Near(Cross(Vec3::up, Vec3::forward), Vec3::right));
    EXPECT_TRUE(Near(Cross(Vec3::forward, Vec3::right), Vec3::up));
    EXPECT_TRUE(Near(Cross(Vec3::right, Vec3::up), Vec3::forward));
    EXPECT_TRUE(Near(Cross(Vec3::forward, Vec3::up), Vec3::left));
}

// Quarter and half turns map axes onto axes, so a wrong sign or order shows up as a wholly
// different axis. Positive pitch tips forward downwards; at 45 degrees forward splits evenly
// between down and forward, which is where kHalfSqrt2 comes from.
TEST(MathEuler, RotatesVectorsAsWorkedByHand) {
    struct Case {
        Vector3 euler, input, expected;
    };
    const Case cases[] = {
        // One axis at a time.
        {{0, 90, 0}, Vec3::forward, Vec3::right},
        {{0, 90, 0}, Vec3::right, Vec3::back},
        {{0, -90, 0}, Vec3::forward, Vec3::left},
        {{0, 180, 0}, Vec3::forward, Vec3::back},
        {{90, 0, 0}, Vec3::forward, Vec3::down},
        {{90, 0, 0}, Vec3::up, Vec3::forward},
        {{45, 0, 0}, Vec3::forward, {0, -kHalfSqrt2, kHalfSqrt2}},
        {{0, 0, 90}, Vec3::right, Vec3::up},
        {{0, 0, 90}, Vec3::up, Vec3::left},
        // Combined: z first, then x, then y. Each row gives a different answer in other orders.
        {{90, 90, 0}, Vec3::forward, Vec3::down},  // x: down; y leaves it
        {{90, 90, 0}, Vec3::right, Vec3::back},    // x leaves it; y: back
        {{90, 0, 90}, Vec3::right, Vec3::forward}, // z: up; x: forward
        {{0, 90, 90}, Vec3::forward, Vec3::right}, // z leaves it; y: right
        {{0, 90, 90}, Vec3::right, Vec3::up},      // z: up; y leaves it
        {{90, 90, 90}, Vec3::right, Vec3::right},  // z: up; x: forward; y: right
        {{90, 90, 90}, Vec3::forward, Vec3::down}, // z leaves it; x: down; y leaves it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Euler" + Str(c.euler) + " * " + Str(c.input));
        Quaternion q = Euler(c.euler.x, c.euler.y, c.euler.z);
        // The operator and Rotate are separate entry points and must give the same answer, as must
        // the Euler overloads taking three floats and one vector.
        EXPECT_TRUE(Near(q * c.input, c.expected));
        EXPECT_TRUE(Near(Rotate(q, c.input), c.expected));
        EXPECT_TRUE(SameRotation(Euler(c.euler), q));
    }
}

TEST(MathEuler, AngleAxisMatchesEulerAndNormalisesTheAxis) {
    EXPECT_TRUE(SameRotation(AngleAxis(90, Vec3::up), Euler(0, 90, 0)));
    // An axis of length 5 must give the same rotation as the unit axis; used unscaled it would
    // yield a quaternion that is not unit length, which SameRotation rejects.
    EXPECT_TRUE(SameRotation(AngleAxis(90, {0, 5, 0}), Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(AngleAxis(-30, Vec3::right), Euler(-30, 0, 0)));
    EXPECT_TRUE(SameRotation(AngleAxis(90, Vec3::forward), Euler(0, 0, 90)));
    // A zero axis has no direction to turn about, so the result is the identity whatever the
    // angle, not a division by zero.
    EXPECT_TRUE(SameRotation(AngleAxis(45, Vec3::zero), Identity()));
}

// One rotation has several Euler triples, so the table fixes which one is reported: pitch within
// 90 degrees of level, written as 0 to 90 or 270 to 360, with yaw and roll wrapped to be
// non-negative. A pitch of 100 therefore comes back as (80, 180, 180).
TEST(MathEuler, EulerAnglesRecoversCanonicalAngles) {
    struct Case {
        Vector3 input, expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 0, -30}, {0, 0, 330}},
        {{10, -20, -30}, {10, 340, 330}},
        {{0, 360, 0}, {0, 0, 0}},
        {{370, 0, 0}, {10, 0, 0}},
        {{0, 765, 0}, {0, 45, 0}},
        {{-45, -45, -45}, {315, 315, 315}},
        // Pitch beyond 90 is expressed as pitch below 90 with yaw and roll turned half round.
        {{100, 0, 0}, {80, 180, 180}},
        {{180, 0, 0}, {0, 180, 180}},
        // Straight up or down: yaw and roll share an axis, the roll is reported as zero.
        {{90, 30, 0}, {90, 30, 0}},
        {{-90, 30, 0}, {270, 30, 0}},
        {{90, 0, 30}, {90, 330, 0}},  // looking down, yaw - roll is what counts
        {{-90, 0, 30}, {270, 30, 0}}, // looking up, yaw + roll is what counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Euler" + Str(c.input));
        Vector3 angles = EulerAngles(Euler(c.input));
        // SameAngle also accepts 359.9999 where 0 is expected, so rounding around zero does not
        // fail a row. The range itself is checked by the round trip test below.
        EXPECT_TRUE(SameAngle(angles.x, c.expected.x)) << "x";
        EXPECT_TRUE(SameAngle(angles.y, c.expected.y)) << "y";
        EXPECT_TRUE(SameAngle(angles.z, c.expected.z)) << "z";
    }
}

TEST(MathEuler, EulerAnglesRoundTripsEveryRotationIntoRange) {
    // Sixteen values on three axes give 4096 rotations. They crowd around a pitch of plus or minus
    // 90, where yaw and roll become hard to separate and rounding matters most.
    const std::vector<float> values = {-270,   -180, -135,  -90, -89.99f, -45, -1,  0,
                                       0.001f, 30,   89.9f, 90,  90.001f, 135, 180, 359.9f};
    for (float x : values)
        for (float y : values)
            for (float z : values) {
                Quaternion q = Euler(x, y, z);
                Vector3 angles = EulerAngles(q);
                SCOPED_TRACE("Euler" + Str({x, y, z}) + " -> " + Str(angles));
                // The upper bound is strict: a tiny negative angle such as -1e-6 plus 360 rounds
                // to exactly 360 in float, and the conversion must not return that.
                for (int i = 0; i < 3; ++i) {
                    EXPECT_GE(angles[i], 0.f);
                    EXPECT_LT(angles[i], 360.f);
                }
                EXPECT_TRUE(angles.x <= 90.f || angles.x >= 270.f);
                // Compares rotations and not angles, since an input such as a pitch of 135
                // legitimately returns as a different triple.
                EXPECT_TRUE(SameRotation(Euler(angles), q));
            }
}

TEST(MathEuler, EulerAnglesNormalisesItsInput) {
    Quaternion scaled = Euler(20, 40, 60);
    // Tripling every component leaves the direction of the quaternion alone, but products of two
    // components become nine times larger, so angles read from them without normalising would be
    // wrong.
    scaled = Quaternion(scaled.w * 3, scaled.x * 3, scaled.y * 3, scaled.z * 3);
    Vector3 angles = EulerAngles(scaled);
    EXPECT_TRUE(Near(angles, {20, 40, 60}, 1e-3f)) << Str(angles);
}

// ---- Building and combining rotations ------------------------------------------------------

TEST(MathRotation, LookRotationTurnsForwardOntoTheDirection) {
    struct Case {
        Vector3 forward, up;
        Quaternion expected;
    };
    const Case cases[] = {
        {Vec3::forward, Vec3::up, Identity()},
        {Vec3::right, Vec3::up, Euler(0, 90, 0)},
        {Vec3::back, Vec3::up, Euler(0, 180, 0)},
        {Vec3::left, Vec3::up, Euler(0, 270, 0)},
        {{5, 0, 5}, Vec3::up, Euler(0, 45, 0)},         // length does not matter
        {{0, -1, 1}, Vec3::up, Euler(45, 0, 0)},        // looking down 45 degrees
        {Vec3::forward, {0, 1, 1}, Identity()},         // up only as close as it can be
        {Vec3::forward, {0, 3, 0}, Identity()},         // up need not be unit length
        {Vec3::forward, Vec3::right, Euler(0, 0, -90)}, // rolled so up points right
        {Vec3::zero, Vec3::up, Identity()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("LookRotation(" + Str(c.forward) + ", " + Str(c.up) + ")");
        EXPECT_TRUE(SameRotation(LookRotation(c.forward, c.up), c.expected));
    }
    EXPECT_TRUE(SameRotation(LookRotation(Vec3::right), Euler(0, 90, 0))); // default up
}

TEST(MathRotation, LookRotationAlongOrNearUpHasNoNaN) {
    struct Case {
        Vector3 forward, up;
    };
    const Case cases[] = {
        {Vec3::up, Vec3::up},           {Vec3::down, Vec3::up},    {{0, 7, 0}, Vec3::up},
        {Vec3::forward, Vec3::forward}, {Vec3::right, Vec3::left}, {Vec3::forward, Vec3::zero},
        {{1e-5f, 1, 0}, Vec3::up},      {{0, -1, 1e-5f}, Vec3::up}}; // almost straight up or down
    for (const Case& c : cases) {
        SCOPED_TRACE("LookRotation(" + Str(c.forward) + ", " + Str(c.up) + ")");
        Quaternion q = LookRotation(c.forward, c.up);
        // When forward and up are parallel, or up is zero, the roll is undetermined. Only the
        // direction that forward lands on is checked, so the choice of roll stays free.
        EXPECT_TRUE(Near(q * Vec3::forward, Normalize(c.forward)));
        EXPECT_TRUE(SameRotation(q, q)); // finite and unit length
    }
}

TEST(MathRotation, LookRotationKeepsUpAcrossManyDirections) {
    // Twelve yaws and nine pitches make 108 directions. Pitch stops at 80 degrees either way,
    // because straight up or down the yaw can no longer be recovered from the direction.
    for (float yaw = -180; yaw < 180; yaw += 30)
        for (float pitch = -80; pitch <= 80; pitch += 20) {
            Vector3 dir = Euler(pitch, yaw, 0) * Vec3::forward;
            SCOPED_TRACE("direction " + Str(dir));
            // Doubling the direction checks again that its length has no effect on the result.
            Quaternion q = LookRotation(dir * 2.f);
            EXPECT_TRUE(Near(q * Vec3::forward, dir));
            EXPECT_TRUE(SameRotation(q, Euler(pitch, yaw, 0))); // no roll
        }
}

TEST(MathRotation, FromToRotation) {
    EXPECT_TRUE(SameRotation(FromToRotation(Vec3::forward, Vec3::right), Euler(0, 90, 0)));
    // Neither input is unit length; forward to down is a pitch of 90, as in the Euler table.
    EXPECT_TRUE(SameRotation(FromToRotation({0, 0, 3}, {0, -2, 0}), Euler(90, 0, 0)));
    EXPECT_TRUE(SameRotation(FromToRotation(Vec3::right, {2, 0, 0}), Identity()));
    EXPECT_TRUE(SameRotation(FromToRotation(Vec3::zero, Vec3::right), Identity()));
    // The angle is atan(0.001), or 0.0572958 degrees. The quaternion dot is then about 1 -
    // 1.25e-7, two float steps below 1, so an acos of that float would miss the 1e-4 tolerance.
    EXPECT_NEAR(Angle(Identity(), FromToRotation(Vec3::right, {1, 1e-3f, 0})), 0.0572958f, 1e-4f);
    const Vector3 opposite[][2] = {
        {Vec3::forward, Vec3::back}, {Vec3::right, Vec3::left}, {Vec3::up, Vec3::down}};
    // Opposite directions can be joined by a half turn about any perpendicular axis, so no single
    // rotation is expected. The result must be finite, of unit length and carry the first vector
    // onto the second.
    for (const auto& pair : opposite) {
        Quaternion q = FromToRotation(pair[0], pair[1]);
        EXPECT_TRUE(SameRotation(q, q));
        EXPECT_TRUE(Near(q * pair[0], pair[1])) << Str(pair[0]);
    }
}

TEST(MathRotation, InverseNormalizeDotAndAngle) {
    Quaternion q = Euler(0, 90, 0);
    // q takes forward to right, so its inverse must take right back to forward.
    EXPECT_TRUE(Near(Inverse(q) * Vec3::right, Vec3::forward));
    EXPECT_TRUE(SameRotation(q * Inverse(q), Identity()));
    EXPECT_TRUE(SameRotation(Normalize(Quaternion(2, 0, 0, 0)), Identity()));
    // A zero quaternion has no direction to keep, so normalising it yields the identity instead of
    // NaN.
    EXPECT_TRUE(SameRotation(Normalize(Quaternion(0, 0, 0, 0)), Identity()));
    // The dot is the cosine of half the angle: half of 90 is 45, and cos 45 is kHalfSqrt2.
    EXPECT_NEAR(Dot(Identity(), q), kHalfSqrt2, 1e-6f);

    struct Case {
        Quaternion a, b;
        float degrees;
    };
    // Angles are reported the short way, so a yaw of 270 is 90 from the identity, and a negated
    // quaternion is no further away than the original. At 0.01 degrees the float dot rounds to 1,
    // so an acos of it would return 0 and fail.
    const Case cases[] = {
        {Identity(), Euler(0, 90, 0), 90},       {Identity(), Euler(0, 270, 0), 90},
        {Identity(), Euler(0, 180, 0), 180},     {Euler(10, 0, 0), Euler(10, 0, 0), 0},
        {Euler(0, 30, 0), Euler(0, -30, 0), 60}, {Identity(), Euler(0, 0.01f, 0), 0.01f},
        {Identity(), -Euler(0, 40, 0), 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Angle(" + Str(c.a) + ", " + Str(c.b) + ")");
        EXPECT_NEAR(Angle(c.a, c.b), c.degrees, 1e-3f);
    }
}

TEST(MathRotation, SlerpAndLerp) {
    const Quaternion quarter = Euler(0, 90, 0);
    struct Case {
        const char* name;
        // The pointer type selects the quaternion overload; Slerp and Lerp also exist for other
        // types, so their bare names would be ambiguous without it.
        Quaternion (*fn)(const Quaternion&, const Quaternion&, float);
        Quaternion a, b;
        float t;
        Quaternion expected;
    };
    // Clamped versions stop at an end for t = 2 or -1, while SlerpUnclamped carries on, turning 90
    // into 180. At t = 0.25 a normalised straight blend would give about 21.6 degrees, not 22.5,
    // so that row tells the two methods apart. The 10 to 10.1 row is finer than SameRotation can
    // resolve and mainly guards against NaN when the ends almost coincide.
    const Case cases[] = {
        {"Slerp", Slerp, Identity(), quarter, 0.5f, Euler(0, 45, 0)},
        {"Slerp", Slerp, Identity(), quarter, 0.25f, Euler(0, 22.5f, 0)}, // constant speed
        {"Slerp", Slerp, Identity(), quarter, 2.f, quarter},
        {"Slerp", Slerp, Identity(), quarter, -1.f, Identity()},
        {"Slerp", Slerp, Identity(), Euler(0, 270, 0), 0.5f, Euler(0, -45, 0)}, // short way
        {"Slerp", Slerp, Identity(), -quarter, 0.5f, Euler(0, 45, 0)},          // sign-blind
        {"Slerp", Slerp, Euler(0, 10, 0), Euler(0, 10.1f, 0), 0.5f, Euler(0, 10.05f, 0)},
        {"SlerpUnclamped", SlerpUnclamped, Identity(), quarter, 2.f, Euler(0, 180, 0)},
        {"SlerpUnclamped", SlerpUnclamped, Identity(), quarter, -0.5f, Euler(0, -45, 0)},
        {"Lerp", Lerp, Identity(), quarter, 0.5f, Euler(0, 45, 0)},
        {"Lerp", Lerp, Identity(), quarter, 2.f, quarter},
        {"Lerp", Lerp, Identity(), quarter, -1.f, Identity()},
        {"Lerp", Lerp, Identity(), Euler(0, 270, 0), 0.5f, Euler(0, -45, 0)},
        {"Lerp", Lerp, Identity(), -quarter, 0.5f, Euler(0, 45, 0)},
        {"LerpUnclamped", LerpUnclamped, Identity(), quarter, 1.f, quarter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "(" + Str(c.a) + ", " + Str(c.b) +
                     ", t=" + std::to_string(c.t) + ")");
        EXPECT_TRUE(SameRotation(c.fn(c.a, c.b, c.t), c.expected));
    }
}

TEST(MathRotation, RotateTowardsStepsByAtMostTheGivenAngle) {
    const Quaternion target = Euler(0, 90, 0);
    // The step is in degrees. A step of 200 stops at the 90 degree target, equal rotations stay
    // put, and a yaw of 270 is approached backwards, through -30.
    EXPECT_TRUE(SameRotation(RotateTowards(Identity(), target, 30), Euler(0, 30, 0)));
    EXPECT_TRUE(SameRotation(RotateTowards(Identity(), target, 200), target));
    EXPECT_TRUE(SameRotation(RotateTowards(target, target, 5), target));
    EXPECT_TRUE(SameRotation(RotateTowards(Identity(), Euler(0, 270, 0), 30), Euler(0, -30, 0)));
}

// The pairs sit on both sides of each threshold, so loosening or tightening ApproxEqual noticeably
// fails one of them. For rotations the limit lies between 0.1 and 0.3 degrees.
TEST(MathRotation, ApproxEqualThresholds) {
    EXPECT_TRUE(ApproxEqual(Euler(0, 360, 0), Identity())); // q and -q are one rotation
    EXPECT_TRUE(ApproxEqual(-Euler(20, 30, 40), Euler(20, 30, 40)));
    EXPECT_TRUE(ApproxEqual(Euler(0, 0.1f, 0), Identity()));  // dot = 1 - 3.8e-7
    EXPECT_FALSE(ApproxEqual(Euler(0, 0.3f, 0), Identity())); // dot = 1 - 3.4e-6
    EXPECT_FALSE(ApproxEqual(Euler(0, 90, 0), Identity()));

    EXPECT_TRUE(ApproxEqual(Vector3(1, 2, 3), Vector3(1 + 9e-6f, 2, 3)));
    EXPECT_TRUE(ApproxEqual(Vector3(0, 0, 0), Vector3(5e-6f, 5e-6f, 5e-6f)));  // 8.7e-6 apart
    // Each component differs by less than the 9e-6 accepted above, so the limit applies to the
    // combined distance, not to components one by one.
    EXPECT_FALSE(ApproxEqual(Vector3(0, 0, 0), Vector3(7e-6f, 7e-6f, 7e-6f))); // 1.2e-5 apart
    EXPECT_FALSE(ApproxEqual(Vector3(1, 2, 3), Vector3(1, 2, 3.001f)));

    EXPECT_TRUE(ApproxEqual(Color{0.5f, 0.5f, 0.5f, 1}, Color::gray()));
    EXPECT_TRUE(ApproxEqual(Color{0.5f + 5e-6f, 0.5f, 0.5f, 1}, Color::gray()));
    // Only alpha differs here, so alpha must take part in the comparison.
    EXPECT_FALSE(ApproxEqual(Color{0.5f, 0.5f, 0.5f, 0.99f}, Color::gray()));
}

TEST(MathRotation, TrsAppliesScaleThenRotationThenTranslation) {
    Matrix4x4 m = TRS({1, 2, 3}, Euler(0, 90, 0), {2, 1, 1});
    // Scaling first gives (2, 0, 0), the yaw turns that into (0, 0, -2), and adding (1, 2, 3)
    // gives (1, 2, 1). Rotating before scaling would leave z at -1 and end at (1, 2, 2).
    EXPECT_TRUE(Near(MultiplyPoint(m, Vec3::right), {1, 2, 1}));    // (2,0,0) -> (0,0,-2)
    EXPECT_TRUE(Near(MultiplyPoint(m, Vec3::forward), {2, 2, 3}));  // (0,0,1) -> (1,0,0)
    EXPECT_TRUE(Near(MultiplyVector(m, Vec3::forward), {1, 0, 0})); // no translation
    EXPECT_TRUE(Near(MultiplyPoint(TRS(Vec3::zero, Identity(), {1, 2, 3}), Vec3::one), {1, 2, 3}));

    Matrix4x4 projective(1.f);
    // This makes the transformed w equal to 2, so MultiplyPoint must divide by it: 1 / 2 = 0.5 in
    // each component.
    projective[3][3] = 2.f;
    EXPECT_TRUE(Near(MultiplyPoint(projective, {1, 1, 1}), {0.5f, 0.5f, 0.5f}));
}

// ---- Scalars ---------------------------------------------------------------------------------

TEST(MathScalar, ClampLerpAndInverseLerp) {
    EXPECT_EQ(Clamp(5.f, 0.f, 3.f), 3.f);
    EXPECT_EQ(Clamp(-1.f, 0.f, 3.f), 0.f);
    EXPECT_EQ(Clamp(2.f, 0.f, 3.f), 2.f);
    EXPECT_EQ(Clamp(7, 1, 4), 4);
    EXPECT_EQ(Clamp(-7, 1, 4), 1);
    EXPECT_EQ(Clamp01(1.5f), 1.f);
    EXPECT_EQ(Clamp01(-0.5f), 0.f);

    EXPECT_FLOAT_EQ(Lerp(2.f, 4.f, 0.5f), 3.f);
    EXPECT_FLOAT_EQ(Lerp(2.f, 4.f, 2.f), 4.f);
    EXPECT_FLOAT_EQ(Lerp(2.f, 4.f, -1.f), 2.f);
    EXPECT_FLOAT_EQ(LerpUnclamped(2.f, 4.f, 2.f), 6.f);
    EXPECT_FLOAT_EQ(LerpUnclamped(2.f, 4.f, -1.f), 0.f);

    EXPECT_FLOAT_EQ(InverseLerp(2.f, 4.f, 3.f), 0.5f);
    EXPECT_FLOAT_EQ(InverseLerp(2.f, 4.f, 10.f), 1.f);
    // A reversed range works too: (3.5 - 4) / (2 - 4) = 0.25.
    EXPECT_FLOAT_EQ(InverseLerp(4.f, 2.f, 3.5f), 0.25f);
    // An empty range would be 0 / 0; the defined answer is 0.
    EXPECT_EQ(InverseLerp(3.f, 3.f, 3.f), 0.f);
}

TEST(MathScalar, AnglesWrapTheShortWay) {
    struct Case {
        float current, target, delta;
    };
    // Results lie above -180 and up to and including 180, so an exact half turn is +180 in either
    // direction, while 181 becomes -179. Whole turns drop out first: 540 counts as 180 and 720 as
    // 0.
    const Case deltas[] = {{350, 10, 20},    {10, 350, -20}, {0, 180, 180}, {0, -180, 180},
                           {180, 0, 180},    {0, 540, 180},  {720, 10, 10}, {0, 0, 0},
                           {-170, 170, -20}, {90, -90, 180}, {0, 179, 179}, {0, 181, -179}};
    for (const Case& c : deltas)
        EXPECT_NEAR(DeltaAngle(c.current, c.target), c.delta, 1e-4f)
            << "DeltaAngle(" << c.current << ", " << c.target << ")";

    // The short way from 350 to 10 is +20, so halfway is 360, which SameAngle treats as 0.
    EXPECT_TRUE(SameAngle(LerpAngle(350, 10, 0.5f), 0));
    EXPECT_TRUE(SameAngle(LerpAngle(10, 350, 0.25f), 5));
    EXPECT_TRUE(SameAngle(LerpAngle(350, 10, 3), 10)); // t clamped
    EXPECT_FLOAT_EQ(MoveTowardsAngle(350, 10, 5), 355);
    // The remaining 20 degrees are less than the step of 30, so the target itself is returned as
    // 10, not as 370.
    EXPECT_FLOAT_EQ(MoveTowardsAngle(350, 10, 30), 10);
    EXPECT_FLOAT_EQ(MoveTowardsAngle(10, 350, 5), 5);
}

TEST(MathScalar, RepeatPingPongSign) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // Repeat has a period of one length, PingPong of two. For t = 370 and length 360, Repeat gives
    // 10, while PingPong has turned back at 360 and gives 720 - 370 = 350. Negative input wraps
    // upwards, so -10 repeats to 350.
    const Case cases[] = {{370, 360, 10, 350}, {-10, 360, 350, 10}, {720, 360, 0, 0},
                          {3, 2, 1, 1},        {5, 2, 1, 1},        {2, 2, 0, 2},
                          {4, 2, 0, 0},        {-1, 2, 1, 1},       {0.5f, 2, 0.5f, 0.5f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(Repeat(c.t, c.length), c.repeat, 1e-4f) << "Repeat(" << c.t << ")";
        EXPECT_NEAR(PingPong(c.t, c.length), c.pingPong, 1e-4f) << "PingPong(" << c.t << ")";
    }
    // Rounding must not land on the length itself: -1e-6 + 360 rounds to 360 in float.
    float wrapped = Repeat(-1e-6f, 360.f);
    EXPECT_GE(wrapped, 0.f);
    EXPECT_LT(wrapped, 360.f);
    EXPECT_EQ(Repeat(5.f, 0.f), 0.f); // no period: no NaN

    // Zero counts as positive, so Sign returns only 1 or -1 for these inputs, not 0.
    EXPECT_EQ(Sign(0.f), 1.f);
    EXPECT_EQ(Sign(3.f), 1.f);
    EXPECT_EQ(Sign(-0.5f), -1.f);
}

TEST(MathScalar, MoveTowardsNeverOvershoots) {
    EXPECT_FLOAT_EQ(MoveTowards(0.f, 10.f, 3.f), 3.f);
    // Only 1 unit is left, less than the step of 3, so the result is the target exactly.
    EXPECT_FLOAT_EQ(MoveTowards(9.f, 10.f, 3.f), 10.f);
    EXPECT_FLOAT_EQ(MoveTowards(10.f, 0.f, 3.f), 7.f);
    EXPECT_FLOAT_EQ(MoveTowards(1.f, 0.f, 3.f), 0.f);
    EXPECT_FLOAT_EQ(MoveTowards(5.f, 5.f, 1.f), 5.f);
}

TEST(MathScalar, Approximately) {
    // 1 + 1e-7 rounds to the next float above 1, so this compares two different values.
    EXPECT_TRUE(Approximately(1.f, 1.f + 1e-7f));
    EXPECT_TRUE(Approximately(0.f, 0.f));
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f)); // relative to the size
    EXPECT_FALSE(Approximately(1.f, 1.001f));
    EXPECT_FALSE(Approximately(0.f, 1e-3f));
    // At 1e6 a gap of 0.5 passes and 2 fails, which puts the relative limit between 5e-7 and 2e-6.
    EXPECT_FALSE(Approximately(1e6f, 1e6f + 2.f));
}

// ---- Smoothing -----------------------------------------------------------------------------

TEST(MathSmoothDamp, FirstStepMatchesTheSpringFormula) {
    // omega = 2 / 0.3, x = omega / 60, exp = 1 / (1 + x + 0.48x^2 + 0.235x^3) = 0.894967.
    float velocity = 0.f;
    // From rest the output is 10 - (10 + 10x) * exp = 10 - 11.1111 * 0.894967 = 0.0559, and the
    // new velocity is omega * 10x * exp = 6.6294. The infinite maximum speed turns the limit off,
    // and velocity is updated in place for the next step.
    float out = SmoothDamp(0.f, 10.f, velocity, 0.3f, kInfinity, 1.f / 60.f);
    EXPECT_NEAR(out, 0.0559201f, 1e-5f);
    EXPECT_NEAR(velocity, 6.629387f, 1e-4f);

    // The same step along a vector.
    Vector3 velocity3 = Vec3::zero;
    Vector3 out3 = SmoothDamp(Vec3::zero, {0, 10, 0}, velocity3, 0.3f, kInfinity, 1.f / 60.f);
    EXPECT_TRUE(Near(out3, {0, 0.0559201f, 0}));
    EXPECT_TRUE(Near(velocity3, {0, 6.629387f, 0}, 1e-4f));
}

TEST(MathSmoothDamp, ConvergesWithoutOvershoot) {
    struct Case {
        float from, to, smoothTime, dt;
    };
    // The third case steps 0.5 seconds with a smoothing time of 0.05, ten times longer, where a
    // simple integration of the spring would blow up.
    const Case cases[] = {
        {0, 10, 0.3f, 1.f / 60}, {10, -5, 0.5f, 1.f / 30}, {0, 1, 0.05f, 0.5f}, {3, 4, 1.f, 0.02f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + " to " + std::to_string(c.to));
        float current = c.from, velocity = 0.f;
        // Multiplying by this sign lets the same two assertions cover rising and falling targets.
        float direction = c.to > c.from ? 1.f : -1.f;
        // Even the shortest run covers 33 seconds and every case lasts at least 40 smoothing
        // times, so what remains of the gap is far below the tolerances.
        for (int i = 0; i < 2000; ++i) {
            float next = SmoothDamp(current, c.to, velocity, c.smoothTime, kInfinity, c.dt);
            ASSERT_GE((next - current) * direction, 0.f) << "moved backwards at step " << i;
            ASSERT_LE((next - c.to) * direction, 0.f) << "passed the target at step " << i;
            current = next;
        }
        EXPECT_NEAR(current, c.to, 1e-3f);
        EXPECT_NEAR(velocity, 0.f, 1e-2f);
    }

    Vector3 current = {1, 1, 1}, velocity = Vec3::zero;
    // The offset from start to target is (3, -4, 0). The dot with it below begins at -25 and rises
    // to 0 at the target, so a positive value would mean the target was passed.
    const Vector3 target = {4, -3, 1};
    for (int i = 0; i < 600; ++i) {
        current = SmoothDamp(current, target, velocity, 0.4f, kInfinity, 1.f / 60.f);
        // Stays on the segment from the start to the target.
        ASSERT_LE(Dot(current - target, Vector3(3, -4, 0)), 1e-5f) << "step " << i;
    }
    EXPECT_TRUE(Near(current, target, 1e-3f));
}

TEST(MathSmoothDamp, StopsAtTheTargetInsteadOfPassingIt) {
    float velocity = 100.f; // would carry it far past 1 in one step
    // The spring formula alone would land near 8.2. The result must be the target exactly and the
    // velocity must be cleared, or the next step would carry on past it.
    EXPECT_EQ(SmoothDamp(0.f, 1.f, velocity, 1.f, kInfinity, 0.1f), 1.f);
    EXPECT_EQ(velocity, 0.f);

    Vector3 velocity3 = {0, 0, 100};
    Vector3 out = SmoothDamp(Vec3::zero, Vec3::forward, velocity3, 1.f, kInfinity, 0.1f);
    EXPECT_TRUE(Near(out, Vec3::forward));
    EXPECT_TRUE(Near(velocity3, Vec3::zero));
}

TEST(MathSmoothDamp, MaxSpeedLimitsTheVelocity) {
    float current = 0.f, velocity = 0.f;
    for (int i = 0; i < 100; ++i) {
        current = SmoothDamp(current, 100.f, velocity, 1.f, 2.f, 0.1f);
        ASSERT_LE(velocity, 2.f + 1e-4f) << "step " << i;
    }
    // The lower bound shows that the limit slows the motion without stalling it; an implementation
    // that barely moved would satisfy the other checks.
    EXPECT_GT(current, 10.f);
    EXPECT_LE(current, 20.f + 1e-3f); // at most 2 units a second for 10 seconds

    Vector3 position = Vec3::zero, velocity3 = Vec3::zero;
    for (int i = 0; i < 100; ++i) {
        position = SmoothDamp(position, {0, 0, 100}, velocity3, 1.f, 2.f, 0.1f);
        // The limit applies to the length of the velocity vector.
        ASSERT_LE(Magnitude(velocity3), 2.f + 1e-4f) << "step " << i;
    }
    EXPECT_LE(position.z, 20.f + 1e-3f);
}

TEST(MathSmoothDamp, ZeroDeltaTimeKeepsStateFinite) {
    float velocity = 0.f;
    // With no time passing, a velocity worked out by dividing a distance by the time step would be
    // 0 / 0 here, and the NaN would stay in the caller's state for later steps.
    EXPECT_EQ(SmoothDamp(5.f, 5.f, velocity, 0.3f, kInfinity, 0.f), 5.f);
    EXPECT_EQ(velocity, 0.f);
    velocity = 1.f;
    // Away from the target, a zero step must leave both the position and the existing velocity as
    // they were.
    EXPECT_EQ(SmoothDamp(0.f, 5.f, velocity, 0.3f, kInfinity, 0.f), 0.f);
    EXPECT_EQ(velocity, 1.f);

    Vector3 velocity3 = Vec3::zero;
    EXPECT_TRUE(Near(SmoothDamp(Vec3::one, Vec3::one, velocity3, 0.3f, kInfinity, 0.f), Vec3::one));
    EXPECT_TRUE(Near(velocity3, Vec3::zero));
}

// ---- Vectors -------------------------------------------------------------------------------

TEST(MathVector, LengthsAndNormalize) {
    EXPECT_FLOAT_EQ(Magnitude({3, 0, 4}), 5.f);
    EXPECT_FLOAT_EQ(SqrMagnitude({3, 0, 4}), 25.f);
    EXPECT_FLOAT_EQ(Dot({1, 2, 3}, {4, -5, 6}), 12.f);
    EXPECT_FLOAT_EQ(Distance(Vector3(1, 1, 1), Vector3(4, 5, 1)), 5.f);
    EXPECT_FLOAT_EQ(Distance(Vector2(1, 1), Vector2(4, 5)), 5.f);
    EXPECT_TRUE(Near(Normalize(Vector3(0, 0, 5)), Vec3::forward));
    EXPECT_TRUE(Near(Normalize(Vector3(3, 0, 4)), {0.6f, 0, 0.8f}));
    // A vector this short is treated as having no direction, so the result is zero and not a unit
    // vector built from rounding noise.
    EXPECT_TRUE(Near(Normalize(Vector3(1e-6f, 0, 0)), Vec3::zero));
    EXPECT_TRUE(Near(Normalize(Vec3::zero), Vec3::zero));
}

TEST(MathVector, Angles) {
    struct Case {
        Vector3 from, to;
        float degrees;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, 90},
        {Vec3::right, Vec3::left, 180},
        {Vec3::right, {3, 0, 0}, 0},
        {Vec3::right, {1, 1, 0}, 45},
        {Vec3::zero, Vec3::right, 0},
        {Vec3::up, Vec3::zero, 0},
        {Vec3::right, {1, 1e-3f, 0}, 0.0572958f}, // small angles keep their precision
    };
    // A zero vector has no direction, and its angle to anything is reported as 0.
    for (const Case& c : cases)
        EXPECT_NEAR(Angle(c.from, c.to), c.degrees, 1e-4f)
            << "Angle(" << Str(c.from) << ", " << Str(c.to) << ")";

    // The sign follows the axis: forward to right is positive about up, matching a yaw of +90, and
    // flipping the axis or the turn flips the sign.
    EXPECT_NEAR(SignedAngle(Vec3::forward, Vec3::right, Vec3::up), 90.f, 1e-4f);
    EXPECT_NEAR(SignedAngle(Vec3::forward, Vec3::left, Vec3::up), -90.f, 1e-4f);
    EXPECT_NEAR(SignedAngle(Vec3::forward, Vec3::right, Vec3::down), -90.f, 1e-4f);
}

TEST(MathVector, Interpolation) {
    const Vector3 a = {2, 0, 0}, b = {4, 2, 0};
    EXPECT_TRUE(Near(Lerp(a, b, 0.5f), {3, 1, 0}));
    EXPECT_TRUE(Near(Lerp(a, b, 2.f), b));
    EXPECT_TRUE(Near(Lerp(a, b, -1.f), a));
    EXPECT_TRUE(Near(LerpUnclamped(a, b, 2.f), {6, 4, 0}));
    Vector2 mid2 = Lerp(Vector2(0, 0), Vector2(2, 4), 0.5f);
    EXPECT_FLOAT_EQ(mid2.x, 1.f);
    EXPECT_FLOAT_EQ(mid2.y, 2.f);
    Vector2 end2 = Lerp(Vector2(0, 0), Vector2(2, 4), 5.f);
    EXPECT_FLOAT_EQ(end2.y, 4.f);

    // Slerp turns the direction and blends the length.
    EXPECT_TRUE(Near(Slerp(Vec3::right, Vec3::forward, 0.5f), {kHalfSqrt2, 0, kHalfSqrt2}));
    // The lengths 2 and 4 blend to 3 while the direction turns 45 degrees, so x and z are each 3 *
    // 0.7071.
    EXPECT_TRUE(Near(Slerp({2, 0, 0}, {0, 0, 4}, 0.5f), {3 * kHalfSqrt2, 0, 3 * kHalfSqrt2}));
    EXPECT_TRUE(Near(Slerp(Vec3::right, Vec3::up, 2.f), Vec3::up));
    // Zero has no direction to turn from, so the result lies along the other vector at the blended
    // length, 0.5.
    EXPECT_TRUE(Near(Slerp(Vec3::zero, Vec3::right, 0.5f), {0.5f, 0, 0}));
    EXPECT_TRUE(Near(Slerp(Vec3::right, {3, 0, 0}, 0.5f), {2, 0, 0}));
    // Halfway between opposite vectors any perpendicular direction is valid, so only the length
    // and the right angle are checked.
    Vector3 halfTurn = Slerp(Vec3::right, Vec3::left, 0.5f);
    EXPECT_NEAR(Magnitude(halfTurn), 1.f, 1e-5f) << Str(halfTurn);
    EXPECT_NEAR(Dot(halfTurn, Vec3::right), 0.f, 1e-5f) << Str(halfTurn);
}

TEST(MathVector, MoveAndRotateTowards) {
    EXPECT_TRUE(Near(MoveTowards(Vec3::zero, {10, 0, 0}, 3), {3, 0, 0}));
    EXPECT_TRUE(Near(MoveTowards(Vec3::zero, {0, 3, 4}, 10), {0, 3, 4}));
    // The distance is 5, so a step of 2.5 covers half of it.
    EXPECT_TRUE(Near(MoveTowards({0, 3, 4}, Vec3::zero, 2.5f), {0, 1.5f, 2}));
    EXPECT_TRUE(Near(MoveTowards(Vec3::one, Vec3::one, 1), Vec3::one));

    EXPECT_TRUE(
        Near(RotateTowards(Vec3::forward, Vec3::right, kPi / 4, 0), {kHalfSqrt2, 0, kHalfSqrt2}));
    // Unlike the quaternion version, this overload takes its turn limit in radians, followed by a
    // limit on the change of length. The turn of 90 degrees fits within kPi, but the length may
    // grow only from 1 to 1.5, not to 2.
    EXPECT_TRUE(Near(RotateTowards(Vec3::forward, {2, 0, 0}, kPi, 0.5f), {1.5f, 0, 0}));
    EXPECT_TRUE(Near(RotateTowards(Vec3::forward, {0, 0, 3}, 0.1f, 5.f), {0, 0, 3}));
    // Starting from zero, the result takes the target's direction at once and only its length is
    // limited.
    EXPECT_TRUE(Near(RotateTowards(Vec3::zero, Vec3::right, 1.f, 0.5f), {0.5f, 0, 0}));
    Vector3 reversed = RotateTowards(Vec3::forward, Vec3::back, kPi / 2, 0);
    EXPECT_NEAR(Magnitude(reversed), 1.f, 1e-5f) << Str(reversed);
    EXPECT_NEAR(Dot(reversed, Vec3::forward), 0.f, 1e-5f) << Str(reversed);
}

TEST(MathVector, ProjectReflectScaleClamp) {
    EXPECT_TRUE(Near(Project({1, 1, 0}, Vec3::right), {1, 0, 0}));
    // Neither the length nor the sign of the vector projected onto matters; only its line does.
    EXPECT_TRUE(Near(Project({1, 1, 0}, {-2, 0, 0}), {1, 0, 0}));
    EXPECT_TRUE(Near(Project({1, 1, 0}, Vec3::zero), Vec3::zero));
    EXPECT_TRUE(Near(ProjectOnPlane({1, 1, 0}, {0, 3, 0}), {1, 0, 0}));
    // Reflection removes twice the part along the normal: that part is -1, so y goes from -1 to 1.
    EXPECT_TRUE(Near(Reflect({1, -1, 0}, Vec3::up), {1, 1, 0}));
    EXPECT_TRUE(Near(Scale({1, 2, 3}, {2, 3, 4}), {2, 6, 12}));
    // The length 5 is halved to 2.5 with the direction kept; the shorter vector in the next line
    // is left alone.
    EXPECT_TRUE(Near(ClampMagnitude({3, 0, 4}, 2.5f), {1.5f, 0, 2}));
    EXPECT_TRUE(Near(ClampMagnitude({1, 0, 0}, 2.f), {1, 0, 0}));
}

// ---- Colours -------------------------------------------------------------------------------

TEST(MathColor, LerpClampsAndBlendsAlpha) {
    EXPECT_TRUE(ApproxEqual(Lerp(Color::black(), Color::white(), 0.5f), Color::gray()));
    // Out-of-range t must give the end colour exactly, hence the equality check here and the
    // tolerance for blends in between.
    EXPECT_EQ(Lerp(Color::black(), Color::white(), 2.f), Color::white());
    EXPECT_EQ(Lerp(Color::black(), Color::white(), -1.f), Color::black());
    EXPECT_TRUE(ApproxEqual(Lerp(Color::clear(), Color::white(), 0.25f),
                            Color{0.25f, 0.25f, 0.25f, 0.25f}));
}

} // namespace
} // namespace engine
