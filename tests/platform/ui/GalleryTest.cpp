#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/FrameLoop.h"
#include "platform/core/Paths.h"
#include "platform/render/InputEvent.h"
#include "platform/render/RenderDevice.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Templates.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RecyclingList.h"
#include "platform/ui/RecyclingListRow.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SnapWheel.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiRenderer.h"
#include "tests/platform/ui/WidgetFixture.h"
#include "tests/support/ImageCompare.h"

namespace {

const char* GALLERY_FOLDER = "tests/platform/ui/gallery";

// Every widget on one screen, driven through the program's own input step: events wait
// in the queue until the frame loop's input phase hands them out.
class GalleryTest : public testing::Test {
protected:
    void SetUp() override
    {
        FrameLoop::UseVirtualClock();
        Paths::SetPackagedDataPath(std::filesystem::path(BRIMVALE_TEST_SOURCE_DIR) / GALLERY_FOLDER);
        UiComponents::Register();
        Screen::SetSize(1080, 1920);
        EventSystem::Install();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        gallery = Templates::Instantiate("Prefabs/Gallery", canvas);
        list = gallery->Find("List")->GetComponent<RecyclingList>();
        list->Generate(10000, "Prefabs/GalleryRow", [this](int index, RecyclingListRow* row) {
            row->GameObject()->Find("Label")->GetComponent<Text>()->SetText("Row " + std::to_string(index + 1));
            bound.insert(index);
        });
        FrameLoop::RunFrame();
    }

    static void Queue(InputEventType type, Vector2 at = {}, const std::string& text = "", Key key = Key::None)
    {
        InputEvent e;
        e.type = type;
        e.position = at;
        e.text = text;
        e.key = key;
        EventSystem::Enqueue(e);
    }

    static void DragOverFrames(Vector2 from, Vector2 to, int frames)
    {
        Queue(InputEventType::PointerDown, from);
        FrameLoop::RunFrame();
        for (int i = 1; i <= frames; ++i) {
            Queue(InputEventType::PointerMove, from + (to - from) * (static_cast<float>(i) / frames));
            FrameLoop::RunFrame();
        }
        Queue(InputEventType::PointerUp, to);
        FrameLoop::RunFrame();
    }

    GameObject* gallery = nullptr;
    RecyclingList* list = nullptr;
    std::set<int> bound;
};

} // namespace

TEST_F(GalleryTest, LooksLikeItsReference)
{
    EXPECT_TRUE(ImageCompare::MatchesReference(WidgetFixture::RenderFrame(), "GalleryReference", 8, 0.002, GALLERY_FOLDER));
}

TEST_F(GalleryTest, DraggingTheSliderChangesItsValue)
{
    auto* slider = gallery->Find("Slider")->GetComponent<Slider>();
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    // The track runs from x 140 to 940 at y 750; the handle starts at 40 of 100.
    EXPECT_EQ(slider->Value(), 40);
    EXPECT_NEAR(slider->handleRect->ScreenCenter().x, 460, 0.01);
    DragOverFrames({460, 750}, {700, 750}, 12);
    EXPECT_EQ(slider->Value(), 70);
    EXPECT_FLOAT_EQ(slider->fillRect->AnchorMax().x, 0.7f);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), 70);
    for (float v : heard) {
        EXPECT_EQ(v, std::round(v));
    }
}

TEST_F(GalleryTest, ScrollingTenThousandRowsKeepsOnlyTheVisibleOnes)
{
    auto* scroll = gallery->Find("List")->GetComponent<ScrollRect>();
    EXPECT_EQ(list->ActiveRows().size(), 8u); // 720 / (90 + 6), rounded up
    // Three flings up the list, each left to coast out on the engine clock.
    for (int i = 0; i < 3; ++i) {
        DragOverFrames({360, 1700}, {360, 1080}, 8);
        FrameLoop::RunFor(4);
    }
    const float at = scroll->ScrollPosition();
    EXPECT_GT(at, 3000);
    const RowWindow rows(90, 6, 10000);
    const RowWindow::Range visible = rows.Visible(at, 720);
    std::set<int> active;
    for (auto& [index, row] : list->ActiveRows()) {
        active.insert(index);
        EXPECT_EQ(row->GameObject()->Find("Label")->GetComponent<Text>()->GetText(), "Row " + std::to_string(index + 1));
    }
    std::set<int> expected;
    for (int i = visible.First; i < visible.End; ++i) {
        expected.insert(i);
    }
    EXPECT_EQ(active, expected);
    EXPECT_LE(list->CreatedRowCount(), 10);
    EXPECT_LT(bound.size(), 10000u);
}

TEST_F(GalleryTest, TypingJapaneseAndChineseThenPressingBack)
{
    auto* field = gallery->Find("NameField")->GetComponent<InputField>();
    GameObject* placeholder = gallery->Find("NameField/Placeholder");
    Queue(InputEventType::PointerDown, {540, 890});
    Queue(InputEventType::PointerUp, {540, 890});
    FrameLoop::RunFrame();
    EXPECT_TRUE(field->IsFocused());

    Queue(InputEventType::TextInput, {}, "ゆうき");
    Queue(InputEventType::TextInput, {}, "勇气");
    FrameLoop::RunFrame();
    EXPECT_EQ(field->GetText(), "ゆうき勇气");
    EXPECT_EQ(gallery->Find("NameField/Text")->GetComponent<Text>()->GetText(), "ゆうき勇气");
    EXPECT_FALSE(placeholder->ActiveSelf());

    Queue(InputEventType::KeyDown, {}, "", Key::Backspace);
    FrameLoop::RunFrame();
    EXPECT_EQ(field->GetText(), "ゆうき勇");

    // Back is the program's key, not the field's: it is seen this frame and edits nothing.
    Queue(InputEventType::KeyDown, {}, "", Key::Back);
    FrameLoop::RunFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Back));
    EXPECT_EQ(field->GetText(), "ゆうき勇");
    FrameLoop::RunFrame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Back));
}

TEST_F(GalleryTest, TheWheelStartsOnItsStartingItem)
{
    auto* wheel = gallery->Find("Wheel")->GetComponent<SnapWheel>();
    EXPECT_EQ(wheel->CentredItem(), 9);
    EXPECT_NEAR(gallery->Find("Wheel/Items/09")->Transform()->ScreenCenter().y,
        gallery->Find("Wheel")->Transform()->ScreenCenter().y, 0.01);
}
