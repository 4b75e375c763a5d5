#pragma once

#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

// JSON from files that outside hands can reach. Everything that walks a value
// afterwards (building, describing, saving, decoding) recurses with its depth, so a
// value nested deeper than any real file is refused while it is read.
class JsonText {
public:
    static constexpr int MAX_DEPTH = 256;

    // Throws JsonText::Error for bad syntax, a number out of range or nesting
    // beyond MAX_DEPTH; the message names no file, so callers add theirs.
    static nlohmann::json Parse(std::string_view text);

    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };
};
