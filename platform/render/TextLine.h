#pragma once

// One laid-out line: its top and height in the box, and the width of its visible text.
struct TextLine {
    float y = 0;
    float height = 0;
    float width = 0;
    float baseline = 0;
};
