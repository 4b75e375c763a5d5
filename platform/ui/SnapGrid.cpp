/*
 * Converts between item indices and scroll positions for a row of equal items, holding indices
 * within the row.
 */
#include "platform/ui/SnapGrid.h"

#include <algorithm>
#include <cmath>

SnapGrid::SnapGrid(float itemSize, int count) : _itemSize(std::max(0.0f, itemSize)), _count(std::max(0, count)) {}

float SnapGrid::MaxPosition() const { return _count == 0 ? 0 : (_count - 1) * _itemSize; }

float SnapGrid::PositionOf(int index) const { return std::clamp(index, 0, std::max(0, _count - 1)) * _itemSize; }

int SnapGrid::Nearest(float position) const
{
    if (_count == 0) {
        return -1;
    }
    if (_itemSize <= 0) {
        return 0;
    }
    // With 5 items of size 40, position 95 is 2.375 items along and gives 2; position 500 is held
    // to 4.
    return std::clamp(static_cast<int>(std::lround(position / _itemSize)), 0, _count - 1);
}
