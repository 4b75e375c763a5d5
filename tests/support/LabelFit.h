#pragma once

#include <string>

class Text;
class TextLayout;

// Checks on a label that shows what a player or a peer wrote.
class LabelFit {
public:
    // Drawn as written (no markup read: one colour, no size beyond the label's own) on
    // one line inside its box, at the window's present scale.
    static void ExpectOnePlainLineInItsBox(Text& label);
    // The laid-out text of a one-line layout.
    static std::string LineText(const TextLayout& layout);
};
