/*
 * Exercises a segmented choice of three buttons and a selector that slides over the chosen one.
 * The fixture builds the group from a JSON template, records what its listener hears, and runs a
 * frame before the test body starts. Set and Tap are then compared: both move the selector and
 * hide the chosen segment, but only a tap on another segment notifies and animates.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "frame/FilterBtnGroup.h"
#include "frame/FrameComponents.h"
#include "platform/scene/Templates.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"
#include "tests/data/StoreFixture.h"

namespace {

// Builds one segment whose component paths all start from its own name, so the name must be unique
// within the group. The same shape serves the selector, which is given an empty value.
std::string Segment(const std::string& name, const std::string& value, int x)
{
    return R"({"name": ")" + name + R"(", "rect": {"anchoredPosition": [)" + std::to_string(x) + R"(, 0]},
        "components": [{"type": "Image"}, {"type": "Button"},
            {"type": "FilterBtn", "value": ")" +
        value + R"(", "toggleBtn": ")" + name + R"(",
             "toggleTxt": ")" +
        name + R"(/Label", "rect": ")" + name + R"(",
             "btnColorStates": ["#FFFFFF", "#3B82F6"], "txtColorStates": ["#1F2937", "#FFFFFF"]}],
        "children": [{"name": "Label", "components": [{"type": "Text", "text": ")" +
        name + R"("}]}]})";
}

class FilterBtnGroupTest : public StoreFixture {
protected:
    // The components are registered before the template is built, since the template names them by
    // type.
    FilterBtnGroupTest()
    {
        SQLiteDefault::Initialize();
        UiComponents::Register();
        FrameComponents::Register();
        root = GameObject::Attach(Templates::BuildFromText(R"({"name": "Group",
            "components": [{"type": "FilterBtnGroup", "toggleSelect": "Selector", "toggleBtns": ["On", "Off", "Auto"]}],
            "children": [)" +
                Segment("On", "ON", -200) + "," + Segment("Off", "OFF", 0) + "," + Segment("Auto", "AUTO", 200) + "," +
                Segment("Selector", "", -200) + "]}",
            "group.json"));
        // The listener is added before the first frame, so a notification raised during start-up
        // would also land in heard.
        group = root->GetComponent<FilterBtnGroup>();
        group->AddListener([this](FilterBtnGroup* g, const std::string& v) { heard.emplace_back(g, v); });
        FrameLoop::RunFrame();
    }

    // Tweens outlive a test body that ends mid-slide, so they are dropped before the next test.
    ~FilterBtnGroupTest() override { TweenManager::Clear(); }

    void Tap(const std::string& name) { root->Find(name)->GetComponent<Button>()->OnClick().Invoke(); }
    std::vector<std::string> Hidden() const
    {
        std::vector<std::string> out;
        for (const char* name : {"On", "Off", "Auto"}) {
            if (!root->Find(name)->ActiveSelf()) {
                out.push_back(name);
            }
        }
        return out;
    }
    // Segments sit at -200, 0 and 200, so this x tells which one the selector covers: 0 means Off.
    float SelectorX() const { return root->Find("Selector")->Transform()->AnchoredPosition().x; }
    std::string SelectorLabel() const { return root->Find("Selector/Label")->GetComponent<Text>()->GetText(); }

    GameObject* root = nullptr;
    FilterBtnGroup* group = nullptr;
    std::vector<std::pair<FilterBtnGroup*, std::string>> heard;
};

TEST_F(FilterBtnGroupTest, SetChoosesQuietlyAndAnUnknownValueKeepsTheChoice)
{
    group->Set("ON");
    group->Set("OFF");
    EXPECT_EQ(Hidden(), (std::vector<std::string>{"Off"}));
    // No frame has run since Set, so the selector was placed at once and not slid.
    EXPECT_FLOAT_EQ(SelectorX(), 0);
    EXPECT_EQ(SelectorLabel(), "Off");
    EXPECT_TRUE(heard.empty());

    group->Set("NOPE");
    EXPECT_EQ(Hidden(), (std::vector<std::string>{"Off"}));
    EXPECT_FLOAT_EQ(SelectorX(), 0);
    // Set leaves every segment at rest colours.
    EXPECT_EQ(root->Find("On")->GetComponent<Image>()->GetColor(), *Color::Parse("#FFFFFF"));
}

TEST_F(FilterBtnGroupTest, ATapNotifiesOnceAndSlidesTheSelectorOver)
{
    group->Set("ON");
    // The selector has a button of its own, and pressing it must not count as a choice.
    Tap("Selector");
    EXPECT_TRUE(heard.empty());

    Tap("Off");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, group);
    EXPECT_EQ(heard[0].second, "OFF");
    EXPECT_EQ(SelectorLabel(), "Off");
    EXPECT_EQ(Hidden(), (std::vector<std::string>{"Off"}));
    // After 0.1 seconds the selector is still between On at -200 and Off at 0; by 0.17 seconds it
    // has arrived.
    FrameLoop::RunFor(0.1);
    EXPECT_GT(SelectorX(), -200);
    EXPECT_LT(SelectorX(), 0);
    FrameLoop::RunFor(0.07);
    EXPECT_FLOAT_EQ(SelectorX(), 0);
}

TEST_F(FilterBtnGroupTest, QuickTapsLeaveOnlyTheLastChoiceHidden)
{
    group->Set("ON");
    Tap("Off");
    // The second tap lands while the first slide is still running. A leftover from the first would
    // show as Off hidden or as x ending at 0 instead of 200.
    FrameLoop::RunFor(0.05);
    Tap("Auto");
    FrameLoop::RunFor(0.3);
    EXPECT_EQ(Hidden(), (std::vector<std::string>{"Auto"}));
    EXPECT_FLOAT_EQ(SelectorX(), 200);
    EXPECT_EQ(SelectorLabel(), "Auto");
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].second, "AUTO");

    // Set during a slide: the selector stays where Set puts it.
    Tap("On");
    FrameLoop::RunFor(0.05);
    group->Set("OFF");
    // Time enough for the interrupted slide to finish, had it survived; it would have carried the
    // selector back to -200.
    FrameLoop::RunFor(0.3);
    EXPECT_FLOAT_EQ(SelectorX(), 0);
    EXPECT_EQ(Hidden(), (std::vector<std::string>{"Off"}));
}

} // namespace
