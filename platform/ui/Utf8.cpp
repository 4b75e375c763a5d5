/*
 * Splits UTF-8 text into characters, treating a byte that starts no complete sequence as one
 * character of its own. Counting, cutting and deleting all step through the text with CharLength,
 * so they agree on where every character begins, even in broken text.
 */
#include "platform/ui/Utf8.h"

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

} // namespace

std::size_t Utf8::CharLength(std::string_view text, std::size_t offset)
{
    // The offset must lie inside the text, as the lead byte is read before the length is compared.
    const auto lead = static_cast<unsigned char>(text[offset]);
    std::size_t length = 1;
    // 0xC0, 0xC1 and bytes above 0xF4 never lead valid UTF-8, so they keep length 1.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    }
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
