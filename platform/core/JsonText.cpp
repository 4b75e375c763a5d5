#include "platform/core/JsonText.h"

#include <string>

using nlohmann::json;

namespace {

struct TooDeep {};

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
        throw Error(e.what());
    }
}
