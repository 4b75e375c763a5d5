/*
 * Checks that a long list keeps row objects only for the indices in view and binds them to new
 * indices as it scrolls. Generate() records each index handed to the bind callback, and
 * ExpectRowsInView() compares the list's active rows with the expected range and their places on
 * screen. Tests clear the record before a step to see just the bindings that step caused.
 */
#include "platform/ui/RecyclingList.h"

#include <set>
#include <vector>

#include "platform/ui/RecyclingListRow.h"
#include "tests/platform/ui/ListFixture.h"

namespace {

// 100-pixel rows in the 1000-pixel view: ten rows fill it.
class RecyclingListTest : public ListFixture {
protected:
    void SetUp() override
    {
        // The base fixture creates the view and scroll that the list is attached to, so it has to
        // run first.
        ListFixture::SetUp();
        // The height of 100 here is the row pitch that the position checks and expected ranges
        // count on.
        WriteTemplate("Prefabs/Rows/Row", R"({"name": "Row", "rect": {"sizeDelta": [800, 100]},
            "components": [{"type": "RecyclingListRow"}, {"type": "Image"}]})");
        list = view->AddComponent<RecyclingList>();
        list->scrollRect = scroll;
        FrameLoop::RunFrame();
    }

    void Generate(int count)
    {
        list->Generate(count, "Prefabs/Rows/Row", [this](int index, RecyclingListRow* row) {
            bound.push_back(index);
            // The row must already know its index when the callback runs.
            EXPECT_EQ(row->Index(), index);
        });
    }

    // Every active row sits where its index belongs, and only rows in view are active.
    void ExpectRowsInView(int first, int end)
    {
        std::set<int> indices;
        for (auto& [index, row] : list->ActiveRows()) {
            indices.insert(index);
            ASSERT_TRUE(row);
            EXPECT_TRUE(row->GameObject()->ActiveInHierarchy());
            EXPECT_EQ(row->Index(), index);
            // Screen y grows downwards, so scrolling lifts rows: at scroll 600, row 6 has its top
            // at 460 + 600 - 600 = 460, the top of the view.
            const float top = VIEW_TOP + index * 100.0f - scroll->ScrollPosition();
            EXPECT_NEAR(row->Transform()->ScreenCorners()[1].y, top, 0.05) << index;
        }
        std::set<int> expected;
        for (int i = first; i < end; ++i) {
            expected.insert(i);
        }
        EXPECT_EQ(indices, expected);
        int activeChildren = 0;
        for (std::size_t i = 0; i < content->GameObject()->ChildCount(); ++i) {
            activeChildren += content->GameObject()->Child(i)->ActiveSelf() ? 1 : 0;
        }
        // Counts the children themselves, which catches a row left active after the list has
        // dropped it from its map.
        EXPECT_EQ(activeChildren, end - first);
    }

    RecyclingList* list = nullptr;
    std::vector<int> bound;
};

} // namespace

TEST_F(RecyclingListTest, TenThousandRowsMakeOnlyTheVisibleOnes)
{
    Generate(10000);
    EXPECT_FLOAT_EQ(content->Size().y, 1000000);
    ExpectRowsInView(0, 10);
    EXPECT_EQ(bound, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Ten rows fill the view exactly; at an offset between rows, an eleventh is partly visible.
    EXPECT_LE(list->CreatedRowCount(), 11);
}

TEST_F(RecyclingListTest, ScrollingRebindsPooledRowsToTheNewIndices)
{
    Generate(10000);
    bound.clear();
    Wheel({540, 960}, -10); // 600 pixels down the list
    ExpectRowsInView(6, 16);
    // Rows 6 to 9 stayed in view and are not bound again; only the six that came in are.
    EXPECT_EQ(bound, (std::vector<int>{10, 11, 12, 13, 14, 15}));

    // A fling through the real input path, then coasting on the engine clock.
    Drag({540, 1400}, {540, 500}, 6);
    FrameLoop::RunFor(3);
    const float at = scroll->ScrollPosition();
    // The wheel gave 600 and the drag covers 900, so a position past 1500 shows that the list
    // coasted on after release.
    EXPECT_GT(at, 1500);
    const int first = static_cast<int>(at / 100);
    // Rounding up includes a last row that is partly in view: at 1550 the range is 15 up to but
    // not including 26.
    const int end = static_cast<int>(std::ceil((at + 1000) / 100));
    ExpectRowsInView(first, end);
    for (int i = first; i < end; ++i) {
        // The record still holds the wheel step's bindings, so a row bound then and still active
        // counts too.
        EXPECT_NE(std::find(bound.begin(), bound.end(), i), bound.end()) << i;
    }
    EXPECT_LE(list->CreatedRowCount(), 12);
}

TEST_F(RecyclingListTest, JumpCentresTheRow)
{
    Generate(10000);
    list->JumpTo(5000);
    EXPECT_FLOAT_EQ(scroll->ScrollPosition(), 5000 * 100 + 50 - 500);
    // The view spans 499550 to 500550 and cuts through rows 4995 and 5005, which makes eleven
    // rows.
    ExpectRowsInView(4995, 5006);
    EXPECT_NEAR(list->ActiveRows().at(5000)->Transform()->ScreenCenter().y, 960, 0.05);
    // Near the end the list goes only as far as its last row.
    list->JumpTo(9999);
    // Centring row 9999 would need 999450, but the furthest position is 999000.
    EXPECT_FLOAT_EQ(scroll->ScrollPosition(), 1000000 - 1000);
    ExpectRowsInView(9990, 10000);
}

TEST_F(RecyclingListTest, ClearRemovesEveryRowAndGenerateStartsAgainAtTheTop)
{
    Generate(10000);
    list->JumpTo(300);
    list->Clear();
    EXPECT_TRUE(list->ActiveRows().empty());
    EXPECT_EQ(content->Size().y, 0);
    ExpectRowsInView(0, 0);

    bound.clear();
    Generate(3);
    EXPECT_EQ(scroll->ScrollPosition(), 0);
    ExpectRowsInView(0, 3);
    EXPECT_EQ(bound, (std::vector<int>{0, 1, 2}));
    EXPECT_LE(list->CreatedRowCount(), 11);
}

TEST_F(RecyclingListTest, RowTemplateWithoutARowIsAClearError)
{
    WriteTemplate("Prefabs/Rows/Plain", R"({"name": "Plain"})");
    // The template has no row component, so Generate must throw before the null callback could
    // matter.
    EXPECT_THROW(list->Generate(5, "Prefabs/Rows/Plain", nullptr), std::runtime_error);
}
