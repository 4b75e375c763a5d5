/*
 * Tests the photo gallery from the permission question to the picked file, and the picture reading
 * under it. Gallery tests go through the fixture: Picture writes dated files into a folder of the
 * test's own, Request gets the permission by tapping the question, and Pick opens the grid and
 * adds the chosen path to a list, where an empty path stands for no pick. Answers come in a later
 * frame than the call or tap, so tests run frames before they look. The tests of scaling and of
 * encoding call the image functions directly and need no app.
 */
#include <algorithm>
#include <fstream>
#include <optional>
#include <set>

#include "platform/device/ImageFiles.h"
#include "platform/device/PhotoGallery.h"
#include "platform/render/PictureFile.h"
#include "platform/ui/RawImage.h"
#include "tests/platform/device/DeviceFixture.h"
#include "tests/support/TempDir.h"

namespace {

const char* GRID = "DeviceCanvas/PhotoGallery";

class PhotoGalleryTest : public DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        Set("BRIMVALE_DEVICE_GALLERY_FOLDER", pictures.Path().string());
    }

    // A picture written with a given age, so the newest-first order is known.
    std::filesystem::path Picture(const std::string& name, Color32 colour, int width, int height, int ageSeconds)
    {
        const auto path = pictures.Path() / name;
        Pixels(width, height, colour).SavePng(path);
        // Files written in one test may share a time, so the age is set by hand; a larger age
        // sorts later.
        std::filesystem::last_write_time(
            path, std::filesystem::file_time_type::clock::now() - std::chrono::seconds(ageSeconds));
        return path;
    }

    // Asks, answers the system's question with one of its buttons (none: back), and
    // returns the answer the callback heard.
    GalleryPermission Request(const std::string& button = "AllowButton")
    {
        std::optional<GalleryPermission> answer;
        PhotoGallery::RequestPermission([&](GalleryPermission p) { answer = p; });
        EXPECT_FALSE(PhotoGallery::IsAsking()); // never inside the call
        // Either one ends the wait, because a permission already granted is answered without a
        // question.
        if (!app->RunUntil([&] { return PhotoGallery::IsAsking() || answer.has_value(); }, 600)) {
            ADD_FAILURE() << "no question and no answer";
        }
        if (PhotoGallery::IsAsking()) {
            if (button.empty()) {
                // The question takes the back key, so the game below must not hear it.
                EXPECT_FALSE(BackReachesGame());
            } else {
                EXPECT_TRUE(app->Tap(std::string("DeviceCanvas/GalleryPermission/Card/") + button));
            }
        }
        EXPECT_TRUE(app->RunUntil([&] { return answer.has_value(); }, 600));
        return answer.value_or(GalleryPermission::ShouldAsk);
    }

    void Pick()
    {
        PhotoGallery::GetImageFromGallery([this](const std::string& path) { picked.push_back(path); });
        app->RunFrames(1);
    }

    static std::string At(const std::string& path) { return std::string(GRID) + "/" + path; }

    TempDir pictures;
    std::vector<std::string> picked;
};

} // namespace

TEST_F(PhotoGalleryTest, ThePlayerAnswersTheSystemsQuestionAndTheAnswerIsKept)
{
    EXPECT_EQ(PhotoGallery::CheckPermission(), GalleryPermission::ShouldAsk);
    // Back decides nothing.
    EXPECT_EQ(Request(""), GalleryPermission::ShouldAsk);
    EXPECT_EQ(PhotoGallery::CheckPermission(), GalleryPermission::ShouldAsk);
    EXPECT_EQ(Request("DenyButton"), GalleryPermission::Denied);
    EXPECT_EQ(PhotoGallery::CheckPermission(), GalleryPermission::Denied);
    // Denied can be asked again; granted is kept in the data folder for the next start.
    EXPECT_EQ(Request("AllowButton"), GalleryPermission::Granted);
    EXPECT_EQ(PhotoGallery::CheckPermission(), GalleryPermission::Granted);
    EXPECT_TRUE(std::filesystem::exists(app->DataDir() / "device" / "permissions.json"));
    // Once granted, a request asks nothing.
    EXPECT_EQ(Request("DenyButton"), GalleryPermission::Granted);
    // Calls joins call and result with a colon; the request that asked nothing is logged too.
    EXPECT_EQ(Calls("gallery").back(), "request_permission:Granted");
}

