#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Typing out a text that may carry the labels' style tags ("<b>", "<color=#fff>",
// "</size>"). Tags take no time and are always kept whole, so a half-typed text keeps
// its style and never shows a broken tag; text that only looks like a tag is typed
// out as it stands. Characters are UTF-8 code points.
class TextReveal {
public:
    // How many characters the reader sees, tags not counted. With `styleTags` false
    // (a label that shows tags as written) every character counts.
    static std::size_t VisibleLength(std::string_view text, bool styleTags = true);
    // The text with only its first `count` visible characters, and every tag.
    static std::string Prefix(std::string_view text, std::size_t count, bool styleTags = true);
};
