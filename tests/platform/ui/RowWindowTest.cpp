#include "platform/ui/RowWindow.h"

#include <gtest/gtest.h>

TEST(RowWindowTest, VisibleRowsIncludeEveryRowPartlyInView)
{
    // Rows of 100 with gaps of 10: row i spans [110 i, 110 i + 100).
    const RowWindow rows(100, 10, 50);
    struct Case {
        float position;
        float view;
        RowWindow::Range expected;
    };
    for (const Case& c : {
             Case{0, 300, {0, 3}}, Case{0, 330, {0, 3}}, // ends exactly where row 3 begins
             Case{0, 331, {0, 4}}, Case{100, 10, {}}, // only the gap after row 0
             Case{105, 300, {1, 4}}, // starts in a gap
             Case{-80, 300, {0, 2}}, // pulled past the start
             Case{5200, 300, {47, 50}}, Case{5600, 300, {}}, // beyond the end
         }) {
        SCOPED_TRACE(testing::Message() << c.position << " + " << c.view);
        EXPECT_EQ(rows.Visible(c.position, c.view), c.expected);
    }
    EXPECT_EQ(RowWindow(100, 10, 0).Visible(0, 300), RowWindow::Range{});
}

TEST(RowWindowTest, CentredPositionStaysWithinTheEnds)
{
    const RowWindow rows(100, 0, 10000);
    EXPECT_FLOAT_EQ(rows.ContentLength(), 1000000);
    EXPECT_FLOAT_EQ(rows.CentredPosition(50, 400), 50 * 100 + 50 - 200);
    EXPECT_FLOAT_EQ(rows.CentredPosition(0, 400), 0);
    EXPECT_FLOAT_EQ(rows.CentredPosition(9999, 400), 1000000 - 400);
    EXPECT_FLOAT_EQ(rows.CentredPosition(20000, 400), 1000000 - 400);
    // Fewer rows than fill the view never scroll.
    EXPECT_FLOAT_EQ(RowWindow(100, 0, 3).CentredPosition(2, 400), 0);
}
