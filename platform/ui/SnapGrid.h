#pragma once

// Items of one size in a row, any of which can be brought to the middle of a wheel. At
// position 0 the first item is centred; each item further on needs one item size more.
class SnapGrid {
public:
    SnapGrid() = default;
    SnapGrid(float itemSize, int count);

    float ItemSize() const { return _itemSize; }
    int Count() const { return _count; }
    float MaxPosition() const;

    // The position that centres item `index`.
    float PositionOf(int index) const;
    // The item nearest the middle at `position`; -1 when there are no items.
    int Nearest(float position) const;

private:
    float _itemSize = 0;
    int _count = 0;
};
