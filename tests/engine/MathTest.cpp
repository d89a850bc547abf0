/*
 * Pins down the conventions of the vector, quaternion and smoothing code: which way positive
 * angles turn, the order in which rotations combine, how far apart equal values may lie, and how
 * damping and slerp move. The tests need no engine fixture; each computes a result and compares it
 * with a known direction, an equivalent product or a formula worked by hand.
 */
#include "engine/Mathf.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct TurnCase {
    const char* name;
    Vector3 axis;
    Vector3 from;
    Vector3 to;
};

} // namespace

TEST(MathTest, PositiveRotationsFollowTheGameConvention) {
    // A turn the other way would give the opposite vector, so each case fixes the sign for its
    // axis.
    const TurnCase cases[] = {
        {"about up, forward becomes right", Vector3::Up(), Vector3::Forward(), Vector3::Right()},
        {"about right, up becomes forward", Vector3::Right(), Vector3::Up(), Vector3::Forward()},
        {"about forward, right becomes up", Vector3::Forward(), Vector3::Right(), Vector3::Up()},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(Quaternion::AngleAxis(90.0f, c.axis) * c.from, c.to);
    }
}

TEST(MathTest, EulerRotatesAboutZThenXThenY) {
    const Quaternion q = Quaternion::Euler(30.0f, 40.0f, 50.0f);
    // The rightmost factor acts on a vector first, so this product turns about Z, then X, then Y.
    const Quaternion expected = Quaternion::AngleAxis(40.0f, Vector3::Up()) *
                                Quaternion::AngleAxis(30.0f, Vector3::Right()) *
                                Quaternion::AngleAxis(50.0f, Vector3::Forward());
    EXPECT_TRUE(q == expected);
    ExpectNear(q.EulerAngles(), {30.0f, 40.0f, 50.0f}, 1e-4f);
    // Negative angles come back wrapped into the positive turn: -10 reads as 350.
    ExpectNear(Quaternion::Euler(-10.0f, 350.0f, 0.0f).EulerAngles(), {350.0f, 350.0f, 0.0f}, 1e-4f);
}

TEST(MathTest, RotatingRByQComposesOnTheRight) {
    // The order shows in the result: q * r would leave up in place under r and then carry it to
    // forward, not right.
    const Quaternion r = Quaternion::AngleAxis(90.0f, Vector3::Up());
    const Quaternion q = Quaternion::AngleAxis(90.0f, Vector3::Right());
    // R × q turns about R's own right axis: up is carried to forward by q, then to right by R.
    ExpectNear((r * q) * Vector3::Up(), Vector3::Right());
}

TEST(MathTest, LookRotationPointsForwardWithUpKept) {
    const Quaternion q = Quaternion::LookRotation(Vector3::Right(), Vector3::Up());
    ExpectNear(q * Vector3::Forward(), Vector3::Right());
    // The forward check alone would accept any roll about the new direction; this one rules it
    // out.
    ExpectNear(q * Vector3::Up(), Vector3::Up());
}

TEST(MathTest, EqualityUsesTheGameThresholds) {
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1.0f, 2.0f, 3.0f + 9e-6f));
    EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1.0f, 2.0f, 3.0f + 1.1e-5f));
    const Quaternion a = Quaternion::AngleAxis(10.0f, Vector3::Up());
    // Turns 0.1 degrees apart count as equal and 0.5 apart do not; the quaternion dot products are
    // about 1 - 3.8e-7 and 1 - 9.5e-6.
    EXPECT_TRUE(a == Quaternion::AngleAxis(10.1f, Vector3::Up()));
    EXPECT_FALSE(a == Quaternion::AngleAxis(10.5f, Vector3::Up()));
}

TEST(MathTest, SmoothDampApproachesWithoutPassingTheTarget) {
    struct Case {
        float current, target, velocity, smoothTime, dt;
    };
    const Case cases[] = {
        {0.0f, 10.0f, 0.0f, 0.3f, 1.0f / 60.0f},
        {0.0f, 10.0f, 500.0f, 0.1f, 0.1f},   // a large velocity would carry it past
        {5.0f, -5.0f, 0.0f, 0.0f, 0.5f},     // smoothing time below the minimum
        {3.0f, 3.0f, 0.0f, 0.2f, 0.02f},
    };
    for (const Case& c : cases) {
        float value = c.current;
        // Carried from one step to the next, so the 200 calls form one continuous motion.
        float velocity = c.velocity;
        for (int i = 0; i < 200; ++i) {
            const float before = value;
            value = Mathf::SmoothDamp(value, c.target, velocity, c.smoothTime, c.dt);
            if (c.target >= c.current) {
                EXPECT_LE(value, c.target);
                // A rising value may not fall back either. When start and target are both 3, the
                // two checks together hold it at exactly 3.
                EXPECT_GE(value, std::min(before, c.target));
            } else {
                EXPECT_GE(value, c.target);
            }
        }
        EXPECT_NEAR(value, c.target, 1e-3f);
    }
    // One step of the formula, by hand: ω = 2/T, x = ω·dt.
    float v = 0.0f;
    const float omega = 2.0f / 0.5f, x = omega * 0.1f;
    // Here x = 0.4, so e = 1 / 1.49184, about 0.6703; with t = -0.4 the expected value is 1 - 1.4
    // * 0.6703, about 0.0616.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float t = (0.0f + omega * (0.0f - 1.0f)) * 0.1f;
    EXPECT_FLOAT_EQ(Mathf::SmoothDamp(0.0f, 1.0f, v, 0.5f, 0.1f), 1.0f + (-1.0f + t) * e);
}

TEST(MathTest, SlerpOfVectorsKeepsTurningAtConstantAngle) {
    // Length and direction blend separately: 2 and 4 give 3, and half of 90 degrees is 45. A
    // straight blend would give length 2.24 at about 63 degrees.
    const Vector3 half = Vector3::Slerp(Vector3::Forward() * 2.0f, Vector3::Right() * 4.0f, 0.5f);
    EXPECT_NEAR(half.Magnitude(), 3.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Angle(half, Vector3::Forward()), 45.0f, 1e-3f);
}