TEST_F(PhotoGalleryTest, TwoRequestsShareOneQuestion)
{
    std::vector<GalleryPermission> heard;
    PhotoGallery::RequestPermission([&](GalleryPermission p) { heard.push_back(p); });
    PhotoGallery::RequestPermission([&](GalleryPermission p) { heard.push_back(p); });
    app->RunFrames(2);
    ASSERT_TRUE(app->Tap("DeviceCanvas/GalleryPermission/Card/AllowButton"));
    app->RunFrames(2);
    // Both callbacks hear the one tap, and no second question is left over.
    EXPECT_EQ(heard, (std::vector<GalleryPermission>{GalleryPermission::Granted, GalleryPermission::Granted}));
    EXPECT_EQ(app->Find("DeviceCanvas/GalleryPermission"), nullptr);
}

TEST_F(PhotoGalleryTest, AConfiguredAnswerAndItsDelay)
{
    Set("BRIMVALE_DEVICE_GALLERY_REQUEST_ANSWER", "Denied");
    Set("BRIMVALE_DEVICE_GALLERY_DELAY_SECONDS", "1");
    std::optional<GalleryPermission> answer;
    PhotoGallery::RequestPermission([&](GalleryPermission p) { answer = p; });
    // 0.9 seconds is short of the one second set, and 0.2 more makes 1.1, past it. No question is
    // shown, as the configuration answers.
    app->RunFor(0.9);
    EXPECT_FALSE(answer.has_value());
    app->RunFor(0.2);
    EXPECT_EQ(answer, GalleryPermission::Denied);
    EXPECT_FALSE(PhotoGallery::IsAsking());
    EXPECT_EQ(PhotoGallery::CheckPermission(), GalleryPermission::Denied);
}

TEST_F(PhotoGalleryTest, AForcedPermissionWinsOverTheStoredOne)
{
    EXPECT_EQ(Request(), GalleryPermission::Granted);
    Set("BRIMVALE_DEVICE_GALLERY_PERMISSION", "Denied");
    EXPECT_EQ(PhotoGallery::CheckPermission(), GalleryPermission::Denied);
    // Request would tap Allow if a question came up, so Denied here is the forced value speaking.
    EXPECT_EQ(Request(), GalleryPermission::Denied);
    // Forced by the configuration only: the install's own answer stays.
    unsetenv("BRIMVALE_DEVICE_GALLERY_PERMISSION");
    EXPECT_EQ(PhotoGallery::CheckPermission(), GalleryPermission::Granted);
    Set("BRIMVALE_DEVICE_GALLERY_PERMISSION", "Denied");
    // Setting it again overwrites the value; a word that is no permission throws instead of
    // counting as a refusal.
    Set("BRIMVALE_DEVICE_GALLERY_PERMISSION", "Maybe");
    EXPECT_THROW(PhotoGallery::CheckPermission(), std::runtime_error);
}

TEST_F(PhotoGalleryTest, WithoutPermissionAPickEndsAsCancelled)
{
    Picture("a.png", {255, 0, 0, 255}, 10, 10, 0);
    // No Request came before, so the permission is still open. The pick shows no grid and gives
    // the empty path.
    Pick();
    EXPECT_FALSE(PhotoGallery::IsPicking());
    app->RunFrames(1);
    EXPECT_EQ(picked, std::vector<std::string>{""});
}

