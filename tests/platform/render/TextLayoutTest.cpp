/*
 * Checks how TextLayout breaks, aligns, sizes and cuts text, and how Font finds its file and
 * measures. Box widths and expected positions come mostly from Font::Default() at run time instead
 * of fixed numbers, so the layout is judged against the same font it uses. The usual path is to
 * fill a TextSettings, build a layout from it and read back its lines and runs. A run names its
 * line by index, and LineTexts uses that to turn a layout into plain strings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/render/Font.h"
#include "platform/render/TextLayout.h"
#include "platform/render/Texture.h"

namespace {

// The text of each laid-out line, runs joined.
std::vector<std::string> LineTexts(const TextLayout& layout)
{
    // Sized from the lines and not from the runs, so a line without any run still shows up as an
    // empty string.
    std::vector<std::string> lines(layout.Lines().size());
    for (const TextRun& run : layout.Runs()) {
        lines[run.line] += run.text;
    }
    return lines;
}

// The measured width of untagged text in one style. Tests add a little to it so that rounding
// cannot push out the text that is meant to fit.
float Width(std::string_view text, int size = 20, FontStyle style = FontStyle::Normal)
{
    return static_cast<float>(Font::Default().MeasureWidth(text, size, style));
}

// The base settings for these tests. Only the font size is set here; a test changes the other
// fields it depends on.
TextSettings Settings(int size = 20)
{
    TextSettings s;
    s.fontSize = size;
    return s;
}

} // namespace

TEST(TextLayoutTest, LinesBreakAtNewlinesAndWrapBetweenWordsAndCjkCharacters)
{
    struct Case {
        const char* name;
        std::string text;
        float width; // box width, from measured widths
        std::vector<std::string> lines;
    };
    // Most widths are one unit more than the longest piece that should fit, so the next word or
    // character has to move down. "セッション時間" with room for six characters still breaks after five,
    // since 時間 stays whole, whereas the Chinese text fills its three. The word split by a tag gets
    // 2 units of slack because its bold half is measured here in the normal style.
    const Case cases[] = {
        {"fits", "alpha beta", Width("alpha beta") + 1, {"alpha beta"}},
        {"wraps at the space", "alpha beta gamma", Width("alpha beta") + 1, {"alpha beta", "gamma"}},
        {"spaces at the break vanish", "alpha    beta", Width("alpha") + 1, {"alpha", "beta"}},
        {"newlines are kept", "one\ntwo", 1000, {"one", "two"}},
        {"empty lines count", "one\n\ntwo", 1000, {"one", "", "two"}},
        {"trailing newline", "one\n", 1000, {"one", ""}},
        {"spaces after a newline stay", "a\n  b", 1000, {"a", "  b"}},
        {"a long word breaks by characters", "abcdefgh", Width("abcd") + 1, {"abcd", "efgh"}},
        {"Chinese breaks anywhere", "中文的文本内容", Width("中文的") + 1, {"中文的", "文本内", "容"}},
        {"Japanese breaks where words meet", "セッション時間", Width("セッション時") + 1, {"セッション", "時間"}},
        {"kana endings stay with their word", "ワーキングメモリを鍛えよう。", Width("ワーキングメモリを鍛え") + 1,
            {"ワーキングメモリを", "鍛えよう。"}},
        {"Latin inside a Japanese word", "デュアルNバックをプレイしたことはありますか？",
            Width("プレイしたことはありますか？") + 1, {"デュアルNバックを", "プレイしたことはありますか？"}},
        {"a word too long for a line breaks by characters, small kana kept", "セッション", Width("セッシ") + 1,
            {"セッ", "ション"}},
        {"Latin then CJK", "Hello 世界", Width("Hello") + 1, {"Hello", "世界"}},
        {"CJK then Latin", "世界Hello", std::max(Width("世界"), Width("Hello")) + 1, {"世界", "Hello"}},
        {"a closing mark never starts a line", "这是。好的", Width("这是") + 1, {"这", "是。", "好的"}},
        {"an opening mark never ends a line", "你好「对」", Width("你好「") + 1, {"你好", "「对」"}},
        {"tags do not take space", "<b>alpha</b> beta gamma", Width("alpha beta", 20, FontStyle::Bold) + 1,
            {"alpha beta", "gamma"}},
        {"a word split by a tag stays whole", "ab<b>cd</b> ef", Width("abcd") + 2, {"abcd", "ef"}},
    };
    for (const Case& c : cases) {
        TextLayout layout = TextLayout::Build(c.text, Settings(), c.width, 1000);
        EXPECT_EQ(LineTexts(layout), c.lines) << c.name;
        // Spaces dropped at a break must not count towards the line's width either, or a line
        // could come out wider than its box.
        for (const TextLine& line : layout.Lines()) {
            EXPECT_LE(line.width, c.width) << c.name;
        }
    }
}

// At every width, no line of these starts with a closing mark or a small kana or ends
// with an opening mark, and no character is lost.
TEST(TextLayoutTest, CjkLinesNeverStartWithAClosingMarkOrEndWithAnOpeningOne)
{
    // Kept as 32-bit strings so that one find compares whole characters; in UTF-8 it would have to
    // match byte sequences.
    const std::u32string neverStart = U"、。，．：；！？）」』】》〉”’ーっゃゅょァィッャュョ…";
    const std::u32string neverEnd = U"（「『【《〈“‘";
    const std::string texts[] = {
        "亮起的方块与N个回合前位置相同时，按“位置”；听到的字母与N个回合前相同时，按“声音”。",
        "这款游戏锻炼你的工作记忆，也就是用来暂存和更新信息的“大脑便笺”。",
        "光ったマスがN回前と同じ場所なら「位置」ボタン、文字がN回前と同じなら「音」ボタンを押します。",
        "キャッチャー、シャッフル、ちょっと（テスト）『ゲーム』です",
    };
    // The texts hold only one- and three-byte characters.
    auto codePoints = [](const std::string& text) {
        std::u32string out;
        for (std::size_t i = 0; i < text.size();) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c < 0x80) {
                out += c;
                ++i;
            } else {
                // Puts a three-byte UTF-8 character together from 4, 6 and 6 bits: あ is E3 81 82,
                // which gives 0x3000 | 0x40 | 0x02 = 0x3042. A two- or four-byte character added
                // to the texts would be decoded wrongly and throw off the index.
                out += static_cast<char32_t>(((c & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F));
                i += 3;
            }
        }
        return out;
    };
    for (const std::string& text : texts) {
        // Sweeping the width moves the breaks through the text, so the marks meet the end of a
        // line in many positions that a single width would not reach.
        for (int chars = 4; chars <= 12; ++chars) {
            const float width = Width("あ") * static_cast<float>(chars) + 1;
            TextLayout layout = TextLayout::Build(text, Settings(), width, 1000);
            std::string joined;
            for (const std::string& line : LineTexts(layout)) {
                const std::u32string cps = codePoints(line);
                // Stops the test here, because front and back on an empty string are undefined.
                ASSERT_FALSE(cps.empty()) << text << " at " << chars;
                EXPECT_EQ(neverStart.find(cps.front()), std::u32string::npos) << line << " at " << chars;
                EXPECT_EQ(neverEnd.find(cps.back()), std::u32string::npos) << line << " at " << chars;
                joined += line;
            }
            // Holds only because the texts contain no spaces, which a break would swallow.
            EXPECT_EQ(joined, text) << chars;
        }
    }
}

TEST(TextLayoutTest, WithoutWrappingOnlyNewlinesBreak)
{
    TextSettings s = Settings();
    s.wrap = false;
    // The box is only 10 wide, far too narrow for the text, so the width check below shows that
    // the line runs past it instead of being broken.
    TextLayout layout = TextLayout::Build("alpha beta gamma\nend", s, 10, 1000);
    EXPECT_EQ(LineTexts(layout), (std::vector<std::string>{"alpha beta gamma", "end"}));
    EXPECT_GT(layout.ContentSize().x, 10);
}

TEST(TextLayoutTest, AlignmentPlacesLinesInTheBox)
{
    const float W = 300, H = 200;
    const float lineWidth = Width("wide line");
    struct Case {
        HorizontalAlignment h;
        VerticalAlignment v;
        float x; // of the first line
        float yFromTop; // share of the spare height above the text
    };
    const Case cases[] = {
        {HorizontalAlignment::Left, VerticalAlignment::Top, 0, 0},
        {HorizontalAlignment::Center, VerticalAlignment::Middle, (W - lineWidth) / 2, 0.5f},
        {HorizontalAlignment::Right, VerticalAlignment::Bottom, W - lineWidth, 1},
    };
    for (const Case& c : cases) {
        TextSettings s = Settings();
        s.horizontal = c.h;
        s.vertical = c.v;
        TextLayout layout = TextLayout::Build("wide line\nx", s, W, H);
        ASSERT_EQ(layout.Lines().size(), 2u);
        // The height left over around the text. If the two lines took 60 of the 200, 140 would be
        // spare, and the first line would start at 0, 70 or 140 for top, middle and bottom.
        float spare = H - layout.ContentSize().y;
        // Without tags each of the two lines is a single run, so run 0 is the first line and run 1
        // the second.
        EXPECT_NEAR(layout.Runs()[0].x, c.x, 0.01f);
        EXPECT_NEAR(layout.Lines()[0].y, spare * c.yFromTop, 0.01f);
        // Each line is aligned on its own.
        float second = Width("x");
        float expected = c.h == HorizontalAlignment::Left ? 0
            : c.h == HorizontalAlignment::Center          ? (W - second) / 2
                                                          : W - second;
        EXPECT_NEAR(layout.Runs()[1].x, expected, 0.01f);
    }
}

TEST(TextLayoutTest, TrailingSpacesDoNotShiftCentredLines)
{
    TextSettings s = Settings();
    s.horizontal = HorizontalAlignment::Center;
    // Room for "alpha" and little more, so the break falls in the three spaces. If they counted
    // towards the line, its text would sit left of the centre by half their width.
    TextLayout spaced = TextLayout::Build("alpha   beta", s, Width("alpha") + 5, 1000);
    ASSERT_EQ(spaced.Lines().size(), 2u);
    EXPECT_NEAR(spaced.Lines()[0].width, Width("alpha"), 0.01f);
}

TEST(TextLayoutTest, RunsOfDifferentSizesShareTheBaseline)
{
    TextLayout layout = TextLayout::Build("a<size=40>B</size>c", Settings(), 1000, 1000);
    ASSERT_EQ(layout.Runs().size(), 3u);
    Font& font = Font::Default();
    float baseline = layout.Lines()[0].baseline;
    for (const TextRun& run : layout.Runs()) {
        // A run's y is its top, so adding the ascent for its own size must land on the line's
        // baseline. Runs aligned by their tops would fail here, as the larger B has a greater
        // ascent.
        EXPECT_FLOAT_EQ(run.y + font.Ascent(run.fontSize, run.style), baseline);
    }
    EXPECT_EQ(layout.Runs()[1].fontSize, 40);
    EXPECT_FLOAT_EQ(layout.Runs()[1].x, Width("a"));
    // The tallest run sets the height of the whole line, although the settings ask for size 20.
    EXPECT_FLOAT_EQ(layout.Lines()[0].height, static_cast<float>(font.LineHeight(40)));
}

TEST(TextLayoutTest, LineSpacingScalesTheLineHeight)
{
    TextSettings s = Settings();
    s.lineSpacing = 1.5f;
    TextLayout layout = TextLayout::Build("a\nb", s, 100, 1000);
    float line = Font::Default().LineHeight(20) * 1.5f;
    EXPECT_FLOAT_EQ(layout.Lines()[1].y, line);
    // The last line is scaled too: if a plain line were 24 high, each would take 36 and the text
    // 72, not 60.
    EXPECT_FLOAT_EQ(layout.ContentSize().y, 2 * line);
}

TEST(TextLayoutTest, TruncationDropsLinesThatDoNotFit)
{
    TextSettings s = Settings();
    s.truncate = true;
    float line = static_cast<float>(Font::Default().LineHeight(20));
    // Two lines and one unit more, so the third is left out whole and not shown in part.
    TextLayout layout = TextLayout::Build("one\ntwo\nthree", s, 100, line * 2 + 1);
    EXPECT_EQ(LineTexts(layout), (std::vector<std::string>{"one", "two"}));
}

TEST(TextLayoutTest, BestFitPicksTheLargestSizeThatFits)
{
    TextSettings s = Settings();
    s.bestFit = true;
    s.minSize = 10;
    s.maxSize = 60;

    // A short word in a roomy box takes the largest size.
    EXPECT_EQ(TextLayout::Build("Go", s, 400, 400).FontSize(), 60);

    // A sentence in a small box shrinks, fits, and one size more would not.
    const std::string sentence = "The quick brown fox jumps over the lazy dog";
    TextLayout fitted = TextLayout::Build(sentence, s, 200, 80);
    EXPECT_GT(fitted.FontSize(), 10);
    EXPECT_LT(fitted.FontSize(), 60);
    EXPECT_LE(fitted.ContentSize().y, 80);
    EXPECT_LE(fitted.ContentSize().x, 200);
    // Proves that the chosen size is the largest: the same text, one size up and with best fit
    // off, wraps at 200 and comes out taller than the box.
    TextSettings bigger = s;
    bigger.bestFit = false;
    bigger.fontSize = fitted.FontSize() + 1;
    EXPECT_GT(TextLayout::Measure(sentence, bigger, 200).y, 80);

    // Nothing fits: the smallest size, not nothing.
    EXPECT_EQ(TextLayout::Build(sentence, s, 30, 10).FontSize(), 10);
}

// A label shrinks on its own lines before it wraps, and wraps only where no word splits.
TEST(TextLayoutTest, BestFitShrinksOnOneLineBeforeItWraps)
{
    TextSettings s = Settings(40);
    s.bestFit = true;
    s.minSize = 28;
    s.maxSize = 40;
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
        bool shrunk;
    };
    // The shrinking cases are measured at 34, 30 and 32, between the limits of 28 and 40, so they
    // fit on their own lines once reduced. The newline in "Sound\nAccuracy" is kept, and the wider
    // word decides the size.
    const Case cases[] = {
        {"Maybe Later", Width("Maybe Later", 34) + 1, {"Maybe Later"}, true},
        {"セッション時間", Width("セッション時間", 30) + 1, {"セッション時間"}, true},
        {"Sound\nAccuracy", Width("Accuracy", 32) + 1, {"Sound", "Accuracy"}, true},
        // Too long for one line at the smallest size: it wraps, at the largest size that
        // splits no word.
        {"one two three four five six", Width("one two three", 40) + 1, {"one two three", "four five six"}, false},
        {"ワーキングメモリを鍛えよう。", Width("ワーキングメモリを", 40) + 1, {"ワーキングメモリを", "鍛えよう。"},
            false},
    };
    for (const Case& c : cases) {
        TextLayout layout = TextLayout::Build(c.text, s, c.width, 400);
        EXPECT_EQ(LineTexts(layout), c.lines) << c.text;
        // A shrunk case checks only the range, since the exact size depends on the font. A wrapped
        // one must stay at 40, because its longest line was measured at that size.
        if (c.shrunk) {
            EXPECT_LT(layout.FontSize(), 40) << c.text;
            EXPECT_GE(layout.FontSize(), 28) << c.text;
        } else {
            EXPECT_EQ(layout.FontSize(), 40) << c.text;
        }
    }
}

TEST(TextLayoutTest, BestFitScalesSizeTagsWithTheText)
{
    TextSettings s = Settings(20);
    s.bestFit = true;
    s.minSize = 10;
    s.maxSize = 40;
    TextLayout layout = TextLayout::Build("a<size=40>b</size>", s, 1000, 1000);
    // The next check depends on this: best fit went from 20 to 40, a factor of 2, so the tagged 40
    // becomes 80. Tag sizes are relative to fontSize here, not absolute.
    ASSERT_EQ(layout.FontSize(), 40);
    EXPECT_EQ(layout.Runs()[1].fontSize, 80);
}

TEST(TextLayoutTest, MeasureGivesThePreferredSize)
{
    TextSettings s = Settings();
    float line = static_cast<float>(Font::Default().LineHeight(20));
    // Without a width only the newline breaks, and the wider of the two lines gives x.
    Vector2 unwrapped = TextLayout::Measure("alpha beta\nlonger line here", s);
    EXPECT_FLOAT_EQ(unwrapped.x, Width("longer line here"));
    EXPECT_FLOAT_EQ(unwrapped.y, 2 * line);

    Vector2 wrapped = TextLayout::Measure("alpha beta gamma", s, Width("alpha beta") + 1);
    // The width of the widest line and not the one asked for, which was one unit more.
    EXPECT_FLOAT_EQ(wrapped.x, Width("alpha beta"));
    EXPECT_FLOAT_EQ(wrapped.y, 2 * line);

    // Only the width is checked for empty text; its height is left open.
    EXPECT_FLOAT_EQ(TextLayout::Measure("", s).x, 0);
}

TEST(TextLayoutTest, WithoutRichTextTagsAreText)
{
    TextSettings s = Settings();
    s.richText = false;
    TextLayout layout = TextLayout::Build("<b>x</b>", s, 1000, 100);
    EXPECT_EQ(LineTexts(layout), (std::vector<std::string>{"<b>x</b>"}));
    EXPECT_EQ(layout.Runs()[0].style, FontStyle::Normal);
}

TEST(TextLayoutTest, EllipsisCutsAWideLineToItsBoxAfterBestFitsSmallestSize)
{
    struct Case {
        const char* name;
        std::string text;
        float width;
        std::string shown;
    };
    // The ellipsis takes up room of its own, so the widths below add it to the text that should
    // survive the cut.
    const float mark = Width("\u2026");
    // With room for "Ada " and the mark, the space would fit but is dropped, giving "Ada…". When
    // not even one character fits beside the mark, the mark stands alone.
    const Case cases[] = {
        {"fits, untouched", "Ada Lovelace", Width("Ada Lovelace") + 1, "Ada Lovelace"},
        {"cut inside a word", "WWWWWWWWWWWW", Width("WWWW") + mark + 1, "WWWW\u2026"},
        {"a space before the cut goes", "Ada Lovelace", Width("Ada ") + mark + 1, "Ada\u2026"},
        {"CJK by characters", "日本語のテキスト", Width("日本語") + mark + 1, "日本語\u2026"},
        {"no room for a character", "abc", mark + 1, "\u2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextSettings s = Settings();
        // Wrapping is off so that a wide text reaches the cut as one line instead of moving to a
        // second.
        s.wrap = false;
        s.ellipsis = true;
        TextLayout layout = TextLayout::Build(c.text, s, c.width, 100);
        EXPECT_EQ(LineTexts(layout), std::vector<std::string>{c.shown});
        EXPECT_LE(layout.ContentSize().x, c.width);
    }

    // Best fit shrinks first, and cuts only what the smallest size cannot hold.
    TextSettings s = Settings();
    s.wrap = false;
    s.ellipsis = true;
    s.bestFit = true;
    s.minSize = 10;
    s.maxSize = 40;
    // Looks like a size tag followed by 40 letters. With richText off it has to be laid out as
    // typed, so the checks below find the tag's characters at the start of the cut line.
    const std::string name = "<size=999>" + std::string(40, 'X');
    s.richText = false;
    TextLayout small = TextLayout::Build("Mika", s, 400, 60);
    EXPECT_EQ(LineTexts(small), std::vector<std::string>{"Mika"});
    // The short name fits at more than the smallest size and is shown whole; the long one goes
    // down to 10 first and is cut only then.
    EXPECT_GT(small.FontSize(), 10);
    TextLayout cut = TextLayout::Build(name, s, 200, 60);
    EXPECT_EQ(cut.FontSize(), 10);
    ASSERT_EQ(cut.Lines().size(), 1u);
    EXPECT_TRUE(LineTexts(cut)[0].starts_with("<size=999>X"));
    EXPECT_TRUE(LineTexts(cut)[0].ends_with("\u2026"));
    EXPECT_LE(cut.ContentSize().x, 200);
}

TEST(FontTest, OverriddenPathMustExist)
{
    setenv("BRIMVALE_FONT", "/nonexistent/font.ttf", 1);
    try {
        Font::DefaultPath();
        FAIL() << "a missing font was accepted";
    } catch (const std::runtime_error& e) {
        // The message must name the path, so that whoever set the variable can see which file was
        // not found.
        EXPECT_NE(std::string(e.what()).find("/nonexistent/font.ttf"), std::string::npos);
    }
    // The variable belongs to the whole process, so it has to go before DefaultPath is asked
    // again; with it still set the call below would throw.
    unsetenv("BRIMVALE_FONT");
    EXPECT_TRUE(std::filesystem::exists(Font::DefaultPath()));
}

// The first face a font is asked for is the one that proved the file a font, set to its
// size; every later one is opened at its own. Both give the same measures and pictures.
TEST(FontTest, TheFirstFaceAskedForMeasuresAndDrawsAsAFreshOne)
{
    struct Face {
        int size;
        FontStyle style;
    };
    // None of these has size 30, the size used below to take the spare, so the face under
    // comparison is never the one that took it.
    const Face faces[] = {
        {60, FontStyle::Bold}, {17, FontStyle::Normal}, {12, FontStyle::Normal}, {44, FontStyle::Italic}};
    const std::string text = "Brimvale \u65e5\u672c\u8a9e v0.1";
    for (const Face& f : faces) {
        // New fonts for every face, because a font has only one first request; reusing them would
        // compare two faces opened the same way.
        Font first(Font::DefaultPath());
        Font later(Font::DefaultPath());
        later.Height(30); // takes its spare, so that the face measured below is opened
        EXPECT_EQ(first.Height(f.size, f.style), later.Height(f.size, f.style)) << f.size;
        EXPECT_EQ(first.Ascent(f.size, f.style), later.Ascent(f.size, f.style)) << f.size;
        EXPECT_EQ(first.LineHeight(f.size, f.style), later.LineHeight(f.size, f.style)) << f.size;
        EXPECT_EQ(first.MeasureWidth(text, f.size, f.style), later.MeasureWidth(text, f.size, f.style)) << f.size;
        const Texture a = first.RenderRun(text, f.size, f.style);
        const Texture b = later.RenderRun(text, f.size, f.style);
        // Checked before the bytes, so a difference in width is reported as such and not as a long
        // mismatch of pixels.
        ASSERT_EQ(a.Width(), b.Width()) << f.size;
        EXPECT_EQ(a.GetPixels().Bytes(), b.GetPixels().Bytes()) << f.size;
    }
}
