#include "platform/tween/TextReveal.h"

#include <algorithm>

#include "platform/core/Color.h"

namespace {

// Whether the text between '<' and '>' is a tag that labels draw as style: <b>, <i>,
// <color=...>, <size=N> and their closings. Anything else is shown as written, so it
// is typed out like any other text.
bool IsStyleTag(std::string_view body)
{
    if (!body.empty() && body.front() == '/') {
        body.remove_prefix(1);
        return body == "b" || body == "i" || body == "color" || body == "size";
    }
    if (body == "b" || body == "i") {
        return true;
    }
    const auto eq = body.find('=');
    if (eq == std::string_view::npos) {
        return false;
    }
    const auto name = body.substr(0, eq);
    auto value = body.substr(eq + 1);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    if (name == "color") {
        return Color::Parse(value).has_value();
    }
    if (name == "size") {
        return !value.empty() && std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
            value.find_first_not_of('0') != std::string_view::npos;
    }
    return false;
}

// Length of the tag at `at`, or 0 when the '<' there is a plain character.
std::size_t TagLength(std::string_view text, std::size_t at)
{
    if (text[at] != '<') {
        return 0;
    }
    const auto close = text.find('>', at + 1);
    if (close == std::string_view::npos || !IsStyleTag(text.substr(at + 1, close - at - 1))) {
        return 0;
    }
    return close - at + 1;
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
void Walk(std::string_view text, bool styleTags, OnTag onTag, OnChar onChar)
{
    std::size_t i = 0;
    while (i < text.size()) {
        if (std::size_t tag = styleTags ? TagLength(text, i) : 0; tag > 0) {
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

std::size_t TextReveal::VisibleLength(std::string_view text, bool styleTags)
{
    std::size_t count = 0;
    Walk(
        text, styleTags, [](std::string_view) {}, [&](std::string_view) { ++count; });
    return count;
}

std::string TextReveal::Prefix(std::string_view text, std::size_t count, bool styleTags)
{
    std::string out;
    out.reserve(text.size());
    std::size_t shown = 0;
    Walk(
        text, styleTags, [&](std::string_view tag) { out.append(tag); },
        [&](std::string_view ch) {
            if (shown < count) {
                out.append(ch);
                ++shown;
            }
        });
    return out;
}
