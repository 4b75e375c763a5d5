/*
 * Turns dotted decimal text into a list of numbers, orders two such lists part by part, and writes
 * one back as text. Parse rejects the whole text on the first fault instead of returning a partial
 * version.
 */
#include "home/AppVersion.h"

#include <limits>

std::optional<AppVersion> AppVersion::Parse(std::string_view text)
{
    AppVersion version;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        const std::string_view part =
            text.substr(start, dot == std::string_view::npos ? text.size() - start : dot - start);
        // An empty part covers "", "1..2" and a trailing dot as in "1.2.".
        if (part.empty() || version._parts.size() == MAX_PARTS) {
            return std::nullopt;
        }
        long long value = 0;
        for (char c : part) {
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            value = value * 10 + (c - '0');
            // Tested after each digit, so `value` cannot overflow long long; 2147483647 passes and
            // 2147483648 is refused.
            if (value > std::numeric_limits<int>::max()) {
                return std::nullopt;
            }
        }
        version._parts.push_back(static_cast<int>(value));
        if (dot == std::string_view::npos) {
            break;
        }
        start = dot + 1;
    }
    if (version._parts.size() < MIN_PARTS) {
        return std::nullopt;
    }
    return version;
}

int AppVersion::CompareTo(const AppVersion& other) const
{
    for (std::size_t i = 0; i < MAX_PARTS; ++i) {
        const bool mine = i < _parts.size();
        const bool theirs = i < other._parts.size();
        if (!mine && !theirs) {
            return 0;
        }
        // With equal leading parts the longer version is higher, even if the extra part is 0.
        if (mine != theirs) {
            return mine ? 1 : -1;
        }
        // Parts compare as numbers, so 10 ranks above 9.
        if (_parts[i] != other._parts[i]) {
            return _parts[i] < other._parts[i] ? -1 : 1;
        }
    }
    return 0;
}

std::string AppVersion::ToString() const
{
    std::string text;
    for (std::size_t i = 0; i < _parts.size(); ++i) {
        // Leading zeros are lost in parsing: a part read as "02" is written as "2".
        text += (i ? "." : "") + std::to_string(_parts[i]);
    }
    return text;
}
