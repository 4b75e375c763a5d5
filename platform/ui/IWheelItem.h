#pragma once

// A component of an item that a wheel makes from its range: it takes the value the
// item stands for before the item wakes.
class IWheelItem {
public:
    virtual ~IWheelItem() = default;
    virtual void SetWheelValue(int value) = 0;
};
