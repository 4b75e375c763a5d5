#include "platform/tween/TextReveal.h"

#include <cctype>

namespace {

// Length of the tag at `at`, or 0 when the '<' there is a plain character.
std::size_t TagLength(std::string_view text, std::size_t at)
{
    if (text[at] != '<') {
        return 0;
    }
    std::size_t i = at + 1;
    if (i < text.size() && text[i] == '/') {
        ++i;
    }
    if (i >= text.size() || !(std::isalpha(static_cast<unsigned char>(text[i])) || text[i] == '#')) {
        return 0;
    }
    for (; i < text.size(); ++i) {
        if (text[i] == '>') {
            return i - at + 1;
        }
        if (text[i] == '<') {
            return 0;
        }
    }
    return 0;
}

// Bytes in the UTF-8 character that starts with this byte; a stray byte counts as one.
std::size_t CharLength(unsigned char lead)
{
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    if (lead >= 0xC0) {
        return 2;
    }
    return 1;
}

template <typename OnTag, typename OnChar>
void Walk(std::string_view text, OnTag onTag, OnChar onChar)
{
    std::size_t i = 0;
    while (i < text.size()) {
        if (std::size_t tag = TagLength(text, i); tag > 0) {
            onTag(text.substr(i, tag));
            i += tag;
            continue;
        }
        std::size_t length = CharLength(static_cast<unsigned char>(text[i]));
        if (i + length > text.size()) {
            length = text.size() - i;
        }
        onChar(text.substr(i, length));
        i += length;
    }
}

} // namespace

std::size_t TextReveal::VisibleLength(std::string_view text)
{
    std::size_t count = 0;
    Walk(text, [](std::string_view) {}, [&](std::string_view) { ++count; });
    return count;
}

std::string TextReveal::Prefix(std::string_view text, std::size_t count)
{
    std::string out;
    out.reserve(text.size());
    std::size_t shown = 0;
    Walk(
        text, [&](std::string_view tag) { out.append(tag); },
        [&](std::string_view ch) {
            if (shown < count) {
                out.append(ch);
                ++shown;
            }
        });
    return out;
}
