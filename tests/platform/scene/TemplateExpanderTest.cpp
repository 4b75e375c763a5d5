/*
 * Builds templates that include other templates and checks the tree that comes out: overrides,
 * added components, palette names, nesting, and the error for each kind of mistake. A test writes
 * small JSON files under a temporary folder that serves as the packaged data path, builds through
 * Templates, then looks at the resulting objects or at the text of the TemplateError. SetUp has to
 * run first, since it registers the UI component types and writes the palette and the button that
 * the tests include. The last test points the path at the source tree's assets instead, so it
 * depends on the values packaged there.
 */
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/FrameLoop.h"
#include "platform/core/Paths.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TemplateError.h"
#include "platform/scene/Templates.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"
#include "tests/support/TempDir.h"

namespace {

// Gives each test a palette of two colours and one size, and a button whose picture colour and
// label size come from that palette by "@" names. A test that changes these files changes what
// every include of the button gives.
class TemplateExpanderTest : public testing::Test {
protected:
    void SetUp() override
    {
        FrameLoop::UseVirtualClock();
        Paths::SetPackagedDataPath(dir.Path());
        UiComponents::Register();
        Write("Prefabs/Palette", R"({"colors": {"accent": "#3B82F6", "ink": "#1F2937"}, "sizes": {"body": 44}})");
        Write("Prefabs/Common/Button", R"({
            "name": "Button",
            "rect": {"sizeDelta": [400, 160], "anchoredPosition": [5, 5]},
            "components": [{"type": "Image", "color": "@accent"}],
            "children": [{"name": "Label", "components": [{"type": "Text", "text": "Button", "fontSize": "@body"}]}]
        })");
    }

    void Write(const std::string& path, const std::string& text)
    {
        // An ofstream does not create folders and reports no error here when it cannot open, so
        // the parent folders come first. The path is given without its extension, as includes and
        // Instantiate give it.
        std::filesystem::create_directories((dir.Path() / path).parent_path());
        std::ofstream(dir.Path() / (path + ".json")) << text;
    }

    // gtest makes a new fixture object for each test, so each test starts with a TempDir of its
    // own.
    TempDir dir;
};

TEST_F(TemplateExpanderTest, AnIncludeTakesTheRootWithItsOverrides)
{
    // A key of "set" reads as object path, colon, component, dot, field. The path starts at the
    // included root, so ":Image.color" is the button's own picture, and "rect" can stand where a
    // component name would. Keys beside "include" act on the included root itself: the name is
    // replaced, while components and children are added to those it has.
    Write("Prefabs/Popup/Dialog", R"({"name": "Dialog", "children": [
        {"include": "Common/Button", "name": "Ok", "active": false, "rect": {"sizeDelta": [300, 120]},
         "set": {"Label:Text.text": "OK", ":Image.color": "@ink", "Label:rect.anchoredPosition": [0, -20]},
         "components": [{"type": "CanvasGroup"}],
         "children": [{"name": "Handle", "components": [{"type": "Text", "text": "@@handle"}]}]},
        {"include": "Common/Button"}
    ]})");
    GameObject* root = Templates::Instantiate("Prefabs/Popup/Dialog");

    GameObject* ok = root->Find("Ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(ok->ActiveSelf());
    EXPECT_EQ(ok->Transform()->SizeDelta(), (Vector2{300, 120}));
    // Rect keys the include leaves alone stay as the template has them.
    EXPECT_EQ(ok->Transform()->AnchoredPosition(), (Vector2{5, 5}));
    // The override is itself a palette name, so it has to be looked up after it replaces
    // "@accent"; the colour expected is that of "ink".
    EXPECT_EQ(ok->GetComponent<Image>()->GetColor(), *Color::Parse("#1F2937"));
    EXPECT_NE(ok->GetComponent<CanvasGroup>(), nullptr);
    EXPECT_EQ(ok->Find("Label")->GetComponent<Text>()->GetText(), "OK");
    // Only the text was set, so the font size still comes from the button's "@body", which is 44.
    EXPECT_EQ(ok->Find("Label")->GetComponent<Text>()->FontSize(), 44);
    EXPECT_EQ(ok->Find("Label")->Transform()->AnchoredPosition(), (Vector2{0, -20}));
    ASSERT_NE(ok->Find("Handle"), nullptr);
    // A doubled "@" stands for a plain one, so "@@handle" is text and not a palette name.
    EXPECT_EQ(ok->Find("Handle")->GetComponent<Text>()->GetText(), "@handle");

    // The second include is untouched by the first one's overrides.
    GameObject* plain = root->Find("Button");
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->ActiveSelf());
    EXPECT_EQ(plain->GetComponent<Image>()->GetColor(), *Color::Parse("#3B82F6"));
    EXPECT_EQ(plain->Find("Label")->GetComponent<Text>()->GetText(), "Button");
    EXPECT_EQ(plain->Find("Label")->Transform()->AnchoredPosition(), (Vector2{0, 0}));
    // Label alone: the Handle child went to the first include and not into the shared button.
    EXPECT_EQ(plain->ChildCount(), 1u);
}

