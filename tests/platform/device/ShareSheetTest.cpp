#include <algorithm>
#include <optional>

#include "platform/device/Desktop.h"
#include "platform/device/ShareSheet.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/RawImage.h"
#include "tests/platform/device/DeviceFixture.h"
#include "tests/support/WorkerWait.h"

namespace {

const char* SHEET = "DeviceCanvas/ShareSheet";
const char* TEXT = "Brimvale!\nhttps://example.com/store";

class ShareSheetTest : public DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        picture = app->DataDir() / "ShareScreenShot.png";
        Pixels(300, 500, Color32{59, 130, 246, 255}).SavePng(picture);
    }

    // Shares and runs frames until the sheet is up with its picture, or the label in its place.
    void Open()
    {
        ShareSheet::Share(TEXT, picture, [this](ShareResult r) { results.push_back(r); });
        ASSERT_TRUE(ShownWithPicture());
    }
    // The picture is read on a worker, which may take many frames on a busy machine.
    bool ShownWithPicture()
    {
        return WorkerWait::RunUntil([this] { return ShareSheet::IsShowing() && PictureRead(); }, 10);
    }
    bool PictureRead() const
    {
        return app->IsActive(At("Card/Picture/Image")) || app->IsActive(At("Card/Picture/Missing"));
    }

    static std::string At(const std::string& path) { return std::string(SHEET) + "/" + path; }

    std::filesystem::path picture;
    std::vector<ShareResult> results;
};

} // namespace

TEST_F(ShareSheetTest, OpensInALaterFrameWithThePictureAndTheText)
{
    ShareSheet::Share(TEXT, picture, [this](ShareResult r) { results.push_back(r); });
    EXPECT_FALSE(ShareSheet::IsShowing()); // never inside the call
    app->RunFrames(2);
    ASSERT_TRUE(app->IsActive(SHEET));
    EXPECT_EQ(app->TextOf(At("Card/SharedText/Text")), TEXT);
    // The picture, read meanwhile, follows once read; nothing stands in for it till then.
    // A worker keeps no promise of a frame on a loaded machine, so only the order is checked.
    EXPECT_FALSE(PictureRead());
    ASSERT_TRUE(ShownWithPicture());
    EXPECT_FALSE(app->IsActive(At("Card/Picture/Missing")));
    auto* image = app->Find(At("Card/Picture/Image"))->GetComponent<RawImage>();
    ASSERT_TRUE(image->GetTexture());
    // Fitted with its own proportions.
    const Vector2 size = image->Transform()->Size();
    EXPECT_NEAR(size.x / size.y, 300.0 / 500.0, 0.01);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(Calls("share"), (std::vector<std::string>{"share", "shown"}));
}

// The picture is read off the main thread at the size the window shows it, never larger
// than the file, and averaged, so a picture with fine detail does not break up.
TEST_F(ShareSheetTest, ThePreviewIsReadAtTheSizeItIsShown)
{
    struct Case {
        int width, height;
        bool shrinks;
    };
    for (const Case c : {Case{1080, 1920, true}, Case{300, 500, true}, Case{40, 60, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // Columns alternately black and white: what is left of them is a mean grey.
        Pixels stripes(c.width, c.height);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const std::uint8_t v = x % 2 ? 255 : 0;
                stripes.Set(x, y, {v, v, v, 255});
            }
        }
        stripes.SavePng(picture);
        Open();
        auto* image = app->Find(At("Card/Picture/Image"))->GetComponent<RawImage>();
        const Texture texture = image->GetTexture();
        ASSERT_TRUE(texture);
        const auto corners = image->Transform()->ScreenCorners();
        const float shown = corners[2].x - corners[0].x;
        if (c.shrinks) {
            EXPECT_NEAR(texture.Width(), shown, 1.5);
            EXPECT_NEAR(static_cast<double>(texture.Width()) / texture.Height(), double(c.width) / c.height, 0.02);
            // Every pixel mixes both colours, and the whole keeps the picture's mean.
            const Pixels& preview = texture.GetPixels();
            int darkest = 255, lightest = 0;
            double sum = 0;
            for (int y = 0; y < preview.Height(); ++y) {
                for (int x = 0; x < preview.Width(); ++x) {
                    const int v = preview.At(x, y).r;
                    darkest = std::min(darkest, v);
                    lightest = std::max(lightest, v);
                    sum += v;
                }
            }
            EXPECT_GT(darkest, 40);
            EXPECT_LT(lightest, 215);
            EXPECT_NEAR(sum / (preview.Width() * preview.Height()), 127.5, 3);
        } else {
            EXPECT_EQ(texture.Width(), c.width);
            EXPECT_EQ(texture.Height(), c.height);
        }
        ShareSheet::Close();
        app->RunFrames(2);
    }
}

