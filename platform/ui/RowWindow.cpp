/*
 * Computes which equal rows a scrolled window touches and where to scroll to centre one. The
 * constructor raises negative inputs to 0, and the other methods rely on that.
 */
#include "platform/ui/RowWindow.h"

#include <algorithm>
#include <cmath>

RowWindow::RowWindow(float rowHeight, float spacing, int count)
    : _rowHeight(std::max(0.0f, rowHeight)), _spacing(std::max(0.0f, spacing)), _count(std::max(0, count))
{}

float RowWindow::ContentLength() const { return _count == 0 ? 0 : _count * _rowHeight + (_count - 1) * _spacing; }

float RowWindow::RowTop(int index) const { return index * Pitch(); }

RowWindow::Range RowWindow::Visible(float position, float viewLength) const
{
    if (_count == 0 || Pitch() <= 0 || viewLength <= 0) {
        return {};
    }
    const float top = std::max(0.0f, position);
    const float bottom = std::min(ContentLength(), position + viewLength);
    if (bottom <= top) {
        return {};
    }
    // A window that starts inside the gap below a row does not show that row.
    int first = static_cast<int>(std::floor(top / Pitch()));
    // With rows of 100 and a gap of 10, a top of 105 floors to row 0, which ended at 100, so row 1
    // is first.
    if (top - RowTop(first) >= _rowHeight) {
        ++first;
    }
    int last = static_cast<int>(std::ceil(bottom / Pitch()));
    if (bottom <= RowTop(last - 1)) {
        --last;
    }
    first = std::clamp(first, 0, _count);
    last = std::clamp(last, first, _count);
    // A window wholly inside a gap, such as 102 to 108, gives 1 for both ends.
    if (first == last) {
        return {};
    }
    return {first, last};
}

float RowWindow::CentredPosition(int index, float viewLength) const
{
    // Row 5 of height 100 without gaps has its centre at 550, so a view of 300 scrolls to 400 if
    // the content is long enough.
    const float centre = RowTop(std::clamp(index, 0, std::max(0, _count - 1))) + _rowHeight / 2;
    const float max = std::max(0.0f, ContentLength() - viewLength);
    return std::clamp(centre - viewLength / 2, 0.0f, max);
}
