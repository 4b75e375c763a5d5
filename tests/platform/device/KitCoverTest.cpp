/*
 * Checks that a kit's view drawn over the game counts as leaving the program, and its close as
 * coming back. A probe component records the pause calls it hears in a static list, and each test
 * opens a kit through its parameter row, closes it with the back key and compares the list. The
 * same two tests run for the four kits.
 */
#include <functional>
#include <optional>
#include <vector>

#include "platform/device/PhotoGallery.h"
#include "platform/device/ReviewManager.h"
#include "platform/device/ShareSheet.h"
#include "platform/device/WebView.h"
#include "platform/scene/Application.h"
#include "platform/scene/Component.h"
#include "tests/platform/device/DeviceFixture.h"
#include "tests/support/TempDir.h"

namespace {

// What the program's components hear of the foreground.
class PauseProbe : public Component {
public:
    // Static because the tests keep no pointer to the probe; it outlives a test, so SetUp clears
    // it.
    static inline std::vector<bool> heard;

protected:
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
};

struct Kit {
    const char* name;
    std::function<void(HeadlessApp&)> open;
    std::function<bool()> shown;
};

void PrintTo(const Kit& kit, std::ostream* os) { *os << kit.name; }

class KitCover : public DeviceFixture, public testing::WithParamInterface<Kit> {
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        Set("BRIMVALE_DEVICE_GALLERY_FOLDER", pictures.Path().string());
        Set("BRIMVALE_DEVICE_GALLERY_PERMISSION", "Granted");
        GameObject::Create("Probe")->AddComponent<PauseProbe>();
        PauseProbe::heard.clear();
    }

    void Open()
    {
        GetParam().open(*app);
        // A kit may take some frames to appear. A failed assert returns from Open only, and the
        // test body goes on.
        ASSERT_TRUE(app->RunUntil(GetParam().shown, 120));
    }

    TempDir pictures;
};

TEST_P(KitCover, AKitViewOverTheGameIsLeavingItAndItsCloseIsComingBack)
{
    Open();
    EXPECT_EQ(PauseProbe::heard, std::vector<bool>{true});
    EXPECT_TRUE(Application::IsPaused());
    app->Back();
    app->RunFrames(2);
    EXPECT_FALSE(GetParam().shown());
    EXPECT_EQ(PauseProbe::heard, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Application::IsPaused());
}

// Two reasons to be away overlap here, the kit's view and the program's own pause. The list must
// hold one true for both, and the false must wait until the second reason ends as well.
TEST_P(KitCover, ClosingItWhileTheProgramIsAwayDoesNotBringItBack)
{
    Open();
    app->Pause();
    app->Back();
    app->RunFrames(2);
    EXPECT_EQ(PauseProbe::heard, std::vector<bool>{true}) << "one leave, no return yet";
    app->Resume();
    EXPECT_EQ(PauseProbe::heard, (std::vector<bool>{true, false}));
}

INSTANTIATE_TEST_SUITE_P(Kits, KitCover,
    testing::Values(Kit{"ShareSheet", [](HeadlessApp&) { ShareSheet::Share("Brimvale!", {}); },
                        [] { return ShareSheet::IsShowing(); }},
        Kit{"WebView", [](HeadlessApp&) { WebView::Open("https://example.com/", WebViewConfiguration{}); },
            [] { return WebView::IsOpen(); }},
        Kit{"Gallery", [](HeadlessApp&) { PhotoGallery::GetImageFromGallery([](const std::string&) {}); },
            [] { return PhotoGallery::IsPicking(); }},
        Kit{"ReviewCard",
            [](HeadlessApp& app) {
                std::optional<ReviewRequest> answer;
                ReviewManager().RequestReviewFlow([&](const ReviewRequest& r) { answer = r; });
                // The launch needs the info this answer carries, so it waits here.
                ASSERT_TRUE(app.RunUntil([&] { return answer.has_value(); }, 120));
                ReviewManager().LaunchReviewFlow(answer->info);
            },
            [] { return ReviewManager::IsShowing(); }}),
    [](const testing::TestParamInfo<Kit>& info) { return std::string(info.param.name); });

} // namespace
