/*
 * Feeds tagged strings to RichText::Parse and compares the spans it returns with spans written out
 * by hand. The cases start from one base look, so an expected span names only what its tags
 * change.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/RichText.h"

namespace {

// The defaults are also the base look: the tests pass Span("") to Parse, so text outside tags must
// come back normal, black and of size 20.
TextSpan Span(std::string text, FontStyle style = FontStyle::Normal, Color color = Color::Black(), int size = 20)
{
    return {std::move(text), style, color, size};
}

} // namespace

TEST(RichTextTest, TagsChangeTheLookAndUnknownOrBrokenTagsStayAsText)
{
    const Color red{1, 0, 0, 1};
    struct Case {
        const char* input;
        std::vector<TextSpan> expected;
    };
    // A tag that is not understood stays in the text together with its closing tag, and joins the
    // text around it in one span. A closing tag that matches no open one does too: in
    // "<b>a</i>b</b>" the "</i>" becomes bold text. Tags around nothing give no span at all.
    const Case cases[] = {
        {"plain", {Span("plain")}},
        {"<b>bold</b> rest", {Span("bold", FontStyle::Bold), Span(" rest")}},
        {"<i>x</i>", {Span("x", FontStyle::Italic)}},
        {"<b><i>both</i></b>", {Span("both", FontStyle::BoldAndItalic)}},
        {"<color=#FF0000>r</color>", {Span("r", FontStyle::Normal, red)}},
        {"<color=#FF000080>r</color>", {Span("r", FontStyle::Normal, Color::FromBytes(255, 0, 0, 128))}},
        {"<color=red>r</color>", {Span("r", FontStyle::Normal, red)}},
        {"<color=\"#f00\">r</color>", {Span("r", FontStyle::Normal, red)}},
        {"<size=40>big</size>small", {Span("big", FontStyle::Normal, Color::Black(), 40), Span("small")}},
        {"<b>open to the end", {Span("open to the end", FontStyle::Bold)}},
        {"<u>under</u>", {Span("<u>under</u>")}},
        {"a < b > c", {Span("a < b > c")}},
        {"</b>stray", {Span("</b>stray")}},
        {"<color=#GG0000>x</color>", {Span("<color=#GG0000>x</color>")}},
        {"<color=nocolour>x", {Span("<color=nocolour>x")}},
        {"<size=big>x</size>", {Span("<size=big>x</size>")}},
        {"<size=0>x", {Span("<size=0>x")}},
        {"<b>a</i>b</b>", {Span("a</i>b", FontStyle::Bold)}},
        {"<b></b>", {}},
        {"x<b>", {Span("x")}},
        {"1 < 2", {Span("1 < 2")}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RichText::Parse(c.input, Span("")), c.expected) << c.input;
    }
}

TEST(RichTextTest, ClosingRestoresTheLookOfTheEnclosingTag)
{
    // The colours nest: a is red, b blue, c red again once the inner tag closes, and d has the
    // base black.
    auto spans = RichText::Parse("<color=red>a<color=blue>b</color>c</color>d", Span(""));
    ASSERT_EQ(spans.size(), 4u);
    EXPECT_EQ(spans[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(spans[1].color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(spans[2].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(spans[3].color, Color::Black());
}
