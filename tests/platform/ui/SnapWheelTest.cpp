/*
 * Tests the wheel component inside a scene, with two fixtures: one writes its 24 items by hand as
 * children, the other lets the wheel make them from a template and a range of values. Input goes
 * through the pointer and wheel helpers, and frames are run so that the wheel can start, move and
 * come to rest. The wheel is addressed by item index, which differs from the item's value when a
 * range does not begin at 0.
 */
#include "platform/ui/SnapWheel.h"

#include <vector>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/TemplateError.h"
#include "platform/ui/IWheelItem.h"
#include "platform/ui/RectMask2D.h"
#include "tests/platform/ui/WidgetFixture.h"

namespace {

// A wheel of 24 items, 100 pixels apart, centred on the window.
class SnapWheelTest : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        root = Box("Hours", canvas, {300, 500});
        root->AddComponent<RectMask2D>();
        // The items are added after the component, so the wheel has to pick them up later, by the
        // first frame.
        wheel = root->AddComponent<SnapWheel>();
        for (int i = 0; i < 24; ++i) {
            Box("Item" + std::to_string(i), root, {300, 100}, {540, 960}, false);
        }
        wheel->onCentred.AddListener([this](int i) { events.push_back(i); });
    }

    float ItemCentreY(int i) const { return root->Child(static_cast<std::size_t>(i))->Transform()->ScreenCenter().y; }

    GameObject* root = nullptr;
    SnapWheel* wheel = nullptr;
    std::vector<int> events;
};

// What a made item was handed, and whether it had its value before it woke.
class ValueProbe : public Component, public IWheelItem {
public:
    void SetWheelValue(int v) override { value = v; }
    // -100 lies outside the range the test uses, so a value that was never handed over shows up.
    int value = -100;
    int valueWhenAwake = -100;

protected:
    void Awake() override { valueWhenAwake = value; }
};

class SnapWheelRangeTest : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        // The templates below name the component by this string, so it has to be registered before
        // one is instantiated.
        ComponentRegistry::Register<ValueProbe>("ValueProbe");
        WriteTemplate("Prefabs/Item", R"({"name": "N", "rect": {"sizeDelta": [300, 100]},
            "components": [{"type": "ValueProbe"}]})");
    }

    // Each wheel in a file of its own, since a template file is read once.
    GameObject* Wheel(const std::string& wheelFields)
    {
        const std::string path = "Prefabs/Wheel" + std::to_string(++_wheels);
        // The fields are pasted in after a comma, so they must be one or more JSON members without
        // braces.
        WriteTemplate(path,
            R"({"name": "Wheel", "rect": {"sizeDelta": [300, 500]}, "components": [
            {"type": "SnapWheel", "content": "Content", )" +
                wheelFields + R"(}],
            "children": [{"name": "Content", "rect": {"sizeDelta": [300, 100]}}]})");
        return Templates::Instantiate(path, canvas);
    }

private:
    int _wheels = 0;
};

} // namespace

TEST_F(SnapWheelRangeTest, MakesOneItemPerValueInOrderEachKnowingItsValueBeforeItWakes)
{
    GameObject* root = Wheel(R"("itemTemplate": "Prefabs/Item", "range": [-2, 11], "startingItem": 3)");
    auto* wheel = root->GetComponent<SnapWheel>();
    FrameLoop::RunFrame();

    // -2 to 11 inclusive makes 14 values; index i carries value i - 2.
    const std::vector<GameObject*> items = wheel->Items();
    ASSERT_EQ(items.size(), 14u);
    EXPECT_EQ(wheel->ItemCount(), 14);
    EXPECT_EQ(root->Find("Content")->ChildCount(), 14u) << "asking again makes none";
    for (int i = 0; i < 14; ++i) {
        auto* probe = items[static_cast<std::size_t>(i)]->GetComponent<ValueProbe>();
        EXPECT_EQ(probe->value, i - 2);
        EXPECT_EQ(probe->valueWhenAwake, i - 2);
    }
    // Named by the widest value, so that names sort and read as the values.
    EXPECT_EQ(items[0]->Name(), "N-02");
    // The digits are padded to the two that 11 needs and the minus sign comes in front, so -2
    // reads -02 and 0 reads 00.
    EXPECT_EQ(items[2]->Name(), "N00");
    EXPECT_EQ(items[13]->Name(), "N11");
    // Laid out as written items are: item 3 (value 1) rests in the middle.
    EXPECT_EQ(wheel->CentredItem(), 3);
    EXPECT_NEAR(items[3]->Transform()->ScreenCenter().y, root->Transform()->ScreenCenter().y, 0.01);
    EXPECT_NEAR(items[4]->Transform()->ScreenCenter().y, root->Transform()->ScreenCenter().y + 100, 0.01);
}

