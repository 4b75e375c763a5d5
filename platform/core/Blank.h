#pragma once

#include <string_view>

// The ASCII white space (space, tab, the line breaks, vertical tab, form feed) that a
// hand-edited table or a stored value may carry around what it means.
class Blank {
public:
    static constexpr bool Is(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

    static constexpr std::string_view Trim(std::string_view text)
    {
        while (!text.empty() && Is(text.front())) {
            text.remove_prefix(1);
        }
        while (!text.empty() && Is(text.back())) {
            text.remove_suffix(1);
        }
        return text;
    }
};
