/*
 * Checks easing curves as plain functions from progress to eased value, with no clock or running
 * tween involved. Known points are compared with closed-form values, then the listed curves are
 * sampled in steps of 0.001 for exact ends and continuity, and a few for their highest value. The
 * tests share no changing state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/tween/EaseCurves.h"

namespace {

struct Point {
    Ease ease;
    double t;
    double expected;
};

// A curve missing from this list skips the end-value and jump checks below.
const Ease ALL[] = {
    Ease::Linear,
    Ease::InSine,
    Ease::OutSine,
    Ease::InOutSine,
    Ease::InQuad,
    Ease::OutQuad,
    Ease::InOutQuad,
    Ease::InCubic,
    Ease::OutCubic,
    Ease::InOutCubic,
    Ease::InQuart,
    Ease::OutQuart,
    Ease::InOutQuart,
    Ease::InQuint,
    Ease::OutQuint,
    Ease::InOutQuint,
    Ease::InExpo,
    Ease::OutExpo,
    Ease::InOutExpo,
    Ease::InCirc,
    Ease::OutCirc,
    Ease::InOutCirc,
    Ease::InBack,
    Ease::OutBack,
    Ease::InOutBack,
    Ease::InElastic,
    Ease::OutElastic,
    Ease::InOutElastic,
    Ease::InBounce,
    Ease::OutBounce,
    Ease::InOutBounce,
    Ease::Flash,
};

} // namespace

TEST(EaseCurves, KeyPoints)
{
    // OutBounce first touches 1 at 1 / 2.75. At 0.5 it is in the next hop: 7.5625 * (0.5 - 1.5 /
    // 2.75)^2 + 0.75 = 0.765625.
    const std::vector<Point> points = {
        {Ease::Linear, 0.3, 0.3},
        {Ease::InQuad, 0.5, 0.25},
        {Ease::OutQuad, 0.5, 0.75},
        {Ease::InOutQuad, 0.25, 0.125},
        {Ease::InOutQuad, 0.75, 0.875},
        {Ease::OutQuint, 0.5, 1 - std::pow(0.5, 5)},
        {Ease::InCubic, 0.5, 0.125},
        {Ease::OutSine, 0.5, std::sin(M_PI / 4)},
        {Ease::InOutSine, 0.5, 0.5},
        {Ease::OutBack, 0.5, 1.0876975},
        {Ease::InBack, 0.5, -0.0876975},
        {Ease::OutBounce, 0.5, 0.765625},
        {Ease::OutBounce, 1 / 2.75, 1.0},
        {Ease::InOutExpo, 0.5, 0.5},
        {Ease::OutCirc, 0.5, std::sqrt(0.75)},
        {Ease::Flash, 0.5, std::sin(M_PI / 4)},
    };
    for (const auto& p : points) {
        EXPECT_NEAR(EaseCurves::Evaluate(p.ease, p.t), p.expected, 1e-6)
            << "ease " << static_cast<int>(p.ease) << " at " << p.t;
    }
}

TEST(EaseCurves, EveryCurveStartsAtZeroEndsExactlyAtOneAndHasNoJumps)
{
    for (Ease ease : ALL) {
        EXPECT_EQ(EaseCurves::Evaluate(ease, 0.0), 0.0) << static_cast<int>(ease);
        EXPECT_EQ(EaseCurves::Evaluate(ease, 1.0), 1.0) << static_cast<int>(ease);
        // Progress past either end (from rounding) stays on the end values.
        EXPECT_EQ(EaseCurves::Evaluate(ease, -0.01), 0.0) << static_cast<int>(ease);
        EXPECT_EQ(EaseCurves::Evaluate(ease, 1.01), 1.0) << static_cast<int>(ease);
        double previous = 0;
        for (int i = 1; i <= 1000; ++i) {
            const double value = EaseCurves::Evaluate(ease, i / 1000.0);
            // The limit has to leave room for the circular curves, which are steepest at an end:
            // OutCirc gains sqrt(1 - 0.999^2), about 0.0447, in its first step.
            EXPECT_LT(std::abs(value - previous), 0.05) << static_cast<int>(ease) << " at " << i / 1000.0;
            previous = value;
        }
    }
}

TEST(EaseCurves, BackAndElasticOvershootWhileOthersStayInRange)
{
    // The samples include progress 1, where the value is 1, so a peak of 1 means that no sample
    // went above the end value.
    auto peak = [](Ease ease) {
        double high = 0;
        for (int i = 0; i <= 1000; ++i) {
            high = std::max(high, EaseCurves::Evaluate(ease, i / 1000.0));
        }
        return high;
    };
    EXPECT_NEAR(peak(Ease::OutBack), 1.1, 0.01);
    EXPECT_GT(peak(Ease::OutElastic), 1.0);
    EXPECT_DOUBLE_EQ(peak(Ease::OutQuint), 1.0);
    EXPECT_DOUBLE_EQ(peak(Ease::OutBounce), 1.0);
    EXPECT_DOUBLE_EQ(peak(Ease::Flash), 1.0);
}
