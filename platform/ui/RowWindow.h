#pragma once

// The arithmetic of a list of equal rows seen through a window: which rows show at a
// scroll position, and where to scroll so a row sits in the middle. Positions are
// distances from the top of the content.
class RowWindow {
public:
    RowWindow() = default;
    RowWindow(float rowHeight, float spacing, int count);

    float RowHeight() const { return _rowHeight; }
    int Count() const { return _count; }

    float ContentLength() const;
    // Distance from the top of the content to the top of row `index`.
    float RowTop(int index) const;

    // Rows [First, End) that a window of `viewLength` at `position` shows, even in part.
    // Empty when no row is in view.
    struct Range {
        int First = 0;
        int End = 0;
        bool Contains(int index) const { return index >= First && index < End; }
        bool operator==(const Range&) const = default;
    };
    Range Visible(float position, float viewLength) const;

    // The scroll position that centres row `index`, within the ends of the content.
    float CentredPosition(int index, float viewLength) const;

private:
    float Pitch() const { return _rowHeight + _spacing; }

    float _rowHeight = 0;
    float _spacing = 0;
    int _count = 0;
};