TEST_F(PhotoGalleryTest, TheGridListsOnlyPicturesNewestFirstAndATapPicksOne)
{
    const auto older = Picture("older.png", {255, 0, 0, 255}, 40, 20, 100);
    const auto newer = Picture("newer.png", {0, 0, 255, 255}, 20, 40, 10);
    // Four things the grid must leave out: a text file, text under a picture's name, a picture
    // under another name, and a folder named like a picture. Name and content both have to fit.
    std::ofstream(pictures.Path() / "notes.txt") << "not a picture";
    std::ofstream(pictures.Path() / "fake.png") << "plain text wearing a picture's name";
    Pixels(8, 8).SavePng(pictures.Path() / "picture.dat");
    std::filesystem::create_directories(pictures.Path() / "folder.png");
    Request();

    Pick();
    ASSERT_TRUE(PhotoGallery::IsPicking());
    EXPECT_TRUE(app->IsActive(At("Grid/Content/Item0")));
    EXPECT_TRUE(app->IsActive(At("Grid/Content/Item1")));
    EXPECT_EQ(app->Find(At("Grid/Content/Item2")), nullptr);
    // Thumbnails arrive from their decoder on a worker.
    auto* first = app->Find(At("Grid/Content/Item0"))->GetComponent<RawImage>();
    ASSERT_TRUE(app->RunUntil([&] { return bool(first->GetTexture()); }, 100));
    // Blue is the newer file, so Item0 proves the order and Item1 below is the older one.
    EXPECT_EQ(first->GetTexture().GetPixels().At(0, 0), (Color32{0, 0, 255, 255}));

    ASSERT_TRUE(app->Tap(At("Grid/Content/Item1")));
    EXPECT_FALSE(PhotoGallery::IsPicking());
    EXPECT_TRUE(picked.empty()); // in a later frame
    app->RunFrames(2);
    EXPECT_EQ(picked, std::vector<std::string>{older.string()});
    EXPECT_EQ(app->Find(GRID), nullptr);
}

TEST_F(PhotoGalleryTest, CancelAndBackPickNothingAndBackStaysWithTheGallery)
{
    Picture("a.png", {255, 0, 0, 255}, 10, 10, 0);
    Request();
    Pick();
    ASSERT_TRUE(app->Tap(At("Header/CancelButton")));
    app->RunFrames(2);
    Pick();
    EXPECT_FALSE(BackReachesGame());
    app->RunFrames(2);
    EXPECT_EQ(picked, (std::vector<std::string>{"", ""}));
    EXPECT_FALSE(PhotoGallery::IsPicking());
}

TEST_F(PhotoGalleryTest, AnEmptyOrMissingFolderSaysSo)
{
    Request();
    // Overwrites the folder SetUp chose with one that does not exist; the grid still opens and
    // shows its empty message.
    Set("BRIMVALE_DEVICE_GALLERY_FOLDER", (pictures.Path() / "nowhere").string());
    Pick();
    EXPECT_TRUE(app->IsActive(At("Grid/Empty")));
    PhotoGallery::Cancel();
    app->RunFrames(2);
    EXPECT_EQ(picked, std::vector<std::string>{""});
}

TEST_F(PhotoGalleryTest, LoadingAPickedPicture)
{
    const auto big = Picture("big.png", {10, 200, 30, 255}, 2000, 1000, 0);
    const Texture full = PhotoGallery::LoadImageAtPath(big.string());
    ASSERT_TRUE(full);
    EXPECT_EQ(full.Width(), 2000);
    const Texture scaled = PhotoGallery::LoadImageAtPath(big.string(), 1024);
    ASSERT_TRUE(scaled);
    // The limit is for the longer side: 2000 by 1000 becomes 1024 by 512, the shape kept.
    EXPECT_EQ(scaled.Width(), 1024);
    EXPECT_EQ(scaled.Height(), 512);
    EXPECT_EQ(scaled.GetPixels().At(500, 300), (Color32{10, 200, 30, 255}));

    // The signature is right and the rest is not, so a check of the first bytes would pass and the
    // decoder has to refuse it.
    std::ofstream(pictures.Path() / "broken.png") << "\x89PNG\r\n\x1a\n but nothing after";
    for (const auto& bad : {pictures.Path() / "broken.png", pictures.Path() / "missing.png", pictures.Path()}) {
        SCOPED_TRACE(bad.string());
        EXPECT_FALSE(PhotoGallery::LoadImageAtPath(bad.string()));
    }
}

