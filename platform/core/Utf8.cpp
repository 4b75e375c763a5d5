/*
 * Counts, cuts, decodes and filters UTF-8 text held as bytes. CountChars, FirstChars and DropLast
 * step with CharLength, which gives a length for any bytes, so they agree on where characters
 * begin. InvalidAt and PlainLine step with Decode, which also refuses overlong forms, surrogates
 * and values past U+10FFFF. Nothing here keeps state between calls.
 */
#include "platform/core/Utf8.h"

#include <cstdint>
#include <cstring>

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Tabs and line feeds fall under the controls here, so they are dropped rather than turned into
// spaces.
bool IsKeptInALine(char32_t cp)
{
    const bool control = cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
    const bool separator = cp == 0x2028 || cp == 0x2029;
    const bool bidi = cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
        (cp >= 0x2066 && cp <= 0x2069);
    return !control && !separator && !bidi;
}

} // namespace

// `offset` must lie inside the text, since its byte is read first. The result is at least 1, so
// loops that add it to their offset come to an end. C0 and C1 could only begin overlong forms and
// F5 upwards would pass U+10FFFF, so these stay at length 1.
std::size_t Utf8::CharLength(std::string_view text, std::size_t offset)
{
    const auto lead = static_cast<unsigned char>(text[offset]);
    std::size_t length = 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    }
    // A sequence cut off by the end counts byte by byte: E2 82 alone makes two characters.
    if (offset + length > text.size()) {
        return 1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsContinuation(static_cast<unsigned char>(text[offset + i]))) {
            return 1;
        }
    }
    return length;
}

std::size_t Utf8::CountChars(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); i += CharLength(text, i)) {
        ++count;
    }
    return count;
}

// The result views the caller's bytes, so it must not outlive them. A `count` past the end gives
// the whole text.
std::string_view Utf8::FirstChars(std::string_view text, std::size_t count)
{
    std::size_t i = 0;
    for (std::size_t n = 0; n < count && i < text.size(); ++n) {
        i += CharLength(text, i);
    }
    return text.substr(0, i);
}

void Utf8::DropLast(std::string& text)
{
    // Walk forward to find the last character's start: walking back could split a broken
    // sequence differently from how it was counted.
    std::size_t last = 0;
    for (std::size_t i = 0; i < text.size(); i += CharLength(text, i)) {
        last = i;
    }
    text.erase(text.empty() ? 0 : last);
}

bool Utf8::Decode(std::string_view text, std::size_t& offset, char32_t& codePoint)
{
    if (offset >= text.size()) {
        return false;
    }
    const auto lead = static_cast<unsigned char>(text[offset]);
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || offset + static_cast<std::size_t>(extra) >= text.size()) {
        return false;
    }
    static constexpr unsigned char LEAD_MASK[] = {0x7F, 0x1F, 0x0F, 0x07};
    char32_t cp = lead & LEAD_MASK[extra];
    // For C3 A9 the lead leaves 3, and 3 << 6 | 0x29 gives E9.
    for (int k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(text[offset + static_cast<std::size_t>(k)]);
        if (!IsContinuation(c)) {
            return false;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    static constexpr char32_t SMALLEST[] = {0, 0x80, 0x800, 0x10000};
    // C0 80 would decode to 0, below the 0x80 that two bytes must reach, and is refused.
    if (cp < SMALLEST[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return false;
    }
    // The outputs change only here, after the last check.
    offset += static_cast<std::size_t>(extra) + 1;
    codePoint = cp;
    return true;
}

std::size_t Utf8::InvalidAt(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        // Stored and typed texts are nearly all ASCII: eight bytes are looked at together
        // until one of them is not.
        std::uint64_t word;
        if (i + sizeof word <= text.size()) {
            std::memcpy(&word, text.data() + i, sizeof word);
            // The mask picks the top bit of each byte, so byte order does not matter.
            if ((word & 0x8080808080808080ULL) == 0) {
                i += sizeof word;
                continue;
            }
        }
        char32_t cp = 0;
        if (!Decode(text, i, cp)) {
            return i;
        }
    }
    return std::string_view::npos;
}

std::string Utf8::PlainLine(std::string_view text)
{
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        char32_t cp = 0;
        if (!Decode(text, i, cp)) {
            // Only one byte is given up: after E2 41 the lead goes and the A stays.
            ++i;
            continue;
        }
        if (IsKeptInALine(cp)) {
            line.append(text.substr(start, i - start));
        }
    }
    return line;
}