// The picture arrives after the sheet opened, when the sheet may be gone or another one
// may stand in its place: it lands only on its own sheet, and each caller hears once.
TEST_F(ShareSheetTest, APictureReadAfterItsSheetWentIsDropped)
{
    const auto red = app->DataDir() / "red.png";
    Pixels(300, 500, Color32{220, 38, 38, 255}).SavePng(red);
    struct Case {
        const char* name;
        bool replaced; // by a new share, or left
    };
    for (const Case c : {Case{"left", false}, Case{"replaced", true}}) {
        SCOPED_TRACE(c.name);
        results.clear();
        std::vector<ShareResult> second;
        ShareSheet::Share(TEXT, picture, [this](ShareResult r) { results.push_back(r); });
        app->RunFrames(2);
        ASSERT_TRUE(ShareSheet::IsShowing());
        ASSERT_FALSE(PictureRead()); // its picture is still being read
        if (c.replaced) {
            ShareSheet::Share("other", red, [&](ShareResult r) { second.push_back(r); });
            ASSERT_TRUE(ShownWithPicture());
            app->RunFrames(3);
            EXPECT_EQ(app->TextOf(At("Card/SharedText/Text")), "other");
            auto* image = app->Find(At("Card/Picture/Image"))->GetComponent<RawImage>();
            ASSERT_TRUE(image->GetTexture());
            EXPECT_EQ(image->GetTexture().GetPixels().At(0, 0), (Color32{220, 38, 38, 255}));
        } else {
            ShareSheet::Close();
            app->RunFrames(3);
            EXPECT_FALSE(ShareSheet::IsShowing());
            EXPECT_EQ(app->Find(SHEET), nullptr);
        }
        EXPECT_EQ(results, std::vector<ShareResult>{ShareResult::Dismissed});
        ShareSheet::Close();
        app->RunFrames(3);
        EXPECT_EQ(results.size(), 1u);
        EXPECT_EQ(second.size(), c.replaced ? 1u : 0u);
    }
}

