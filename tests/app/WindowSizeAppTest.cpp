/*
 * Starts the headless app at several window sizes and checks that the home and game screens fit,
 * do not overlap and respond to taps. The fixture builds an app from the size parameter and runs
 * it to the home screen before the test body begins. The body then measures the canvas, changes
 * the level, starts a game and opens the pause popup. These steps depend on each other, since the
 * game's layout can only be measured once the play button has worked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "frame/ScreenManager.h"
#include "platform/core/RectF.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiTree.h"
#include "tests/support/HeadlessApp.h"

namespace {

const std::string HOME = "ScreenCanvas/ScreenHomeView/SafeArea";
const std::string GAME = "ScreenCanvas/ScreenMainView/SafeArea";
// A returning player: the first-run questions are answered.
const std::string RETURNING = R"({"store": {"SettingTable": [{"Name": "show_help", "Value": "True"}]}})";

struct WindowSize {
    int width, height;
    const char* what;
};

// GoogleTest prints the parameter with this in its messages. It is found through the argument's
// namespace, so it has to stay in the same one as WindowSize.
std::ostream& operator<<(std::ostream& out, const WindowSize& s)
{
    return out << s.width << "x" << s.height << " (" << s.what << ")";
}

// Gives an empty name while there is no manager or current screen, so RunUntil can poll it during
// a screen change.
std::string Screen()
{
    auto* screen = ScreenManager::Instance() ? ScreenManager::Instance()->CurrentScreen() : nullptr;
    return screen ? screen->Name() : "";
}

class AnyWindowSize : public testing::TestWithParam<WindowSize> {
protected:
    void SetUp() override
    {
        AppOptions options;
        options.width = GetParam().width;
        options.height = GetParam().height;
        // Built here and not in a constructor because the ASSERT macros return from the function,
        // which a constructor does not allow.
        app = std::make_unique<HeadlessApp>(RETURNING, options);
        ASSERT_TRUE(app->RunToFirstScreen());
        ASSERT_TRUE(app->RunUntil([] { return Screen() == "ScreenHomeView"; }, 600));
        app->RunFor(0.3);
    }

    // Each of the objects lies whole inside the window, and none covers another.
    void ExpectLaidOut(const std::string& area, const std::vector<std::string>& names)
    {
        const RectF window{0, 0, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
        std::vector<RectF> rects;
        for (const auto& name : names) {
            auto* o = app->Find(area + "/" + name);
            ASSERT_NE(o, nullptr) << name;
            const RectF r = UiTree::ScreenBounds(*o);
            // Clipping to the window keeps the full width only if nothing sticks out at the left
            // or right.
            EXPECT_EQ(r.Intersect(window).width, r.width) << name << " leaves the window sideways";
            EXPECT_EQ(r.Intersect(window).height, r.height) << name << " leaves the window at the top or foot";
            rects.push_back(r);
        }
        // rects and names share their indices, and j starts after i so that each pair is compared
        // once.
        for (std::size_t i = 0; i < rects.size(); ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                EXPECT_TRUE(rects[i].Intersect(rects[j]).IsEmpty()) << names[i] << " lies on " << names[j];
            }
        }
    }

    std::unique_ptr<HeadlessApp> app;
};

TEST_P(AnyWindowSize, TheWholeLayoutFitsCentredAndTapsPressWhatTheyHit)
{
    const auto [w, h, what] = GetParam();
    // The reference width at the smaller of the two scales, centred; the full height.
    const float scale = std::min(w / 1080.0f, h / 1920.0f);
    // At 1280x720 the height decides: the scale is 0.375, so the canvas is 405 wide and starts at
    // 437.5. At 540x1170 the width decides: the scale is 0.5, so it is 540 wide, starts at 0 and
    // is still 1170 high, not 960.
    const RectF canvas = UiTree::ScreenBounds(*app->Find("ScreenCanvas"));
    EXPECT_NEAR(canvas.width, 1080 * scale, 0.5);
    EXPECT_NEAR(canvas.x, (w - 1080 * scale) / 2, 0.5);
    EXPECT_NEAR(canvas.y, 0, 0.5);
    EXPECT_NEAR(canvas.height, h, 0.5);

    ExpectLaidOut(HOME,
        {"ProfileButton", "SettingButton", "Level/Minus", "Level/Value", "Level/Plus", "PlayButton", "DailyGoal",
            "LeaderboardButton", "Foot"});
    // The tap below is judged by the step from 2 to 3, so the starting level must hold first.
    ASSERT_EQ(app->TextOf(HOME + "/Level/Value"), "2");
    ASSERT_TRUE(app->Tap(HOME + "/Level/Plus"));
    EXPECT_EQ(app->TextOf(HOME + "/Level/Value"), "3");

    ASSERT_TRUE(app->Tap(HOME + "/PlayButton"));
    ASSERT_TRUE(app->RunUntil([] { return Screen() == "ScreenMainView"; }, 60));
    app->RunFor(0.3);
    ExpectLaidOut(GAME, {"PauseButton", "Progress", "Grid", "PositionButton", "SoundButton"});
    ASSERT_TRUE(app->Tap(GAME + "/PauseButton"));
    app->RunFor(0.3);
    EXPECT_TRUE(app->IsActive("PopupCanvas/PopupPauseView"));
}

INSTANTIATE_TEST_SUITE_P(Windows, AnyWindowSize,
    testing::Values(WindowSize{1280, 720, "landscape"}, WindowSize{800, 800, "square"},
        WindowSize{720, 1000, "a little wide"}, WindowSize{540, 1170, "tall"}));

} // namespace