TEST(ImageFilesTest, ScalingAveragesWhatItCoversAndKeepsTransparentEdgesClean)
{
    Pixels p(4, 2);
    // Left half: red and a fully transparent black; right half: opaque blue.
    p.Set(0, 0, {255, 0, 0, 255});
    p.Set(1, 0, {255, 0, 0, 255});
    p.Set(0, 1, {255, 0, 0, 255});
    // Three of the four pixels in this block are opaque, so its alpha becomes 255 * 3 / 4, which
    // is 191. The colour is weighted by alpha, so red stays 255 where a plain average would give
    // 191.
    p.Set(1, 1, {0, 0, 0, 0});
    for (int x = 2; x < 4; ++x) {
        for (int y = 0; y < 2; ++y) {
            p.Set(x, y, {0, 0, 255, 255});
        }
    }
    // From 4 by 2 to a longest side of 2 gives 2 by 1, so an output pixel averages a block of 2 by
    // 2.
    const Pixels s = ImageFiles::ScaleToFit(p, 2);
    ASSERT_EQ(s.Width(), 2);
    ASSERT_EQ(s.Height(), 1);
    // The transparent pixel thins the red without darkening it.
    EXPECT_EQ(s.At(0, 0), (Color32{255, 0, 0, 191}));
    EXPECT_EQ(s.At(1, 0), (Color32{0, 0, 255, 255}));
    // Small enough already, or no limit: unchanged.
    EXPECT_EQ(ImageFiles::ScaleToFit(p, 4).Bytes(), p.Bytes());
    EXPECT_EQ(ImageFiles::ScaleToFit(p, 0).Bytes(), p.Bytes());
    // A long thin picture keeps at least a pixel across.
    EXPECT_EQ(ImageFiles::ScaleToFit(Pixels(1000, 1), 10).Height(), 1);
}

TEST_F(PhotoGalleryTest, LooksRightInEachLanguage)
{
    const Color32 colours[] = {{233, 162, 59, 255}, {34, 160, 107, 255}, {59, 130, 246, 255}, {229, 72, 77, 255}};
    // Widths from 400 to 700 give the tiles pictures of differing shape, and ages of 0 to 30
    // seconds put p0 in Item0 and p3 in Item3.
    for (int i = 0; i < 4; ++i) {
        Picture("p" + std::to_string(i) + ".png", colours[i], 400 + i * 100, 300, i * 10);
    }
    Request();
    for (const auto& [locale, cancel] : std::vector<std::pair<std::string, std::string>>{
             {"en_US.UTF-8", "Cancel"}, {"ja_JP.UTF-8", "キャンセル"}, {"zh_CN.UTF-8", "取消"}}) {
        SCOPED_TRACE(locale);
        SetLanguage(locale);
        Pick();
        auto* last = app->Find(At("Grid/Content/Item3"))->GetComponent<RawImage>();
        ASSERT_TRUE(app->RunUntil([&] { return bool(last->GetTexture()); }, 100));
        EXPECT_EQ(app->TextOf(At("Header/CancelButton/Label")), cancel);
        const Pixels shot = Screenshot("gallery-" + locale.substr(0, 2));
        // The newest picture first, at the grid's top left.
        const Vector2 c = app->Find(At("Grid/Content/Item0"))->Transform()->ScreenCenter();
        // An exact match at the tile's centre can be asked for because each picture is of one
        // plain colour.
        EXPECT_EQ(shot.At(static_cast<int>(c.x), static_cast<int>(c.y)), colours[0]);
        PhotoGallery::Cancel();
        app->RunFrames(2);
    }
}

TEST_F(PhotoGalleryTest, TheQuestionLooksRightInEachLanguage)
{
    for (const auto& [locale, allow] : std::vector<std::pair<std::string, std::string>>{
             {"en_US.UTF-8", "Allow"}, {"ja_JP.UTF-8", "許可"}, {"zh_CN.UTF-8", "允许"}}) {
        SCOPED_TRACE(locale);
        SetLanguage(locale);
        PhotoGallery::RequestPermission({});
        app->RunFrames(2);
        ASSERT_TRUE(PhotoGallery::IsAsking());
        EXPECT_EQ(app->TextOf("DeviceCanvas/GalleryPermission/Card/AllowButton/Label"), allow);
        const Pixels shot = Screenshot("permission-" + locale.substr(0, 2));
        const Vector2 c = app->Find("DeviceCanvas/GalleryPermission/Card/AllowButton")->Transform()->ScreenCenter();
        // Taken to the side of the centre, where the label's letters would spoil the colour.
        EXPECT_EQ(shot.At(static_cast<int>(c.x) - 60, static_cast<int>(c.y) + 20), (Color32{0x3B, 0x82, 0xF6, 255}));
        // Back decides nothing, so the permission stays open and the question comes up again for
        // the next language.
        app->Back();
        app->RunFrames(2);
    }
}

