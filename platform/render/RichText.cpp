/*
 * Turns tagged label text into styled spans in one pass from left to right. Parse gathers
 * characters in a pending buffer under a current look; an accepted tag first flushes that buffer
 * into a span, then changes the look. An opening tag pushes the look it replaces onto a stack and
 * its closing tag pops it back, so nested tags undo in reverse order.
 */
#include "platform/render/RichText.h"

#include <charconv>
#include <string>

namespace {

enum class TagKind {
    Bold,
    Italic,
    Color,
    Size
};

// The look saved here is restored whole on closing, so a nested colour or size returns to the
// outer tag's value, not to the base.
struct OpenTag {
    TagKind kind;
    TextSpan before;
};

std::string_view Unquote(std::string_view v)
{
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

// Reads an opening tag's name and value into the look it gives; false when it is none of ours.
bool ApplyOpening(std::string_view body, TextSpan& look, TagKind& kind)
{
    if (body == "b") {
        kind = TagKind::Bold;
        look.style = look.style | FontStyle::Bold;
        return true;
    }
    if (body == "i") {
        kind = TagKind::Italic;
        look.style = look.style | FontStyle::Italic;
        return true;
    }
    std::size_t eq = body.find('=');
    if (eq == std::string_view::npos) {
        return false;
    }
    std::string_view name = body.substr(0, eq);
    std::string_view value = Unquote(body.substr(eq + 1));
    if (name == "color") {
        auto color = Color::Parse(value);
        if (!color) {
            return false;
        }
        kind = TagKind::Color;
        look.color = *color;
        return true;
    }
    if (name == "size") {
        int size = 0;
        auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
        // from_chars stops at the first character that is no digit, so 12px leaves end short of
        // the value and is refused, as is a number too large for int.
        if (error != std::errc() || end != value.data() + value.size() || size <= 0) {
            return false;
        }
        kind = TagKind::Size;
        look.fontSize = size;
        return true;
    }
    return false;
}

bool Closes(std::string_view name, TagKind kind)
{
    switch (kind) {
    case TagKind::Bold: return name == "b";
    case TagKind::Italic: return name == "i";
    case TagKind::Color: return name == "color";
    case TagKind::Size: return name == "size";
    }
    return false;
}

} // namespace

std::vector<TextSpan> RichText::Parse(std::string_view text, const TextSpan& base)
{
    std::vector<TextSpan> spans;
    std::vector<OpenTag> open;
    TextSpan look = base;
    look.text.clear();
    std::string pending;

    auto flush = [&] {
        if (pending.empty()) {
            return;
        }
        // When a bold pair encloses nothing, the text after it has the same look as the text
        // before, so it joins that span.
        if (!spans.empty() && spans.back().style == look.style && spans.back().color == look.color &&
            spans.back().fontSize == look.fontSize) {
            spans.back().text += pending;
        } else {
            TextSpan span = look;
            span.text = std::move(pending);
            spans.push_back(std::move(span));
        }
        pending.clear();
    };

    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        std::size_t close = c == '<' ? text.find('>', i + 1) : std::string_view::npos;
        if (close == std::string_view::npos) {
            pending += c;
            ++i;
            continue;
        }
        std::string_view body = text.substr(i + 1, close - i - 1);
        bool handled = false;
        if (!body.empty() && body[0] == '/') {
            // Only the innermost open tag can close: with bold, then italic open, a closing b
            // stays as text.
            if (!open.empty() && Closes(body.substr(1), open.back().kind)) {
                flush();
                look = open.back().before;
                open.pop_back();
                handled = true;
            }
        } else {
            TextSpan next = look;
            TagKind kind{};
            if (ApplyOpening(body, next, kind)) {
                flush();
                open.push_back({kind, look});
                look = next;
                handled = true;
            }
        }
        if (handled) {
            i = close + 1;
        } else {
            // Only the '<' becomes text and the scan resumes right after it, so a stray '<' whose
            // search ran on to a later tag's '>' does not swallow that tag.
            pending += c;
            ++i;
        }
    }
    flush();
    return spans;
}
