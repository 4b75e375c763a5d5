/*
 * Checks the UTF-8 helpers with tables of texts: counting and cutting by characters, reducing a
 * text to one plain line, and finding the first invalid byte. The functions are called on each row
 * independently, with the row's text or name in the trace so that a failure tells which one it
 * was. Broken input matters as much as good input: the helpers must give a defined answer for
 * stray, overlong and cut-off sequences.
 */
#include "platform/core/Utf8.h"

#include <gtest/gtest.h>

TEST(Utf8Test, CountsAndCutsByCharacters)
{
    struct Case {
        std::string text;
        std::size_t chars;
        std::string firstTwo;
        std::string withoutLast;
    };
    // Characters are code points, whatever their length: "é𝄞x" is 2 + 4 + 1 bytes but counts 3. A
    // byte that belongs to no whole sequence counts as one character, so cutting can split a
    // broken sequence but not a good one.
    for (const Case& c : {
             Case{"", 0, "", ""},
             Case{"abc", 3, "ab", "ab"},
             Case{"にほんご", 4, "にほ", "にほん"},
             Case{"中文A", 3, "中文", "中文"},
             Case{"é𝄞x", 3, "é𝄞", "é𝄞"},
             Case{"a\xE3\x81", 3, "a\xE3", "a\xE3"}, // a cut-off sequence is two broken bytes
             Case{"\xFFz", 2, "\xFFz", "\xFF"},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Utf8::CountChars(c.text), c.chars);
        EXPECT_EQ(Utf8::FirstChars(c.text, 2), c.firstTwo);
        std::string edited = c.text;
        Utf8::DropLast(edited);
        EXPECT_EQ(edited, c.withoutLast);
    }
}

TEST(Utf8Test, APlainLineKeepsEveryCharacterButThoseThatBreakOrTurnTheLine)
{
    struct Case {
        const char* name;
        std::string text;
        std::string plain;
    };
    // The NUL row gives its length because a plain literal would end at the first NUL; its 11
    // bytes take in the literal's closing NUL too, and both are dropped. Some literals are split
    // before "b" because a hex escape would otherwise take that letter as a further digit.
    const Case cases[] = {
        {"letters, marks and emoji stay", "Ada にほんご 中文 é🎮 '<b>'", "Ada にほんご 中文 é🎮 '<b>'"},
        {"NUL", std::string("nul\0inside", 11), "nulinside"},
        {"line breaks and tabs", "a\nb\r\tc", "abc"},
        {"DEL and C1 controls",
            "a\x7F\xC2\x85\xC2\x9B"
            "b",
            "ab"},
        {"line and paragraph separators", "a\u2028b\u2029c", "abc"},
        {"direction overrides, embeddings and isolates", "\u202Egnp.exe\u202A\u2066x\u2069\u200F\u061C", "gnp.exex"},
        {"a stray byte", "\xFFok\x80", "ok"},
        {"an overlong slash",
            "a\xC0\xAF\xE0\x80\xAF"
            "b",
            "ab"},
        {"a surrogate half",
            "a\xED\xA0\x80"
            "b",
            "ab"},
        {"past U+10FFFF",
            "a\xF4\x90\x80\x80"
            "b",
            "ab"},
        {"cut off at the end", "ab\xE3\x81", "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8::PlainLine(c.text), c.plain);
    }
}

// The first byte where strict UTF-8 stops, found past runs of ASCII read eight at a time.
TEST(Utf8Test, InvalidAtNamesTheFirstByteThatIsNotStrictUtf8)
{
    struct Case {
        const char* name;
        std::string text;
        std::size_t at;
    };
    const std::size_t none = std::string_view::npos;
    // For a broken sequence the offset is that of its first byte, not of the byte where it fails:
    // "\xE3\x81x" gives 0 though the fault shows at the third byte, and the cut-off one after ten
    // letters gives 10.
    const Case cases[] = {
        {"ASCII", "twelve bytes", none},
        {"Japanese, Chinese, accents and emoji", "にほんご 中文 é🎮", none},
        {"a stray byte right after eight ASCII ones", "abcdefgh\x80", 8},
        {"a stray byte inside a word of eight", "abc\xFFxyzuvw", 3},
        {"an overlong slash", "ab\xC0\xAF", 2},
        {"a surrogate half", "x\xED\xA0\x80", 1},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0},
        {"cut off at the end", "abcdefghij\xE3\x81", 10},
        {"a continuation that is not", "\xE3\x81x", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8::InvalidAt(c.text), c.at);
    }
}