TEST(ImageFilesTest, PicturesEncodeAndDecodeByTheirType)
{
    TempDir dir;
    Pixels p(30, 20, Color32{10, 20, 30, 255});
    // One half-transparent pixel in the far corner, so the comparison of bytes also covers alpha
    // and the last row.
    p.Set(29, 19, {200, 100, 50, 128});
    const std::string png = ImageFiles::EncodePng(p);
    ASSERT_TRUE(png.starts_with("\x89PNG"));
    std::ofstream(dir / "a.png", std::ios::binary) << png;
    const Pixels back = ImageFiles::Load(dir / "a.png");
    EXPECT_EQ(back.Width(), 30);
    EXPECT_EQ(back.Bytes(), p.Bytes());
    EXPECT_EQ(ImageFiles::Load(dir / "a.png", 15).Width(), 15);

    // Not a picture by its first bytes, cut short, or named as another type: nothing,
    // and no crash.
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>";
    int n = 0;
    // The first 40 bytes of the PNG keep the signature and the header chunk, 33 bytes together,
    // and break off after that.
    for (const std::string& bad : {std::string(), svg, png.substr(0, 40), std::string("plain text, long enough")}) {
        const auto file = dir / ("bad" + std::to_string(n++) + ".png");
        std::ofstream(file, std::ios::binary) << bad;
        EXPECT_TRUE(ImageFiles::Load(file).IsEmpty()) << file;
    }
    std::ofstream(dir / "png.jpg", std::ios::binary) << png;
    EXPECT_TRUE(ImageFiles::Load(dir / "png.jpg").IsEmpty()) << "the name decides the decoder";
    EXPECT_THROW(ImageFiles::EncodePng(Pixels()), std::runtime_error);
}