TEST_F(TemplateExpanderTest, AVariantAddsAComponentInsideThatItsIncludersSet)
{
    // The variant gives the label a behaviour the plain button leaves out; a set of
    // the includer reaches it as it reaches the piece's own components.
    Write("Prefabs/Common/FadingButton", R"({"include": "Common/Button",
        "add": {"Label": [{"type": "CanvasGroup", "alpha": 0.25}]}})");
    // Three includes tell the layers apart: A sets 0.5 over the variant's 0.25, B keeps the 0.25,
    // and Plain skips the variant and so has no CanvasGroup.
    Write("Prefabs/Popup/Fading", R"({"name": "Fading", "children": [
        {"include": "Common/FadingButton", "name": "A", "set": {"Label:CanvasGroup.alpha": 0.5}},
        {"include": "Common/FadingButton", "name": "B"},
        {"include": "Common/Button", "name": "Plain"}]})");
    GameObject* root = Templates::Instantiate("Prefabs/Popup/Fading");
    ASSERT_NE(root->Find("A/Label")->GetComponent<CanvasGroup>(), nullptr);
    EXPECT_FLOAT_EQ(root->Find("A/Label")->GetComponent<CanvasGroup>()->Alpha(), 0.5f);
    EXPECT_FLOAT_EQ(root->Find("B/Label")->GetComponent<CanvasGroup>()->Alpha(), 0.25f);
    // Added after the label's own, which keep their place.
    GameObject* label = root->Find("B/Label");
    EXPECT_NE(dynamic_cast<CanvasGroup*>(label->ComponentAt(label->ComponentCount() - 1)), nullptr);
    EXPECT_EQ(label->GetComponent<Text>()->GetText(), "Button");
    EXPECT_EQ(root->Find("Plain/Label")->GetComponent<CanvasGroup>(), nullptr);
}

TEST_F(TemplateExpanderTest, IncludesNestAndTheIncludingNodeSetsIntoThem)
{
    // The row renames the button it includes, so from the outside the label's path is "Go/Label"
    // and no longer holds the name "Button".
    Write("Prefabs/Common/Row", R"({"name": "Row", "children": [{"include": "Common/Button", "name": "Go"}]})");
    Write("Prefabs/Screen/List", R"({"name": "List", "children": [
        {"include": "Common/Row", "set": {"Go/Label:Text.text": "Go!"}}]})");
    GameObject* root = Templates::Instantiate("Prefabs/Screen/List");
    EXPECT_EQ(root->Find("Row/Go/Label")->GetComponent<Text>()->GetText(), "Go!");
    // A second build sees the file as written, not as the first build left it.
    GameObject* again = Templates::Instantiate("Prefabs/Common/Row");
    EXPECT_EQ(again->Find("Go/Label")->GetComponent<Text>()->GetText(), "Button");
}

