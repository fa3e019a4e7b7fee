// AnimationCurve: Hermite evaluation, wrap modes, smooth tangents and the JSON forms.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/DataError.h"
#include "engine/data/DataStore.h"
#include "engine/data/LoadContext.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

namespace {

// Curves are checked in three steps: evaluation against worked values, bounds on a smooth curve,
// then the JSON reader. Raw keys are written as time, value, in tangent, out tangent, and WithWrap
// takes its curve by value so that one shared ramp can serve several table rows with different
// modes. The JSON tests send text through Read, which either returns a curve to evaluate or lets
// the reader's DataError escape to the test.
AnimationCurve WithWrap(AnimationCurve c, WrapMode pre, WrapMode post) {
    c.preWrapMode = pre;
    c.postWrapMode = post;
    return c;
}

} // namespace

TEST(AnimationCurve, EvaluatesTheTable) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        AnimationCurve curve;
        float time;
        float expected;
    };
    const AnimationCurve ramp = AnimationCurve::Linear(0, 0, 1, 1);
    // With flat ends, the ease rows follow 3t² - 2t³, so 0.25 gives 0.1875 - 0.03125 = 0.15625.
    // Tangents are slopes per unit of time: the same pair of keys gives 0.25 over one second and
    // 0.5 over two.
    const Case cases[] = {
        {"linear middle", AnimationCurve::Linear(0, 2, 4, 10), 1, 4},
        {"linear end", AnimationCurve::Linear(0, 2, 4, 10), 4, 10},
        {"ease in-out quarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {"ease in-out middle", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        {"hermite tangents", AnimationCurve({{0, 0, 0, 1}, {1, 0, -1, 0}}), 0.5f, 0.25f},
        {"hermite scaled segment", AnimationCurve({{0, 0, 0, 1}, {2, 0, -1, 0}}), 1, 0.5f},
        {"constant", AnimationCurve::Constant(0, 3, 7), 1.5f, 7},
        {"stepped by infinite tangent", AnimationCurve({{0, 1, 0, inf}, {1, 0, 0, 0}}), 0.99f, 1},
        {"stepped reaches the next key", AnimationCurve({{0, 1, 0, inf}, {1, 0, 0, 0}}), 1, 0},
        {"clamp after", ramp, 1.25f, 1},
        {"clamp before", ramp, -3, 0},
        {"loop after", WithWrap(ramp, WrapMode::Clamp, WrapMode::Loop), 2.25f, 0.25f},
        {"ping-pong after", WithWrap(ramp, WrapMode::Clamp, WrapMode::PingPong), 1.25f, 0.75f},
        {"ping-pong second lap", WithWrap(ramp, WrapMode::Clamp, WrapMode::PingPong), 2.25f, 0.25f},
        {"loop before", WithWrap(ramp, WrapMode::Loop, WrapMode::Clamp), -0.25f, 0.75f},
        {"ping-pong before", WithWrap(ramp, WrapMode::PingPong, WrapMode::Clamp), -0.25f, 0.25f},
        {"no keys", AnimationCurve(), 5, 0},
        {"one key", AnimationCurve({{3, 9, 1, 1}}), -1, 9},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5) << c.name;
}

TEST(AnimationCurve, SmoothTangentsPassThroughThePointsWithoutOvershoot) {
    // The flat stretch from 0.5 to 1 sits at the highest value, so a tangent that is too steep at
    // either of its ends would push the curve above 1.
    const AnimationCurve curve = AnimationCurve::Smooth({{0, 0}, {0.5f, 1}, {1, 1}, {2, 0.2f}});
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1);
    EXPECT_FLOAT_EQ(curve.Evaluate(2), 0.2f);
    // The float step adds up rounding error and may miss 2 exactly, which is why the end point has
    // its own check above.
    for (float t = 0; t <= 2; t += 0.01f) {
        const float v = curve.Evaluate(t);
        EXPECT_GE(v, -1e-5f) << t;
        EXPECT_LE(v, 1 + 1e-5f) << t;
    }
    // Two points: the straight line.
    EXPECT_FLOAT_EQ(AnimationCurve::Smooth({{0, 0}, {2, 4}}).Evaluate(0.5f), 1);
}

class AnimationCurveJson : public ::testing::Test {
protected:
    // The path given to the context becomes the prefix of error messages.
    AnimationCurve Read(const char* text) {
        LoadContext ctx(store, "assets/test.json");
        AnimationCurve curve;
        ReadValue(nlohmann::json::parse(text), curve, ctx);
        return curve;
    }
    TestWorld tw;
    // Built from tw, so it must stay declared after it.
    DataStore store{tw.world(), tw.persistentFolder()};
};

TEST_F(AnimationCurveJson, ReadsEachForm) {
    // Pairs are joined by a straight line here, while four numbers per key supply the tangents;
    // zeros give the ease curve.
    EXPECT_FLOAT_EQ(Read("[[0, 0], [1, 2]]").Evaluate(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(Read("[[0, 0, 0, 0], [1, 1, 0, 0]]").Evaluate(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(Read("4").Evaluate(100), 4);
    const AnimationCurve looped = Read(R"({"keys": [[0, 0], [1, 1]], "postWrap": "loop"})");
    EXPECT_EQ(looped.postWrapMode, WrapMode::Loop);
    EXPECT_FLOAT_EQ(looped.Evaluate(1.5f), 0.5f);
}

TEST_F(AnimationCurveJson, BadCurvesNameTheKey) {
    struct Case {
        const char* json;
        const char* message;
    };
    // The part after the file name is a JSON pointer to the offending element. Equal times are
    // refused too, as the first row shows.
    const Case cases[] = {
        {"[[0, 0], [0, 1]]", "assets/test.json: /1: key times must increase"},
        {"[[0, 0, 1]]", "assets/test.json: /0: expected a key [time, value]"},
        {R"({"keys": [[0, "a"]]})", "assets/test.json: /keys/0/1: expected a number"},
        {R"({"keys": [], "postWrap": "bounce"})", "assets/test.json: /postWrap: unknown name"},
        {R"({"points": []})", "assets/test.json: /points: unknown key"},
    };
    for (const Case& c : cases) {
        try {
            Read(c.json);
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const DataError& e) {
            // Searching backwards from position 0 can match just at the start, so this is a prefix
            // test and the message may go on after it.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

} // namespace engine::test
