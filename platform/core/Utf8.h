#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text edited by characters, not bytes. A byte that starts no valid sequence counts as
// one character of its own, so broken input can still be counted and erased.
class Utf8 {
public:
    // The length in bytes of the character that starts at `offset`.
    static std::size_t CharLength(std::string_view text, std::size_t offset);
    static std::size_t CountChars(std::string_view text);
    // The first `count` characters.
    static std::string_view FirstChars(std::string_view text, std::size_t count);
    // Removes the last character; nothing happens to an empty text.
    static void DropLast(std::string& text);

    // Decodes the character at `offset` strictly (no overlong forms, surrogates or values
    // past U+10FFFF) and moves past it; false, with `offset` unmoved, for a broken one.
    static bool Decode(std::string_view text, std::size_t& offset, char32_t& codePoint);
    // Where the text stops being strict UTF-8, as Decode reads it, or npos.
    static std::size_t InvalidAt(std::string_view text);
    // What a player or a peer wrote, as one line of plain characters: broken sequences,
    // control characters, line and paragraph separators and the bidirectional controls
    // are left out, so it can neither break a line nor turn the text around it.
    static std::string PlainLine(std::string_view text);
};