TEST_F(TemplateExpanderTest, FailuresNameTheFileAndTheKey)
{
    // Two shapes of cycle: Loop includes itself directly, while A and B include each other.
    Write("Prefabs/Common/Loop", R"({"name": "Loop", "children": [{"include": "Common/Loop"}]})");
    Write("Prefabs/Common/A", R"({"name": "A", "children": [{"include": "Common/B"}]})");
    Write("Prefabs/Common/B", R"({"name": "B", "children": [{"include": "Common/A"}]})");
    for (int i = 0; i < 12; ++i) {
        // The pieces join to a file that includes the next one: for i = 0, D0 includes "Deep/D1".
        // The last one written here, D11, includes D12.
        Write("Prefabs/Deep/D" + std::to_string(i),
            R"({"name": "D", "children": [{"include": "Deep/D)" + std::to_string(i + 1) + R"("}]})");
    }
    // The chain ends in a file that exists and includes nothing, so neither a cycle nor a missing
    // file can be the cause of the error; only the depth is left.
    Write("Prefabs/Deep/D12", R"({"name": "End"})");
    struct Case {
        const char* text;
        const char* expected[2];
    };
    // Both fragments must appear in the message: one mostly names the key or file at fault, the
    // other the reason. When A is included, the cycle closes inside B, so B.json is the file
    // named.
    const Case cases[] = {
        {R"({"children": [{"include": "Common/Button", "set": {"Caption:Text.text": "x"}}]})",
            {"Caption:Text.text", "no object"}},
        {R"({"children": [{"include": "Common/Button", "set": {"Label:Image.color": "@ink"}}]})",
            {"Label:Image.color", "no component Image"}},
        {R"({"children": [{"include": "Common/Button", "set": {"Label.text": "x"}}]})", {"Label.text", "expected"}},
        {R"({"children": [{"include": "Common/Button", "set": {"Label:rect.size": [1, 1]}}]})", {"size", "unknown"}},
        {R"({"children": [{"include": "Common/Button", "add": {"Caption": [{"type": "CanvasGroup"}]}}]})",
            {"add \"Caption\"", "no object"}},
        {R"({"children": [{"include": "Common/Button", "add": {"Label": {"type": "CanvasGroup"}}}]})",
            {"add \"Label\"", "expected a list"}},
        {R"({"children": [{"include": "Common/Button", "add": [{"type": "CanvasGroup"}]}]})",
            {"add", "expected an object"}},
        {R"({"components": [{"type": "Image", "color": "@nosuch"}]})", {"color", "nosuch"}},
        {R"({"children": [{"include": "Common/Missing"}]})", {"Common/Missing", "no template"}},
        {R"({"children": [{"include": "Common/Button", "size": 3}]})", {"size", "unknown field"}},
        {R"({"children": [{"include": "Common/Loop"}]})", {"assets/Prefabs/Common/Loop.json", "includes itself"}},
        {R"({"children": [{"include": "Common/A"}]})", {"assets/Prefabs/Common/B.json", "includes itself"}},
        {R"({"children": [{"include": "Deep/D0"}]})", {"assets/Prefabs/Deep/D", "deeper"}},
    };
    for (const auto& c : cases) {
        try {
            // The second argument is the name that errors give for this text; no such file is
            // written.
            Templates::BuildFromText(c.text, "assets/Prefabs/Screen/Bad.json");
            // ADD_FAILURE does not return from the test, so the remaining cases still run.
            ADD_FAILURE() << "built: " << c.text;
        } catch (const TemplateError& e) {
            const std::string message = e.what();
            for (const char* part : c.expected) {
                EXPECT_NE(message.find(part), std::string::npos) << message;
            }
            EXPECT_NE(message.find(".json"), std::string::npos) << message;
        }
    }
}

TEST_F(TemplateExpanderTest, ThePackagedPaletteHoldsTheLook)
{
    // Replaces the folder set in SetUp, so "@" names now come from the packaged palette and the
    // one written by the fixture plays no part.
    Paths::SetPackagedDataPath(BRIMVALE_TEST_SOURCE_DIR "/assets");
    auto root = Templates::BuildFromText(
        R"({"components": [{"type": "Image", "color": "@accent"}, {"type": "Text", "fontSize": "@title"}]})", "t.json");
    EXPECT_EQ(root->GetComponent<Image>()->GetColor(), *Color::Parse("#3B82F6"));
    EXPECT_EQ(root->GetComponent<Text>()->FontSize(), 80);

    // Best fit may shrink a label to 70% of its size and no further, rounded up to a
    // whole size: the minimums follow their sizes.
    for (const std::string size : {"title", "heading", "body", "caption"}) {
        // For "title" this asks for the font size "@title" and the minimum "@titleMin", so each
        // size needs a partner in the palette with "Min" added to its name.
        auto text = Templates::BuildFromText(
            R"({"components": [{"type": "Text", "fontSize": "@)" + size + R"(", "minSize": "@)" + size + R"(Min"}]})",
            "t.json");
        const int full = text->GetComponent<Text>()->FontSize();
        // Adding 9 before the whole-number division rounds up: 80 gives 569 / 10 = 56, and 44
        // gives 317 / 10 = 31, where 70% is 30.8.
        EXPECT_EQ(text->GetComponent<Text>()->MinSize(), (full * 7 + 9) / 10) << size;
    }
}

} // namespace
