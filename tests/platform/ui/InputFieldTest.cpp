/*
 * Drives a text field through simulated taps, typing and keys, and checks three things side by
 * side: the stored text, the label on screen and the events raised. The fixture wires the field to
 * its label and placeholder and records change and end-of-edit events in two vectors, so a test
 * can compare the whole event history in order. Typing reaches the field only while it has focus,
 * so tests that type begin with Focus().
 */
#include "platform/ui/InputField.h"

#include <vector>

#include "platform/ui/Text.h"
#include "tests/platform/ui/WidgetFixture.h"

namespace {

class InputFieldTest : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        GameObject* root = Box("Name", canvas, {600, 100});
        field = root->AddComponent<InputField>();
        label = Box("Text", root, {600, 100}, {540, 960}, false)->AddComponent<Text>();
        hint = Box("Placeholder", root, {600, 100}, {540, 960}, false)->AddComponent<Text>();
        hint->SetText("Name");
        field->textComponent = label;
        field->placeholder = hint;
        field->onValueChanged.AddListener([this](const std::string& s) { values.push_back(s); });
        field->onEndEdit.AddListener([this](const std::string& s) { ends.push_back(s); });
        // The field is fully wired before this frame runs, so a test body starts from a settled
        // scene.
        FrameLoop::RunFrame();
    }

    void Focus() { Tap({540, 960}); }

    InputField* field = nullptr;
    Text* label = nullptr;
    Text* hint = nullptr;
    std::vector<std::string> values;
    std::vector<std::string> ends;
};

} // namespace

TEST_F(InputFieldTest, TapFocusesAndTypedTextArrives)
{
    // Without focus, typed text is dropped and the placeholder stays up.
    Type("ignored");
    EXPECT_EQ(field->GetText(), "");
    EXPECT_TRUE(hint->GameObject()->ActiveSelf());

    Focus();
    EXPECT_TRUE(field->IsFocused());
    Type("にほんご");
    Type("中文");
    EXPECT_EQ(field->GetText(), "にほんご中文");
    EXPECT_EQ(label->GetText(), "にほんご中文");
    EXPECT_FALSE(hint->GameObject()->ActiveSelf());
    EXPECT_EQ(values, (std::vector<std::string>{"にほんご", "にほんご中文"}));
}

TEST_F(InputFieldTest, LimitCountsCharactersNotBytes)
{
    field->characterLimit = 5;
    Focus();
    Type("あいう");
    Type("えおか");
    // Three characters are in and two fit, so the second chunk is cut after its second character.
    // The result is 5 characters but 15 bytes of UTF-8.
    EXPECT_EQ(field->GetText(), "あいうえお");
    Type("x");
    EXPECT_EQ(field->GetText(), "あいうえお");
    // The refused "x" left the text as it was, so it raised no event.
    EXPECT_EQ(values.size(), 2u);
    field->SetText("abcdefgh");
    EXPECT_EQ(field->GetText(), "abcde");
}

TEST_F(InputFieldTest, BackspaceErasesWholeCharacters)
{
    Focus();
    Type("A中文");
    Key(Key::Backspace);
    EXPECT_EQ(field->GetText(), "A中");
    Key(Key::Backspace);
    Key(Key::Backspace);
    // The text is already empty here. This fourth press must do nothing, which is why the history
    // below ends with a single empty string.
    Key(Key::Backspace);
    EXPECT_EQ(field->GetText(), "");
    EXPECT_TRUE(hint->GameObject()->ActiveSelf());
    EXPECT_EQ(values, (std::vector<std::string>{"A中文", "A中", "A", ""}));
}

TEST_F(InputFieldTest, TextBeingComposedShowsButIsNotYetTheText)
{
    Focus();
    Type("名");
    // A composition appears in the label only; the stored text changes once the finished
    // characters arrive as ordinary input, which also replace the composition on the label.
    Type("まえ", InputEventType::TextEditing);
    EXPECT_EQ(field->GetText(), "名");
    EXPECT_EQ(label->GetText(), "名まえ");
    // Backspace belongs to the input method while it composes.
    Key(Key::Backspace);
    EXPECT_EQ(field->GetText(), "名");
    Type("前");
    EXPECT_EQ(field->GetText(), "名前");
    EXPECT_EQ(label->GetText(), "名前");
}

TEST_F(InputFieldTest, EnterOrATapElsewhereEndsTheEdit)
{
    Focus();
    Type("Kai");
    Key(Key::Enter);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"Kai"});
    Type("more");
    EXPECT_EQ(field->GetText(), "Kai");

    Focus();
    // Taking focus again keeps the old text and typing appends to it, hence "Kai!" in the second
    // end event.
    Type("!");
    Box("Elsewhere", canvas, {100, 100}, {540, 1500});
    Tap({540, 1500});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"Kai", "Kai!"}));
}

TEST_F(InputFieldTest, TypedMarkupIsShownAsTyped)
{
    Focus();
    Type("<b>x</b>\nline");
    // The line break is removed while the tags stay as plain characters, since rich text is off on
    // the label.
    EXPECT_EQ(field->GetText(), "<b>x</b>line");
    EXPECT_FALSE(label->RichText());
}

TEST_F(InputFieldTest, ControlsOverridesAndBrokenBytesAreRefusedAsTypedOrSet)
{
    field->characterLimit = 6;
    Focus();
    // The explicit length carries the zero byte into the string; a plain literal would end at "A".
    Type(std::string("A\0B", 3));
    Type("\u202E\x01");
    Type("\xFF\xC0\xAF");
    EXPECT_EQ(field->GetText(), "AB");
    // What is refused does not count against the limit, and changes nothing.
    EXPECT_EQ(values, (std::vector<std::string>{"AB"}));
    // The direction control is dropped first, then "AB" leaves room for four of the six letters.
    Type("\u2066cdefgh");
    EXPECT_EQ(field->GetText(), "ABcdef");

    // A stored name that holds them opens clean.
    field->SetTextWithoutNotify("\u202Eevil\xED\xA0\x80\t");
    EXPECT_EQ(field->GetText(), "evil");
    EXPECT_EQ(label->GetText(), "evil");
}
