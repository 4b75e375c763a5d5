/*
 * Checks tweens whose path is more than a straight blend between two values: jumps, shakes and
 * text that types itself out. Jumps and shakes are run on the simulated clock and their positions
 * compared with worked-out heights, limits and swings, and each shake is recorded as the list of
 * values it wrote. The text helper is first tested alone as a function of string and character
 * count, then through a tween that turns progress into such a count. Shakes draw on a random seed
 * held by the manager, so it is set before a shake is made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/tween/TextReveal.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "tests/platform/tween/TweenFixture.h"

using JumpTween = TweenTest;
using ShakeTween = TweenTest;
using TextTween = TweenTest;

TEST_F(JumpTween, HopsArcAboveTheStraightPathAndLandExactly)
{
    struct Case {
        int jumps;
        double peakAt; // seconds into a 1 s jump
        double groundAt;
    };
    // Jumps split the duration evenly: two in 1 s peak at 0.25 and touch the path at 0.5.
    for (const Case c : {Case{1, 0.5, 1.0}, Case{2, 0.25, 0.5}}) {
        Vec3 at{0, 0, 0};
        const Vec3 end{100, 10, 0};
        auto t = Tweens::Jump<Vec3>([&] { return at; }, [&](Vec3 v) { at = v; }, end, 20, c.jumps, 1.0)
                     .SetEase(Ease::Linear);
        const double begin = Now();
        FrameLoop::RunFor(c.peakAt);
        EXPECT_NEAR(at.x, 100 * c.peakAt, 1e-3);
        // The arc is added on top of the straight path. With two jumps at 0.25 s, y is 10 * 0.25 +
        // 20 = 22.5.
        EXPECT_NEAR(at.y, 10 * c.peakAt + 20, 1e-3) << c.jumps << " jumps";
        // Runs up to a time counted from the beginning, so that whole-frame rounding in one step
        // does not add to the next.
        FrameLoop::RunFor(begin + c.groundAt - Now());
        if (c.groundAt < 1.0) {
            EXPECT_NEAR(at.y, 10 * c.groundAt, 1e-3) << "between hops";
        }
        FrameLoop::RunFor(begin + 1.0 - Now());
        EXPECT_EQ(at, end);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(JumpTween, HopBackToWhereItStandsKeepsNoDrift)
{
    // A bubble hops in place: the end is the position when the hop was made.
    Vec3 at{3.3f, 7.7f, 0};
    const Vec3 home = at;
    // Start and end are the same, so x must not change even by a rounding error, and y must come
    // back to the exact float it left.
    Tweens::Jump<Vec3>([&] { return at; }, [&](Vec3 v) { at = v; }, home, 20, 1, 0.25);
    FrameLoop::RunFor(0.125);
    EXPECT_GT(at.y, home.y + 10);
    EXPECT_EQ(at.x, home.x);
    FrameLoop::RunFor(0.125);
    EXPECT_EQ(at, home);
}

namespace {

// Returns each value the shake wrote, in order, the last being its resting place. The shake runs
// its full second here, so the locals it refers to outlive it.
std::vector<Vec3> RunShake(std::uint32_t seed, Vec3 strength, int vibrato, double randomness)
{
    TweenManager::SetRandomSeed(seed);
    Vec3 at{10, 20, 30};
    std::vector<Vec3> path;
    Tweens::Shake<Vec3>([&] { return at; },
        [&](Vec3 v) {
            at = v;
            path.push_back(v);
        },
        1.0, strength, vibrato, randomness)
        .SetEase(Ease::Linear);
    FrameLoop::RunFor(1.0);
    return path;
}

} // namespace

TEST_F(ShakeTween, SameSeedSamePathAndItEndsWhereItBegan)
{
    const auto first = RunShake(7, Vec3{5, 5, 0}, 10, 90);
    const auto again = RunShake(7, Vec3{5, 5, 0}, 10, 90);
    const auto other = RunShake(8, Vec3{5, 5, 0}, 10, 90);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    EXPECT_EQ(first.back(), (Vec3{10, 20, 30}));
}

TEST_F(ShakeTween, StaysWithinStrengthAndLeavesStillAxesAlone)
{
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        for (const Vec3& v : RunShake(seed, Vec3{4, 0, 2}, 15, 180)) {
            EXPECT_LE(std::abs(v.x - 10), 4 + 1e-4);
            // An axis with zero strength must keep its exact value, while the others get a small
            // margin for float rounding.
            EXPECT_EQ(v.y, 20);
            EXPECT_LE(std::abs(v.z - 30), 2 + 1e-4);
        }
    }
}

TEST_F(ShakeTween, OneAxisSwingsToAndFroAndFades)
{
    // A rotation shake about the view axis, with no randomness: exact swings.
    const auto path = RunShake(3, Vec3{0, 0, 10}, 10, 0);
    std::vector<double> peaks;
    for (std::size_t i = 1; i + 1 < path.size(); ++i) {
        const double prev = path[i - 1].z - 30;
        const double here = path[i].z - 30;
        const double next = path[i + 1].z - 30;
        // A swing peak is a sample farther from rest than the one before and no nearer than the
        // one after. The uneven comparison makes two equal samples at the top count once.
        if (std::abs(here) > std::abs(prev) && std::abs(here) >= std::abs(next)) {
            peaks.push_back(here);
        }
    }
    ASSERT_GE(peaks.size(), 8u);
    EXPECT_NEAR(std::abs(peaks.front()), 10, 1.0);
    for (std::size_t i = 1; i < peaks.size(); ++i) {
        // Neighbouring peaks on opposite sides of rest have a negative product.
        EXPECT_LT(peaks[i] * peaks[i - 1], 0) << "swing " << i << " keeps its side";
        EXPECT_LT(std::abs(peaks[i]), std::abs(peaks[i - 1])) << "swing " << i << " does not fade";
    }
}

TEST(TextReveal, TagsTakeNoTimeAndStayWhole)
{
    struct Case {
        std::string text;
        std::size_t count;
        std::string expected;
    };
    // The count covers shown characters, not bytes: each kana takes three bytes but counts as one.
    // Tags cost nothing, and a tag still open at the cut gets its closing tag, so one letter of
    // bold text gives "<b>H</b>". A tag with no closing bracket is plain text.
    const Case cases[] = {
        {"Hello", 3, "Hel"}, {"<b>Hi</b> there", 1, "<b>H</b>"},
        {"<color=#ff0000>red</color>!", 2, "<color=#ff0000>re</color>"}, {"a < b", 3, "a <"},
        {"\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86", 2, "\xe3\x81\x82\xe3\x81\x84"}, // three kana
        {"x<size=40", 1, "x"}, {"<size=40>Big</size>", 1, "<size=40>B</size>"},
        {"<br>line", 2, "<b"}, // not a style tag: shown, so typed
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextReveal::Prefix(c.text, c.count), c.expected) << c.text;
    }
    EXPECT_EQ(TextReveal::VisibleLength("<b>Hi</b> there"), 8u);
    EXPECT_EQ(TextReveal::VisibleLength("\xe6\x97\xa5\xe6\x9c\xac"), 2u);
    EXPECT_EQ(TextReveal::VisibleLength("x<size=40"), 9u);
    // A label that shows tags as written types them like any other text.
    EXPECT_EQ(TextReveal::VisibleLength("<b>Hi</b>", false), 9u);
    EXPECT_EQ(TextReveal::Prefix("<b>Hi</b>", 2, false), "<b");
}

TEST_F(TextTween, TypesOutFromEmptyAndWritesOnlyOnChange)
{
    std::string shown = "old";
    std::vector<std::string> writes;
    Tweens::Text(
        [&](const std::string& s) {
            shown = s;
            writes.push_back(s);
        },
        "<b>Ready</b>", 0.5)
        .SetEase(Ease::Linear)
        .SetDelay(0.1);
    // Five letters in 0.5 s make one per 0.1 s. After the 0.1 s delay the text is empty but for
    // its tags, and at 0.3 s two letters show.
    FrameLoop::RunFor(0.1);
    EXPECT_EQ(shown, "<b></b>");
    FrameLoop::RunFor(0.2);
    EXPECT_EQ(shown, "<b>Re</b>");
    FrameLoop::RunFor(0.3);
    EXPECT_EQ(shown, "<b>Ready</b>");
    EXPECT_EQ(writes.size(), 6u); // empty, then one per letter
}
