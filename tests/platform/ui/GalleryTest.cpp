#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/InputDriver.h"

#include "platform/core/FrameLoop.h"
#include "platform/core/InputEvent.h"
#include "platform/core/Paths.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Templates.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RecyclingList.h"
#include "platform/ui/RecyclingListRow.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SnapWheel.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"
#include "tests/platform/ui/WidgetFixture.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/ImageCompare.h"

namespace {

const char* GALLERY_FOLDER = "tests/platform/ui/gallery";

// Builds the gallery under a canvas and fills its list with 10,000 rows, each labelled
// with its number; `bound` collects every index a row was given.
GameObject* BuildGallery(GameObject* canvas, std::set<int>& bound)
{
    Paths::SetPackagedDataPath(std::filesystem::path(BRIMVALE_TEST_SOURCE_DIR) / GALLERY_FOLDER);
    GameObject* gallery = Templates::Instantiate("Prefabs/Gallery", canvas);
    gallery->Find("List")->GetComponent<RecyclingList>()->Generate(
        10000, "Prefabs/GalleryRow", [&bound](int index, RecyclingListRow* row) {
            row->GameObject()->Find("Label")->GetComponent<Text>()->SetText("Row " + std::to_string(index + 1));
            bound.insert(index);
        });
    return gallery;
}

// Every widget on one screen at the reference size, where a unit is a pixel.
class GalleryTest : public testing::Test {
protected:
    void SetUp() override
    {
        FrameLoop::UseVirtualClock();
        UiComponents::Register();
        Screen::SetSize(1080, 1920);
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        BuildGallery(canvas, bound);
        FrameLoop::RunFrame();
    }

    std::set<int> bound;
};

} // namespace

TEST_F(GalleryTest, LooksLikeItsReference)
{
    EXPECT_TRUE(
        ImageCompare::MatchesReference(WidgetFixture::RenderFrame(), "GalleryReference", 8, 0.002, GALLERY_FOLDER));
}

namespace {

// The gallery on top of the running program, driven as a player would: the whole-app
// fixture's taps, drags and typing go through the program's event queue and hit test.
class GalleryAppTest : public testing::Test {
protected:
    void SetUp() override
    {
        app = std::make_unique<HeadlessApp>();
        // The program's own scenes and screens come from its packaged data, before the gallery's.
        ASSERT_TRUE(app->RunToFirstScreen());
        GameObject* canvas = GameObject::Create("GalleryCanvas");
        canvas->AddComponent<Canvas>()->SetSortingOrder(100);
        gallery = BuildGallery(canvas, bound);
        list = gallery->Find("List")->GetComponent<RecyclingList>();
        app->RunFrames(1);
    }

    static std::string At(const std::string& path) { return "GalleryCanvas/Gallery/" + path; }

    static void Key(::Key key)
    {
        InputEvent e;
        e.type = InputEventType::KeyDown;
        e.key = key;
        EventSystem::Enqueue(e);
        FrameLoop::RunFrame();
    }

    std::unique_ptr<HeadlessApp> app;
    GameObject* gallery = nullptr;
    RecyclingList* list = nullptr;
    std::set<int> bound;
};

} // namespace

TEST_F(GalleryAppTest, DraggingTheSliderHandleChangesItsValue)
{
    auto* slider = gallery->Find("Slider")->GetComponent<Slider>();
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    ASSERT_EQ(slider->Value(), 40);
    // The track is 800 units long for 100: 240 units further is 30 more.
    ASSERT_TRUE(app->Drag(At("Slider/Handle Slide Area/Handle"), 240, 0));
    EXPECT_EQ(slider->Value(), 70);
    EXPECT_FLOAT_EQ(slider->fillRect->AnchorMax().x, 0.7f);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), 70);
    for (float v : heard) {
        EXPECT_EQ(v, std::round(v));
    }
    // A tap on the track jumps there: its left end is the minimum.
    auto* track = gallery->Find("Slider/Track")->Transform();
    const Vector2 left = track->ScreenCorners()[0];
    InputDriver::PointerDown({left.x + 1, InputDriver::CentreOf(*track->GameObject()).y});
    FrameLoop::RunFrame();
    EXPECT_LE(slider->Value(), 1);
}

TEST_F(GalleryAppTest, ScrollingTenThousandRowsKeepsOnlyTheVisibleOnes)
{
    auto* scroll = gallery->Find("List")->GetComponent<ScrollRect>();
    EXPECT_EQ(list->ActiveRows().size(), 8u); // 720 / (90 + 6), rounded up
    // Three flings up the list, each left to coast out on the engine clock.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(app->Drag(At("List"), 0, 500));
        app->RunFor(4);
    }
    const float at = scroll->ScrollPosition();
    EXPECT_GT(at, 1500);
    const RowWindow::Range visible = RowWindow(90, 6, 10000).Visible(at, 720);
    std::set<int> active;
    for (auto& [index, row] : list->ActiveRows()) {
        active.insert(index);
        EXPECT_EQ(
            row->GameObject()->Find("Label")->GetComponent<Text>()->GetText(), "Row " + std::to_string(index + 1));
    }
    std::set<int> expected;
    for (int i = visible.First; i < visible.End; ++i) {
        expected.insert(i);
    }
    EXPECT_EQ(active, expected);
    EXPECT_LE(list->CreatedRowCount(), 10);
    EXPECT_LT(bound.size(), 10000u);
}

TEST_F(GalleryAppTest, TypingJapaneseAndChineseThenPressingBack)
{
    auto* field = gallery->Find("NameField")->GetComponent<InputField>();
    ASSERT_TRUE(app->Tap(At("NameField")));
    EXPECT_TRUE(field->IsFocused());
    app->Type("ゆうき");
    app->Type("勇气");
    EXPECT_EQ(field->GetText(), "ゆうき勇气");
    EXPECT_EQ(app->TextOf(At("NameField/Text")), "ゆうき勇气");
    EXPECT_FALSE(app->IsActive(At("NameField/Placeholder")));

    Key(Key::Backspace);
    EXPECT_EQ(field->GetText(), "ゆうき勇");

    // Back is the program's key, not the field's: it is seen in its frame and edits nothing.
    InputDriver::Back();
    FrameLoop::RunFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Back));
    EXPECT_EQ(field->GetText(), "ゆうき勇");
    app->RunFrames(1);
    EXPECT_FALSE(Input::GetKeyDown(Key::Back));

    // The limit of 12 counts characters: 8 more kana fill it, and the rest is dropped.
    app->Type("あいうえおかきくけこ");
    EXPECT_EQ(field->GetText(), "ゆうき勇あいうえおかきく");
}

TEST_F(GalleryAppTest, TheWheelStartsOnItsItemAndSnapsAfterADrag)
{
    auto* wheel = gallery->Find("Wheel")->GetComponent<SnapWheel>();
    std::vector<int> centred;
    wheel->onCentred.AddListener([&](int i) { centred.push_back(i); });
    EXPECT_EQ(wheel->CentredItem(), 9);
    ASSERT_TRUE(app->Drag(At("Wheel"), 0, 160));
    app->RunFor(2);
    EXPECT_TRUE(wheel->IsAtRest());
    const int item = wheel->CentredItem();
    EXPECT_GT(item, 9);
    ASSERT_FALSE(centred.empty());
    EXPECT_EQ(centred.back(), item);
    char name[3];
    std::snprintf(name, sizeof name, "%02d", item);
    EXPECT_NEAR(gallery->Find(std::string("Wheel/Items/") + name)->Transform()->ScreenCenter().y,
        gallery->Find("Wheel")->Transform()->ScreenCenter().y, 0.01);
}
