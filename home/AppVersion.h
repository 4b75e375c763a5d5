#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A dotted release number: major.minor, optionally .build and .revision, each a
// non-negative decimal that fits in 32 signed bits. An absent part ranks below any
// present one, so 1.2 is older than 1.2.0.
class AppVersion {
public:
    static constexpr std::size_t MIN_PARTS = 2;
    static constexpr std::size_t MAX_PARTS = 4;

    // Nothing for a text that is no such number: an empty part, a sign, a space,
    // too few or too many parts, or a part past its range.
    static std::optional<AppVersion> Parse(std::string_view text);

    // -1 when this version is older than `other`, 0 when equal, 1 when newer.
    int CompareTo(const AppVersion& other) const;
    // The parts joined by dots, as many as the text had.
    std::string ToString() const;

private:
    std::vector<int> _parts;
};
