#pragma once

#include <string_view>
#include <vector>

#include "platform/render/TextSpan.h"

// The small tag language of labels: <b>, <i>, <color=#RRGGBB>, <color=#RRGGBBAA>,
// <color=name> and <size=N>, each closed by its </tag>. A tag that is unknown, malformed
// or closes nothing open stays in the text as written; tags left open run to the end.
class RichText {
public:
    // Splits the text into spans, starting from the base look. Adjacent spans with the
    // same look are merged; empty spans are dropped.
    static std::vector<TextSpan> Parse(std::string_view text, const TextSpan& base);
};
