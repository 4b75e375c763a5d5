/*
 * Lays the label out at the scale the canvas gives for the present window, then checks the result
 * with gtest expectations that quote the label's text.
 */
#include "tests/support/LabelFit.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "platform/render/TextLayout.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

void LabelFit::ExpectOnePlainLineInItsBox(Text& label)
{
    const float scale = Canvas::ScaleFactorFor(Screen::Width(), Screen::Height());
    const TextLayout& layout = label.Layout(scale);
    EXPECT_FALSE(label.RichText()) << label.GetText();
    ASSERT_EQ(layout.Lines().size(), 1u) << label.GetText();
    EXPECT_LE(layout.ContentSize().x, label.Placement().rect.width + 0.5f) << label.GetText();
    // Runs carry scaled sizes, so the limit is scaled as well. A font size of 20 with best fit up
    // to 30 allows 45 at scale 1.5.
    const long largest = std::lround(std::max(label.FontSize(), label.BestFit() ? label.MaxSize() : 0) * scale);
    for (const TextRun& run : layout.Runs()) {
        EXPECT_LE(run.fontSize, largest) << label.GetText();
        EXPECT_EQ(run.color, label.GetColor()) << label.GetText();
    }
}

std::string LabelFit::LineText(const TextLayout& layout)
{
    std::string text;
    for (const TextRun& run : layout.Runs()) {
        text += run.text;
    }
    return text;
}
