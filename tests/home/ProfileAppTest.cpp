/*
 * Drives the profile popup from the home screen: its figures, the picked picture, the back actions
 * and the nickname popup. The fixture points the device gallery at a temporary folder, Boot()
 * starts the app on a seed, Open() taps the profile button, and the short readers look up parts
 * under the profile's panel. Tests that pick a photo write it with Photo() first, then go through
 * OpenGallery(). The averages and the best score count up over ANIM_SCORE seconds, so a test that
 * wants their final values runs past that time first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "data/SQLiteDefault.h"
#include "frame/PopupManager.h"
#include "frame/SwipeController.h"
#include "home/ProfilePicture.h"
#include "home/ProfileView.h"
#include "platform/device/ImageFiles.h"
#include "platform/device/PhotoGallery.h"
#include "platform/render/PictureFile.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "tests/home/SettledHome.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/LabelFit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

const std::string PROFILE = "PopupCanvas/PopupProfileView";
const std::string PANEL = PROFILE + "/Panel/";
const std::string GRID = "DeviceCanvas/PhotoGallery";
const std::string ALLOW = "DeviceCanvas/GalleryPermission/Card/AllowButton";

// A history with two passed sessions, sessions on three days and two streaks.
const char* HISTORY = R"({
  "store": {
    "SettingTable": [{"Name": "nlevel", "Value": "3"}],
    "ScoreTable": [
      {"Score": 71.49, "SoundPercentage": 80, "PositionPercentage": 60, "NLevel": 3, "Duration": 30, "Interval": 2.5,
       "CreatedAtDate": {"$date": "today"}, "CreatedAtDateTime": {"$date": "today"}},
      {"Score": 40, "SoundPercentage": 90, "PositionPercentage": 71, "NLevel": 2, "Duration": 45, "Interval": 3,
       "CreatedAtDate": {"$date": "today-1"}, "CreatedAtDateTime": {"$date": "today-1"}}
    ],
    "SessionTable": [
      {"Session": 3, "CreatedAtDate": {"$date": "today"}},
      {"Session": 5, "CreatedAtDate": {"$date": "today-1"}},
      {"Session": 1, "CreatedAtDate": {"$date": "today-5"}}
    ],
    "SessionStreakTable": [
      {"Streak": 2, "StartedDate": {"$date": "today-1"}, "CurrentDate": {"$date": "today"}},
      {"Streak": 4, "StartedDate": {"$date": "today-9"}, "CurrentDate": {"$date": "today-6"}}
    ]
  }
})";

// The gallery folder is set before a test boots its app, and TearDown() destroys the app while the
// variable is still set.
class Profile : public testing::Test {
protected:
    void SetUp() override { ::setenv("BRIMVALE_DEVICE_GALLERY_FOLDER", pictures.Path().c_str(), 1); }
    void TearDown() override
    {
        app.reset();
        ::unsetenv("BRIMVALE_DEVICE_GALLERY_FOLDER");
    }

    void Boot(const std::string& seed = "{}") { app = settled::BootToHome(seed); }

    // Through the home screen's profile button.
    void Open()
    {
        ASSERT_TRUE(app->Tap(settled::HOME + "/SafeArea/ProfileButton"));
        app->RunFrames(1);
        ASSERT_TRUE(app->IsActive(PROFILE));
    }

    std::string Text(const std::string& path) const { return app->TextOf(PANEL + path); }
    float Fill(const std::string& row) const
    {
        return app->Find(PANEL + row + "/Track/Fill")->GetComponent<Image>()->FillAmount();
    }
    RawImage* Picture() const { return app->Find(PANEL + "PictureFrame/Picture")->GetComponent<RawImage>(); }

    std::filesystem::path Photo(const std::string& name, Color32 colour, int width, int height)
    {
        const auto path = pictures.Path() / name;
        Pixels(width, height, colour).SavePng(path);
        return path;
    }

    // Taps the picture until the gallery shows, granting the permission on the way.
    void OpenGallery()
    {
        // The first tap brings up the permission card and no gallery, so the picture has to be
        // tapped again after the grant. A failed ASSERT leaves this helper but not the test that
        // called it.
        ASSERT_TRUE(app->Tap(PANEL + "PictureFrame"));
        ASSERT_TRUE(app->RunUntil([&] { return app->Find(ALLOW) != nullptr; }, 60));
        ASSERT_TRUE(app->Tap(ALLOW));
        app->RunFrames(2);
        ASSERT_TRUE(app->Tap(PANEL + "PictureFrame"));
        ASSERT_TRUE(app->RunUntil([&] { return app->Find(GRID + "/Grid/Content/Item0") != nullptr; }, 60));
    }

    // Members are destroyed in reverse order, so declaring the folder first keeps it on disk until
    // the app is gone.
    TempDir pictures;
    std::unique_ptr<HeadlessApp> app;
};

TEST_F(Profile, AFreshInstallShowsZeros)
{
    Boot();
    Open();
    // Running past the count-up makes sure the zeros are the final values and not merely where the
    // count starts.
    app->RunFor(ProfileView::ANIM_SCORE + 0.1);
    EXPECT_EQ(Text("Nickname/Name"), "Anonymous");
    for (const char* cell : {"StreakCell", "TotalCell", "TodayCell"}) {
        EXPECT_EQ(Text(std::string(cell) + "/Value"), "0") << cell;
    }
    EXPECT_EQ(Text("Sound/Value"), "0");
    EXPECT_EQ(Text("Position/Value"), "0");
    EXPECT_EQ(Fill("Sound"), 0);
    EXPECT_EQ(Fill("Position"), 0);
    EXPECT_EQ(Text("Best/ScoreCell/Value"), "0");
    EXPECT_EQ(Text("Best/DurationCell/Value"), "0");
    EXPECT_EQ(Text("Best/IntervalCell/Value"), "0");
    EXPECT_EQ(Text("Best/NLevelCell/Value"), "N    =    0");
    // No picture was ever picked: the template's stays, untouched.
    EXPECT_FALSE(std::filesystem::exists(app->DataDir() / "image"));
    EXPECT_NE(Picture()->GetColor(), (Color{1, 1, 1, 0}));
}

TEST_F(Profile, SeededHistoryShowsItsBestsAveragesAndStreakCountingUp)
{
    Boot(HISTORY);
    Open();
    EXPECT_EQ(Text("NLevelCell/Value"), "3");
    // The longest streak is shown, 4, not the current one of 2. The total adds up the days, 3 + 5
    // + 1 = 9, and today's cell takes 3 from today's row alone.
    EXPECT_EQ(Text("StreakCell/Value"), "4");
    EXPECT_EQ(Text("TotalCell/Value"), "9");
    EXPECT_EQ(Text("TodayCell/Value"), "3");
    // The best cells describe the session that scored 71.49, with its 30, 2.5 and level 3, even
    // though the other row has the longer duration of 45.
    EXPECT_EQ(Text("Best/DurationCell/Value"), "30");
    EXPECT_EQ(Text("Best/IntervalCell/Value"), "2.5");
    EXPECT_EQ(Text("Best/NLevelCell/Value"), "N    =    3");

    // Half way the figures are on their way up, all together.
    app->RunFor(ProfileView::ANIM_SCORE / 2);
    const int soundHalfway = std::stoi(Text("Sound/Value"));
    EXPECT_GT(soundHalfway, 0);
    EXPECT_LT(soundHalfway, 85);
    EXPECT_GT(Fill("Sound"), 0);
    EXPECT_LT(Fill("Sound"), 0.425f);
    EXPECT_LT(std::stoi(Text("Best/ScoreCell/Value")), 71);

    app->RunFor(ProfileView::ANIM_SCORE);
    // The average of 80 and 90 is 85, and that of 60 and 71 is 65.5.
    EXPECT_EQ(Text("Sound/Value"), "85");
    // 65.5 rounds up in the database.
    EXPECT_EQ(Text("Position/Value"), "66");
    // The fill is half of the shown percentage: 85 / 200 = 0.425 and 66 / 200 = 0.33.
    EXPECT_FLOAT_EQ(Fill("Sound"), 0.425f);
    EXPECT_FLOAT_EQ(Fill("Position"), 0.33f);
    EXPECT_EQ(Text("Best/ScoreCell/Value"), "71");
}

TEST_F(Profile, SessionsOnlyOnEarlierDaysLeaveTodayAtZero)
{
    // The row is dated yesterday, so its 4 sessions count towards the total but not towards today.
    Boot(R"({"store": {"SessionTable": [{"Session": 4, "CreatedAtDate": {"$date": "today-1"}}]}})");
    Open();
    EXPECT_EQ(Text("TodayCell/Value"), "0");
    EXPECT_EQ(Text("TotalCell/Value"), "4");
}

TEST(ProfileScore, TheBestScoreRoundsHalvesToEven)
{
    struct Case {
        float score;
        int shown;
    };
    // 2.5 is the case that tells this rounding from rounding halves up, which would give 3; for
    // 3.5 and 71.5 both rules give the even number above.
    for (const Case c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{71.49f, 71}, Case{71.5f, 72}, Case{0, 0}}) {
        EXPECT_EQ(ProfileView::RoundScore(c.score), c.shown) << c.score;
    }
}

TEST_F(Profile, AskingThePermissionOpensNoGalleryAndALaterTapDoes)
{
    Photo("a.png", {200, 10, 10, 255}, 40, 40);
    Boot();
    Open();
    ASSERT_TRUE(app->Tap(PANEL + "PictureFrame"));
    ASSERT_TRUE(app->RunUntil([&] { return app->Find(ALLOW) != nullptr; }, 60));
    EXPECT_EQ(app->Find(GRID), nullptr);
    ASSERT_TRUE(app->Tap(ALLOW));
    app->RunFrames(3);
    // The grant alone opens nothing: the player taps again.
    EXPECT_EQ(app->Find(GRID), nullptr);
    ASSERT_TRUE(app->Tap(PANEL + "PictureFrame"));
    EXPECT_TRUE(app->RunUntil([&] { return app->Find(GRID) != nullptr; }, 60));
}

TEST_F(Profile, APickedPictureIsStoredScaledDownAndSurvivesARestart)
{
    // The longer side, 3000, is brought down to MAX_PICTURE_SIDE and the 2 to 1 shape is kept,
    // hence a height of half that. The single colour lets one sample pixel stand for the whole
    // picture.
    Photo("big.png", {10, 200, 30, 255}, 3000, 1500);
    Boot();
    Open();
    OpenGallery();
    ASSERT_TRUE(app->Tap(GRID + "/Grid/Content/Item0"));
    app->RunFrames(3);
    const auto file = app->DataDir() / "image" / "profile.png";
    ASSERT_TRUE(std::filesystem::exists(file));
    const Pixels stored = ImageFiles::Load(file);
    EXPECT_EQ(stored.Width(), ProfileView::MAX_PICTURE_SIDE);
    EXPECT_EQ(stored.Height(), ProfileView::MAX_PICTURE_SIDE / 2);
    EXPECT_EQ(stored.At(100, 100), (Color32{10, 200, 30, 255}));
    EXPECT_EQ(Picture()->GetTexture().Width(), ProfileView::MAX_PICTURE_SIDE);
    EXPECT_EQ(Picture()->GetColor(), (Color{1, 1, 1, 1}));
    // No temporary file of the atomic write is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);

    // The next start, on the same folder, shows it.
    TempDir kept;
    // The folder is copied while the first app still exists, since the app is asked for its path.
    // That app is then destroyed and the database closed before a second app starts on the copy.
    std::filesystem::copy(app->DataDir(), kept.Path(), std::filesystem::copy_options::recursive);
    app.reset();
    SQLiteDefault::CloseForTests();
    app = std::make_unique<HeadlessApp>(HeadlessApp::Folder{kept.Path()});
    // This app is not made by settled::BootToHome(), so the wait for home and the half second for
    // its entrance are repeated here. No seed is passed, as the copied folder carries the first
    // run's data.
    ASSERT_TRUE(app->RunUntil([&] { return app->IsActive(settled::HOME); }, 600));
    app->RunFor(0.5);
    Open();
    ASSERT_TRUE(Picture()->GetTexture());
    EXPECT_EQ(Picture()->GetTexture().GetPixels().At(5, 5), (Color32{10, 200, 30, 255}));
}

TEST_F(Profile, ADamagedPictureShowsTheTemplatesPicture)
{
    Boot();
    std::filesystem::create_directories(app->DataDir() / "image");
    // The three rounds write a broken PNG, an empty file and the start of another format. They
    // share one app, so the file has to be read again at each opening for the later rounds to have
    // an effect.
    for (const std::string& bytes :
        {std::string("\x89PNG\r\n\x1a\n and then nothing"), std::string(), std::string("GIF89a")}) {
        std::ofstream(app->DataDir() / "image" / "profile.png", std::ios::binary | std::ios::trunc) << bytes;
        Open();
        app->RunFor(ProfileView::ANIM_SCORE + 0.1);
        ASSERT_TRUE(app->IsActive(PROFILE));
        const Texture shown = Picture()->GetTexture();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown.Width(), 240) << "the template's own picture";
        EXPECT_EQ(Text("StreakCell/Value"), "0") << "the rest of the profile still fills";
        PopupManager::Hide();
        app->RunFrames(2);
    }
}

// A picture beyond the limits is refused from its header, or from its size on disk,
// before anything decodes or reads it whole.
TEST_F(Profile, AnOversizedPictureIsRefusedBeforeItIsDecodedOrRead)
{
    Boot();
    const auto file = app->DataDir() / "image" / "profile.png";
    std::filesystem::create_directories(file.parent_path());
    std::string header = ImageFiles::EncodePng(Pixels(4, 4, Color32{1, 2, 3, 255}));
    // A PNG's width and height sit after the 8 byte signature and the first chunk's 4 byte length
    // and 4 byte type, so at offset 16, as two 4 byte numbers. The explicit length of 8 is needed
    // because the text begins with a zero byte, which would otherwise end it.
    header.replace(16, 8, std::string("\x00\x00\x4E\x20\x00\x00\x4E\x20", 8)); // 20000 x 20000
    const struct {
        std::string bytes;
        std::uintmax_t size;
        const char* says;
    } cases[] = {
        {header, 0, "20000 x 20000 pixels is too large"},
        {ImageFiles::EncodePng(Pixels(4, 4, Color32{1, 2, 3, 255})), PictureFile::MAX_FILE_BYTES + 1,
            "is larger than 67108864 bytes"},
    };
    for (const auto& c : cases) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        // A size of 0 leaves the file as written. The other case grows a valid 4 x 4 picture to
        // one byte over the limit, so its pixel size cannot be the reason for the refusal.
        if (c.size) {
            std::filesystem::resize_file(file, c.size); // sparse: nothing is written
        }
        // A new capture in each round, started before Open(), counts that round's messages alone.
        LogCapture log;
        Open();
        app->RunFor(ProfileView::ANIM_SCORE + 0.1);
        ASSERT_TRUE(app->IsActive(PROFILE));
        EXPECT_EQ(Picture()->GetTexture().Width(), 240) << "the template's own picture";
        EXPECT_EQ(log.Count(c.says), 1) << c.says;
        PopupManager::Hide();
        app->RunFrames(2);
    }
}

TEST_F(Profile, APickArrivingAfterTheProfileClosedTouchesNothing)
{
    Photo("a.png", {200, 10, 10, 255}, 40, 40);
    Boot();
    Open();
    OpenGallery();
    // The profile goes while the gallery is up; the pick lands a frame later.
    PopupManager::Hide();
    ASSERT_TRUE(app->Tap(GRID + "/Grid/Content/Item0"));
    app->RunFrames(5);
    EXPECT_EQ(app->Find(PROFILE), nullptr);
    EXPECT_FALSE(std::filesystem::exists(ProfilePicture::FilePath()));
}

TEST_F(Profile, BackClosesTheProfileAndTheScreensOwnBackActionReturns)
{
    Boot();
    int screenBacks = 0;
    GameObject* screen = app->Find("ScreenCanvas")->Child(0);
    ASSERT_NE(screen, nullptr);
    // The test puts its own back action on the home screen, so the count tells whether a back
    // press got past the profile. The first press must leave it at 0, and the second raises it to
    // 1.
    SwipeController::OnSwipe(*screen->Transform(), [&] { ++screenBacks; });
    Open();
    app->Back();
    app->RunFrames(2);
    EXPECT_EQ(app->Find(PROFILE), nullptr);
    EXPECT_EQ(screenBacks, 0);
    app->Back();
    EXPECT_EQ(screenBacks, 1);
}

TEST_F(Profile, TheBackButtonAndTheBackKeyInOneFrameCloseOnlyTheProfile)
{
    Boot();
    ASSERT_TRUE(PopupManager::Show("ConfirmViewOk", PopupManager::CONFIRM_FOLDER));
    app->RunFrames(1);
    // The dialog covers the home screen's button.
    ASSERT_TRUE(PopupManager::Instance()->ShowPopup(ProfileView::TEMPLATE_NAME, PopupManager::POPUP_FOLDER));
    app->RunFrames(1);
    // The profile was shown last, so it is at the back of the list. No frame runs between this
    // call and the back key, and the second of the two must not be passed on to the dialog
    // underneath.
    PopupManager::Instance()->Actives().back()->GetComponent<ProfileView>()->OnBack();
    app->Back();
    app->RunFrames(2);
    EXPECT_EQ(app->Find(PROFILE), nullptr);
    EXPECT_NE(app->Find("PopupCanvas/ConfirmViewOk"), nullptr);
}

} // namespace

namespace {

const std::string NICKNAME = "PopupCanvas/PopupNickname/Panel/";

TEST_F(Profile, TheNameIsShownAsWrittenOnOneLineCutToItsPlace)
{
    // The tags must appear as plain characters. The seed adds a direction override, a line break
    // and a zero character after the name as JSON escapes, and the shown text has to lack all
    // three.
    const std::string name = "<size=999><color=#F4F6F800>" + std::string(30, 'W');
    Boot(R"({"store": {"UserTable": [{"Id": 1, "DocumentId": "d", "Nickname": ")" + name + R"(\u202E\n\u0000"}]}})");
    Open();
    EXPECT_EQ(Text("Nickname/Name"), name);
    // ::Text is the component; a plain Text here would name the fixture's own reader.
    LabelFit::ExpectOnePlainLineInItsBox(*app->Find(PANEL + "Nickname/Name")->GetComponent<::Text>());

    // The nickname popup opens with the name as the field can hold it.
    ASSERT_TRUE(app->Tap(PANEL + "Nickname/EditButton"));
    app->RunFrames(2);
    // The field takes the first 12 characters, which are the 10 of the size tag and 2 of the
    // colour tag.
    EXPECT_EQ(app->Find(NICKNAME + "NameField")->GetComponent<InputField>()->GetText(), name.substr(0, 12));
}

TEST_F(Profile, TheNicknamePopupsOkRefreshesTheNameAndBackLeavesIt)
{
    Boot(R"({"store": {"UserTable": [{"Id": 1, "DocumentId": "d", "Nickname": "Mika"}]}})");
    Open();
    EXPECT_EQ(Text("Nickname/Name"), "Mika");
    ASSERT_TRUE(app->Tap(PANEL + "Nickname/EditButton"));
    app->RunFrames(2);
    // The field starts with the stored name; typing goes on from it.
    ASSERT_TRUE(app->Tap(NICKNAME + "NameField"));
    app->Type("Rin");
    ASSERT_TRUE(app->Tap(NICKNAME + "OkButton"));
    app->RunFrames(2);
    EXPECT_EQ(Text("Nickname/Name"), "MikaRin");

    // Back closes the nickname popup, not the profile under it.
    ASSERT_TRUE(app->Tap(PANEL + "Nickname/EditButton"));
    app->RunFrames(2);
    ASSERT_TRUE(app->Tap(NICKNAME + "NameField"));
    // The X is typed but not confirmed, so MikaRin must still be shown after going back.
    app->Type("X");
    app->Back();
    app->RunFrames(2);
    EXPECT_EQ(app->Find("PopupCanvas/PopupNickname"), nullptr);
    EXPECT_TRUE(app->IsActive(PROFILE));
    EXPECT_EQ(Text("Nickname/Name"), "MikaRin");
}

} // namespace
