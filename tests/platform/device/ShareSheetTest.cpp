#include <optional>

#include "platform/device/Desktop.h"
#include "platform/device/ShareSheet.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/RawImage.h"
#include "tests/platform/device/DeviceFixture.h"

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

    // Shares and runs frames until the sheet is up.
    void Open()
    {
        ShareSheet::Share(TEXT, picture, [this](ShareResult r) { results.push_back(r); });
        ASSERT_TRUE(app->RunUntil([] { return ShareSheet::IsShowing(); }, 10));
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
    auto* image = app->Find(At("Card/Picture/Image"))->GetComponent<RawImage>();
    ASSERT_TRUE(image->GetTexture());
    EXPECT_EQ(image->GetTexture().Width(), 300);
    // Fitted with its own proportions.
    const Vector2 size = image->Transform()->Size();
    EXPECT_NEAR(size.x / size.y, 300.0 / 500.0, 0.01);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(Calls("share"), (std::vector<std::string>{"share", "shown"}));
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