// Each kind a photo folder holds decodes by its name; a header declaring more than
// the picture limits is neither listed nor decoded, and a file past the byte limit is
// not read.
class GalleryTypes : public PhotoGalleryTest {
protected:
    static std::string Fixture(const std::string& name)
    {
        std::ifstream in(std::filesystem::path(BRIMVALE_TEST_SOURCE_DIR) / "tests/platform/device/pictures" / name,
            std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    // The fixture with bytes replaced at an offset.
    void Write(const std::string& name, std::string bytes, std::size_t at = 0, const std::string& patch = "")
    {
        // Overwrites as many bytes as the patch has, so a patch inside the file keeps its length
        // and changes just the header field. The default patch is empty and leaves the bytes as
        // they are.
        bytes.replace(at, patch.size(), patch);
        std::ofstream(pictures.Path() / name, std::ios::binary) << bytes;
    }
};

TEST_F(GalleryTypes, EveryPhotoKindDecodesAndOnlyWhatDecodesIsListed)
{
    const std::string jpeg = Fixture("photo.jpg");
    // The first frame header of the JPEG, whose height and width follow its length and precision.
    const std::size_t sof = jpeg.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    for (const std::string name : {"photo.jpg", "photo.gif", "photo.bmp", "photo.webp"}) {
        Write(name, Fixture(name));
    }
    Picture("photo.png", {10, 200, 30, 255}, 6, 4, 0);
    const std::string big = "\x4E\x20\x4E\x20"; // 20000 x 20000
    // The marker takes two bytes, the length two and the precision one, so the height starts at
    // offset 5 with the width after it. JPEG stores the high byte first, 0x4E20 being 20000.
    Write("huge.jpg", jpeg, sof + 5, big);
    // GIF stores the low byte first, so the two bytes of 20000 swap places.
    Write("huge.gif", Fixture("photo.gif"), 24, "\x20\x4E\x20\x4E"); // the frame's width and height
    // The length is given because the bytes hold zeros, at which a plain literal would end.
    Write("huge.bmp", Fixture("photo.bmp"), 18, std::string("\x20\x4E\x00\x00\x20\x4E\x00\x00", 8));
    // This is -4 as a 32-bit number, low byte first: a negative height marks rows stored from the
    // top, and this file must be listed.
    Write("flipped.bmp", Fixture("photo.bmp"), 22, std::string("\xFC\xFF\xFF\xFF", 4)); // 4 rows, top down
    // A lossless WebP header stores width and height less one in 14 bits each, so all ones is
    // 16383 + 1.
    Write("huge.webp", Fixture("photo.webp"), 21, "\xFF\xFF\xFF\x0F"); // 16384 x 16384
    Write("jpeg.gif", jpeg);
    // A sparse file past the byte limit, with a good header.
    Write("vast.png", ImageFiles::EncodePng(Pixels(6, 4, Color32{10, 200, 30, 255})));
    // One byte past the limit: the zeros added at the end leave the header good, so only the size
    // can refuse the file.
    std::filesystem::resize_file(pictures.Path() / "vast.png", PictureFile::MAX_FILE_BYTES + 1);

    std::set<std::string> listed;
    for (const auto& entry : std::filesystem::directory_iterator(pictures.Path())) {
        if (ImageFiles::IsImageFile(entry.path())) {
            listed.insert(entry.path().filename().string());
        }
    }
    EXPECT_EQ(listed,
        (std::set<std::string>{"photo.jpg", "photo.gif", "photo.bmp", "flipped.bmp", "photo.webp", "photo.png"}));
    for (const auto& name : listed) {
        const Texture picture = PhotoGallery::LoadImageAtPath((pictures.Path() / name).string());
        ASSERT_TRUE(picture) << name;
        // All the fixtures are 6 by 4, so one set of numbers serves for all kinds.
        EXPECT_EQ(picture.Width(), 6) << name;
        EXPECT_EQ(picture.Height(), 4) << name;
        EXPECT_EQ(picture.GetPixels().At(2, 2), (Color32{10, 200, 30, 255})) << name;
    }
    for (const std::string name : {"huge.jpg", "huge.gif", "huge.bmp", "huge.webp", "jpeg.gif", "vast.png"}) {
        EXPECT_FALSE(PhotoGallery::LoadImageAtPath((pictures.Path() / name).string())) << name;
    }

    // The grid shows each listed one, none grey.
    Request();
    Pick();
    ASSERT_TRUE(PhotoGallery::IsPicking());
    std::vector<RawImage*> tiles;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        auto* tile = app->Find(At("Grid/Content/Item" + std::to_string(i)));
        ASSERT_TRUE(tile);
        tiles.push_back(tile->GetComponent<RawImage>());
    }
    // One tile past the last must be missing, or a file refused above has got into the grid.
    EXPECT_EQ(app->Find(At("Grid/Content/Item" + std::to_string(listed.size()))), nullptr);
    EXPECT_TRUE(app->RunUntil(
        [&] { return std::all_of(tiles.begin(), tiles.end(), [](RawImage* t) { return bool(t->GetTexture()); }); },
        300));
}

TEST_F(PhotoGalleryTest, ALongGridScrollsToItsLastPictures)
{
    for (int i = 0; i < 30; ++i) {
        // Age grows with the number, so p100 comes first and p129 last, in Item29, which starts
        // out of view.
        Picture("p" + std::to_string(100 + i) + ".png", {0, 0, 0, 255}, 8, 8, i);
    }
    Request();
    Pick();
    const std::string last = At("Grid/Content/Item29");
    auto* view = app->Find(At("Grid"))->Transform();
    // True while the last tile's centre is beyond the view's first corner, so not yet scrolled in.
    // The tile's place is read afresh at each call, since scrolling moves it.
    const auto below = [&] { return app->Find(last)->Transform()->ScreenCenter().y > view->ScreenCorners()[0].y; };
    EXPECT_TRUE(below());
    // At most four drags, with two seconds after each for the scroll to come to rest; the assert
    // below fails if they were not enough.
    for (int i = 0; i < 4 && below(); ++i) {
        ASSERT_TRUE(app->Drag(At("Grid"), 0, 1200));
        app->RunFor(2);
    }
    ASSERT_FALSE(below());
    ASSERT_TRUE(app->Tap(last));
    app->RunFrames(2);
    EXPECT_EQ(picked, std::vector<std::string>{(pictures.Path() / "p129.png").string()});
}
