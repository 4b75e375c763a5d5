/*
 * Checks counting, cutting and shortening of UTF-8 text by whole code points, with each byte that
 * does not belong to a valid sequence counted as one character.
 */
#include "platform/ui/Utf8.h"

#include <gtest/gtest.h>

TEST(Utf8Test, CountsAndCutsByCharacters)
{
    struct Case {
        std::string text;
        std::size_t chars;
        std::string firstTwo;
        std::string withoutLast;
    };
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
        // DropLast edits its argument in place, so it works on a copy of the const case.
        std::string edited = c.text;
        Utf8::DropLast(edited);
        EXPECT_EQ(edited, c.withoutLast);
    }
}