TEST_F(ShareSheetTest, EachWayOutAnswersOnceInALaterFrame)
{
    struct Case {
        const char* name;
        std::function<void()> leave;
        ShareResult expected;
    };
    const std::vector<Case> cases = {
        {"copy", [this] { app->Tap(At("Card/CopyButton")); }, ShareResult::Copied},
        {"folder", [this] { app->Tap(At("Card/FolderButton")); }, ShareResult::OpenedFolder},
        {"cancel", [this] { app->Tap(At("Card/CancelButton")); }, ShareResult::Dismissed},
        {"back", [this] { EXPECT_FALSE(BackReachesGame()); }, ShareResult::Dismissed},
        {"close",
            [] {
                ShareSheet::Close();
                ShareSheet::Close();
            },
            ShareResult::Dismissed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        Open();
        c.leave();
        EXPECT_FALSE(ShareSheet::IsShowing());
        app->RunFrames(3);
        EXPECT_EQ(results, std::vector<ShareResult>{c.expected});
        EXPECT_EQ(app->Find(SHEET), nullptr);
    }
    EXPECT_EQ(Desktop::GetClipboardText(), TEXT);
    // Headless, the folder is recorded, not opened.
    bool folderRecorded = false;
    for (auto& line : log) {
        if (line.value("call", "") == "open_folder") {
            folderRecorded = line["folder"] == app->DataDir().string() && line["result"] == "recorded";
        }
    }
    EXPECT_TRUE(folderRecorded);
}

TEST_F(ShareSheetTest, CoversTheGameWhileShown)
{
    Open();
    // The game's button lies under the sheet's backdrop: a tap there dismisses the sheet.
    ASSERT_TRUE(app->Tap(GAME_BUTTON));
    app->RunFrames(2);
    EXPECT_EQ(results, std::vector<ShareResult>{ShareResult::Dismissed});
    // A tap on the card itself keeps the sheet.
    results.clear();
    Open();
    ASSERT_TRUE(app->Tap(At("Card/Title")));
    app->RunFrames(2);
    EXPECT_TRUE(ShareSheet::IsShowing());
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(gameTaps, 0);
}

TEST_F(ShareSheetTest, ANewShareReplacesTheSheetAndTheOldCallerHearsDismissed)
{
    Open();
    std::vector<ShareResult> second;
    ShareSheet::Share("other", picture, [&](ShareResult r) { second.push_back(r); });
    app->RunFrames(3);
    EXPECT_EQ(results, std::vector<ShareResult>{ShareResult::Dismissed});
    ASSERT_TRUE(ShareSheet::IsShowing());
    EXPECT_EQ(app->TextOf(At("Card/SharedText/Text")), "other");
    app->Tap(At("Card/CopyButton"));
    app->RunFrames(2);
    EXPECT_EQ(second, std::vector<ShareResult>{ShareResult::Copied});
    EXPECT_EQ(results.size(), 1u);
}

// Each request ends with exactly one outcome in the log: one overtaken before its sheet
// opened, one whose sheet was replaced, one that failed, one left.
TEST_F(ShareSheetTest, EveryRequestEndsWithOneOutcomeLine)
{
    struct Case {
        const char* name;
        std::function<void()> run;
        std::vector<std::string> calls;
    };
    auto share = [this] { ShareSheet::Share(TEXT, picture, [this](ShareResult r) { results.push_back(r); }); };
    const std::vector<Case> cases = {
        {"overtaken in its frame",
            [&] {
                share();
                Open();
            },
            {"share", "share", "closed:dismissed", "shown"}},
        {"overtaken while it waits",
            [&] {
                Set("BRIMVALE_DEVICE_SHARE_DELAY_SECONDS", "0.5");
                share();
                app->RunFor(0.25);
                share();
                app->RunFor(0.5);
                EXPECT_EQ(results, std::vector<ShareResult>{ShareResult::Dismissed});
                ASSERT_TRUE(ShownWithPicture());
                unsetenv("BRIMVALE_DEVICE_SHARE_DELAY_SECONDS");
            },
            {"share", "share", "closed:dismissed", "shown"}},
        {"replaced once shown",
            [&] {
                Open();
                share();
                app->RunFrames(3);
                ASSERT_TRUE(ShownWithPicture());
            },
            {"share", "shown", "share", "closed:dismissed", "shown"}},
        {"failed",
            [&] {
                Set("BRIMVALE_DEVICE_SHARE_FAIL", "true");
                share();
                share();
                app->RunFrames(3);
                unsetenv("BRIMVALE_DEVICE_SHARE_FAIL");
            },
            {"share", "share", "closed:failed", "closed:failed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        results.clear();
        c.run();
        ShareSheet::Close();
        app->RunFrames(3);
        auto expected = c.calls;
        if (expected.back() == "shown") {
            expected.push_back("closed:dismissed");
        }
        EXPECT_EQ(Calls("share"), expected);
        EXPECT_EQ(results.size(), 2u) << "each caller hears once";
    }
}

// A sheet read ahead opens as any other, whether the read came back before the share or not.
TEST_F(ShareSheetTest, ASheetReadAheadOpensAsAnyOther)
{
    for (const bool answered : {false, true}) {
        SCOPED_TRACE(answered ? "read back first" : "shared at once");
        results.clear();
        ShareSheet::Prepare();
        if (answered) {
            WorkerWait::RunUntil([] { return false; }, 3);
        }
        Open();
        EXPECT_EQ(app->TextOf(At("Card/SharedText/Text")), TEXT);
        ShareSheet::Close();
        app->RunFrames(2);
        EXPECT_EQ(results, std::vector<ShareResult>{ShareResult::Dismissed});
    }
}

TEST_F(ShareSheetTest, SurvivesASceneLoad)
{
    Open();
    SceneManager::LoadScene(0);
    app->RunFrames(2);
    EXPECT_TRUE(app->IsActive(SHEET));
    app->Tap(At("Card/CancelButton"));
    app->RunFrames(2);
    EXPECT_EQ(results, std::vector<ShareResult>{ShareResult::Dismissed});
}

TEST_F(ShareSheetTest, InjectedDelayAndFailure)
{
    Set("BRIMVALE_DEVICE_SHARE_DELAY_SECONDS", "1");
    ShareSheet::Share(TEXT, picture, [this](ShareResult r) { results.push_back(r); });
    app->RunFor(0.9);
    EXPECT_FALSE(ShareSheet::IsShowing());
    app->RunFor(0.2);
    EXPECT_TRUE(ShareSheet::IsShowing());
    ShareSheet::Close();
    app->RunFrames(2);

    results.clear();
    Set("BRIMVALE_DEVICE_SHARE_FAIL", "true");
    ShareSheet::Share(TEXT, picture, [this](ShareResult r) { results.push_back(r); });
    app->RunFor(1.2);
    EXPECT_FALSE(ShareSheet::IsShowing());
    EXPECT_EQ(results, std::vector<ShareResult>{ShareResult::Failed});
}

TEST_F(ShareSheetTest, AMissingPictureStillSharesTheText)
{
    std::filesystem::remove(picture);
    Open();
    EXPECT_TRUE(app->IsActive(At("Card/Picture/Missing")));
    app->Tap(At("Card/CopyButton"));
    app->RunFrames(2);
    EXPECT_EQ(results, std::vector<ShareResult>{ShareResult::Copied});
}

TEST_F(ShareSheetTest, LooksRightInEachLanguage)
{
    for (const auto& [locale, copy] : std::vector<std::pair<std::string, std::string>>{
             {"en_US.UTF-8", "Copy text"}, {"ja_JP.UTF-8", "テキストをコピー"}, {"zh_CN.UTF-8", "复制文字"}}) {
        SCOPED_TRACE(locale);
        SetLanguage(locale);
        Open();
        EXPECT_EQ(app->TextOf(At("Card/CopyButton/Label")), copy);
        const Pixels shot = Screenshot("share-" + locale.substr(0, 2));
        // The card is white over the dimmed game; the picture's blue shows in it.
        const Color32 card = shot.At(shot.Width() / 2, shot.Height() - 15);
        EXPECT_EQ(card, (Color32{255, 255, 255, 255}));
        const Color32 pic = shot.At(shot.Width() / 2, shot.Height() - (720 + 180) / 2);
        EXPECT_EQ(pic, (Color32{59, 130, 246, 255}));
        const Color32 dimmed = shot.At(10, 10);
        EXPECT_LT(dimmed.r, 140);
        ShareSheet::Close();
        app->RunFrames(2);
    }
}