TEST_F(SnapWheelRangeTest, ABadRangeOrAMissingPartFailsNamingTheField)
{
    struct Case {
        const char* fields;
        const char* field;
    };
    for (const Case& c : {
             Case{R"("range": [0, 5])", "range"},
             Case{R"("itemTemplate": "Prefabs/Item")", "range"},
             Case{R"("itemTemplate": "Prefabs/Nothing", "range": [0, 5])", "itemTemplate"},
             Case{R"("itemTemplate": "Prefabs/Item", "range": [5, 0])", "range"},
             Case{R"("itemTemplate": "Prefabs/Item", "range": [0, 1.5])", "range"},
             Case{R"("itemTemplate": "Prefabs/Item", "range": 5)", "range"},
             Case{R"("itemTemplate": "Prefabs/Item", "range": [0, 5, 9])", "range"},
             Case{R"("itemTemplate": "Prefabs/Item", "range": [0, 100000000000])", "range"},
         }) {
        SCOPED_TRACE(c.fields);
        try {
            // The error has to come out of Instantiate itself; no frame is run here.
            Wheel(c.fields);
            ADD_FAILURE() << "built";
        } catch (const TemplateError& e) {
            const std::string message = e.what();
            // The message must name the wheel's own template, even where the item's template is
            // the one not found, and the expected field.
            EXPECT_NE(message.find("Prefabs/Wheel"), std::string::npos) << message;
            EXPECT_NE(message.find(c.field), std::string::npos) << message;
        }
    }
}

TEST_F(SnapWheelTest, StartsOnTheStartingItem)
{
    wheel->SetStartingItem(7);
    FrameLoop::RunFrame();
    EXPECT_EQ(wheel->CentredItem(), 7);
    EXPECT_TRUE(wheel->IsAtRest());
    EXPECT_NEAR(ItemCentreY(7), 960, 0.01);
    // Screen y grows downwards, so the next item lies 100 below.
    EXPECT_NEAR(ItemCentreY(8), 1060, 0.01);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), 7);
}

TEST_F(SnapWheelTest, AfterADragItSnapsTheNearestItemToTheCentre)
{
    wheel->SetStartingItem(7);
    FrameLoop::RunFrame();
    events.clear();
    // Up by about 2.3 items, slowly, so it settles rather than coasts.
    Drag({540, 960}, {540, 720}, 60);
    FrameLoop::RunFor(1);
    EXPECT_TRUE(wheel->IsAtRest());
    EXPECT_EQ(wheel->CentredItem(), 9);
    EXPECT_NEAR(ItemCentreY(9), 960, 0.01);
    // 8 and 9 are announced as they pass the centre, and 9 again when the wheel rests on it, so a
    // listener may hear the same index twice running.
    EXPECT_EQ(events, (std::vector<int>{8, 9, 9}));
}

TEST_F(SnapWheelTest, ChangingTheStartingItemWhileShownMovesThereAtOnce)
{
    FrameLoop::RunFrame();
    EXPECT_EQ(wheel->CentredItem(), 0);
    // No frame runs after this call, so the move and its event must happen inside it.
    wheel->SetStartingItem(23);
    EXPECT_EQ(wheel->CentredItem(), 23);
    EXPECT_NEAR(ItemCentreY(23), 960, 0.01);
    EXPECT_EQ(events.back(), 23);
}

TEST_F(SnapWheelTest, WheelStepsMoveOneItemEach)
{
    wheel->SetStartingItem(5);
    FrameLoop::RunFrame();
    Wheel({540, 960}, -3);
    FrameLoop::RunFor(1);
    EXPECT_EQ(wheel->CentredItem(), 8);
    EXPECT_NEAR(ItemCentreY(8), 960, 0.01);
}
