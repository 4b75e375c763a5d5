#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// JSON from files that outside hands can reach. Everything that walks a value
// afterwards (building, describing, saving, decoding) recurses with its depth, so a
// value nested deeper than any real file is refused while it is read.
class JsonText {
public:
    static constexpr int MAX_DEPTH = 256;
    // Far above any file the program writes or a player writes by hand; readers take
    // files with Resources::ReadFile(path, MAX_FILE_BYTES).
    static constexpr std::size_t MAX_FILE_BYTES = 16U << 20;

    // Throws JsonText::Error for bad syntax, a number out of range or nesting
    // beyond MAX_DEPTH; the message names no file, so callers add theirs.
    static nlohmann::json Parse(std::string_view text);
    // A whole number within [min, max]; nothing for a fraction, a text or a number
    // beyond the range (1e30, 18446744073709551615), which a plain get<> would wrap.
    static std::optional<std::int64_t> Integer(const nlohmann::json& value, std::int64_t min, std::int64_t max);

    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };
};
