#include "platform/core/JsonText.h"

#include <string>

using nlohmann::json;

namespace {

struct TooDeep {};

// The parser's message quotes what it last read, which may be most of a huge file.
constexpr std::size_t MAX_MESSAGE = 200;

std::string Shortened(std::string message)
{
    if (message.size() > MAX_MESSAGE) {
        message.resize(MAX_MESSAGE);
        // Not in the middle of a character.
        while (!message.empty() && (static_cast<unsigned char>(message.back()) & 0xC0) == 0x80) {
            message.pop_back();
        }
        if (!message.empty() && static_cast<unsigned char>(message.back()) >= 0xC0) {
            message.pop_back();
        }
        message += "...";
    }
    return message;
}

} // namespace

json JsonText::Parse(std::string_view text)
{
    // The parser itself keeps its own stack; only the depth it reports is checked.
    auto limit = [](int depth, json::parse_event_t, json&) {
        if (depth > MAX_DEPTH) {
            throw TooDeep{};
        }
        return true;
    };
    try {
        return json::parse(text.begin(), text.end(), limit);
    } catch (const TooDeep&) {
        throw Error("nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
    } catch (const json::exception& e) {
        throw Error(Shortened(e.what()));
    }
}

std::optional<std::int64_t> JsonText::Integer(const json& value, std::int64_t min, std::int64_t max)
{
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (max < 0 || n > static_cast<std::uint64_t>(max)) {
            return std::nullopt;
        }
        const auto v = static_cast<std::int64_t>(n);
        return v >= min ? std::optional(v) : std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        return v >= min && v <= max ? std::optional(v) : std::nullopt;
    }
    return std::nullopt;
}
