/*
 * Breaks the template of one device kit's view at a time and checks that the kit still answers its
 * caller and lets go of the screen. The parameter rows carry the whole variation: the test writes
 * a broken template from a row's strings, runs the row's own function to open the kit and check
 * the answer its caller gets, then makes the checks that are the same for all rows. The order
 * matters, since the overlay and the log capture must both be in place before the kit opens its
 * view.
 */
#include <functional>
#include <optional>
#include <vector>

#include "platform/device/GalleryPermissionView.h"
#include "platform/device/PhotoGallery.h"
#include "platform/device/PhotoGalleryView.h"
#include "platform/device/ReviewCardView.h"
#include "platform/device/ReviewManager.h"
#include "platform/device/ReviewQuota.h"
#include "platform/device/ShareSheet.h"
#include "platform/device/ShareSheetView.h"
#include "platform/device/WebPageView.h"
#include "platform/device/WebView.h"
#include "platform/scene/Application.h"
#include "tests/platform/device/DeviceFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PackagedOverlay.h"
#include "tests/support/TempDir.h"

namespace {

// One row of the test: the strings build the broken template and the expected error text, and the
// function holds what differs between the kits.
struct BrokenView {
    const char* name;
    const char* templatePath;
    const char* viewType;
    // The first part the view needs and the broken template leaves out.
    const char* missingField;
    // Opens the kit and checks that its caller heard the answer of a view nobody saw.
    std::function<void(HeadlessApp&)> openAndCheck;
};

// GoogleTest finds this by argument lookup and prints the row's name in a failure instead of its
// raw bytes.
void PrintTo(const BrokenView& view, std::ostream* os) { *os << view.name; }

class DeviceModalTest : public DeviceFixture, public testing::WithParamInterface<BrokenView> {
protected:
    void SetUp() override
    {
        // The base comes first: it starts the app, and Set records the variable for its TearDown
        // to remove.
        DeviceFixture::SetUp();
        Set("BRIMVALE_DEVICE_GALLERY_FOLDER", pictures.Path().string());
        Pixels(8, 8).SavePng(pictures.Path() / "a.png");
    }

    TempDir pictures;
};

} // namespace

// A kit's view whose template will not build still answers its caller, once, and
// leaves the game in front with its keys, instead of waiting behind nothing.
TEST_P(DeviceModalTest, AViewWhoseTemplateFailsAnswersItsCallerAndLeavesTheGameInFront)
{
    const BrokenView& view = GetParam();
    PackagedOverlay overlay;
    // The component is named but given no fields, so for the first row the text is {"name":
    // "Broken", "components": [{"type": "ShareSheetView"}]} and its backdrop is missing.
    overlay.Write(
        view.templatePath, std::string(R"({"name": "Broken", "components": [{"type": ")") + view.viewType + R"("}]})");
    LogCapture logged;
    view.openAndCheck(*app);

    EXPECT_FALSE(Application::IsPaused());
    EXPECT_EQ(app->Find("DeviceCanvas/Broken"), nullptr);
    EXPECT_TRUE(BackReachesGame());
    const auto errors = logged.Errors();
    // An assert, because the lines below index errors[0]; more than one error fails too.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(std::string("assets/") + view.templatePath + ".json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(std::string(view.viewType) + "." + view.missingField), std::string::npos) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(Kits, DeviceModalTest,
    testing::Values(BrokenView{"ShareSheet", ShareSheetView::TEMPLATE, "ShareSheetView", "backdrop",
                        [](HeadlessApp& app) {
                            // A list, not a flag, so that a second answer would fail the
                            // comparison below.
                            std::vector<ShareResult> results;
                            ShareSheet::Share("Brimvale!", {}, [&](ShareResult r) { results.push_back(r); });
                            app.RunFrames(4);
                            EXPECT_FALSE(ShareSheet::IsShowing());
                            EXPECT_EQ(results, std::vector<ShareResult>{ShareResult::Failed});
                        }},
        BrokenView{"WebView", WebPageView::TEMPLATE, "WebPageView", "background",
            [](HeadlessApp& app) {
                std::vector<WebViewEvent> heard;
                WebView::Open(
                    "https://example.com/", WebViewConfiguration{}, [&](WebViewEvent e) { heard.push_back(e); });
                app.RunFor(1);
                EXPECT_FALSE(WebView::IsOpen());
                EXPECT_EQ(heard, std::vector<WebViewEvent>{WebViewEvent::Closed});
            }},
        BrokenView{"Gallery", PhotoGalleryView::TEMPLATE, "PhotoGalleryView", "title",
            [](HeadlessApp& app) {
                // Set by hand, since the fixture's Set is out of reach of this lambda, and so
                // unset by hand below. Without a granted permission the pick would end as
                // cancelled before the broken view was reached.
                setenv("BRIMVALE_DEVICE_GALLERY_PERMISSION", "Granted", 1);
                std::vector<std::string> picked;
                PhotoGallery::GetImageFromGallery([&](const std::string& path) { picked.push_back(path); });
                app.RunFrames(3);
                unsetenv("BRIMVALE_DEVICE_GALLERY_PERMISSION");
                EXPECT_FALSE(PhotoGallery::IsPicking());
                EXPECT_EQ(picked, std::vector<std::string>{""});
            }},
        BrokenView{"GalleryQuestion", GalleryPermissionView::TEMPLATE, "GalleryPermissionView", "allowButton",
            [](HeadlessApp& app) {
                std::vector<GalleryPermission> answers;
                PhotoGallery::RequestPermission([&](GalleryPermission p) { answers.push_back(p); });
                app.RunFrames(4);
                EXPECT_FALSE(PhotoGallery::IsAsking());
                EXPECT_EQ(answers, std::vector<GalleryPermission>{GalleryPermission::ShouldAsk});
                // Nothing was decided, so nothing is kept.
                EXPECT_EQ(PhotoGallery::CheckPermission(), GalleryPermission::ShouldAsk);
            }},
        BrokenView{"ReviewCard", ReviewCardView::TEMPLATE, "ReviewCardView", "stars",
            [](HeadlessApp& app) {
                std::optional<ReviewRequest> answer;
                ReviewManager().RequestReviewFlow([&](const ReviewRequest& r) { answer = r; });
                // The launch needs the info from this answer. A failed assert leaves only the
                // lambda, so the shared checks after it still run.
                ASSERT_TRUE(app.RunUntil([&] { return answer.has_value(); }, 120));
                int done = 0;
                ReviewManager().LaunchReviewFlow(answer->info, [&] { ++done; });
                app.RunFrames(3);
                EXPECT_FALSE(ReviewManager::IsShowing());
                EXPECT_EQ(done, 1);
                // A card nobody saw takes nothing of the store's quota.
                ReviewQuota stored;
                // Read back from the file, so it checks what was stored and not what a manager
                // holds in memory.
                stored.Load(ReviewQuota::FilePath());
                EXPECT_TRUE(stored.Shown().empty());
            }}),
    [](const testing::TestParamInfo<BrokenView>& info) { return std::string(info.param.name); });
