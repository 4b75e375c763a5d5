#pragma once

#include "platform/scene/Component.h"

// The base of a row that a recycling list shows. The list moves a row object from one
// index to another as it scrolls, so a row keeps nothing that belongs to an index
// except what the list's callback gives it.
class RecyclingListRow : public Component {
public:
    // The index shown now; -1 while the row waits in the pool.
    int Index() const { return _index; }

private:
    friend class RecyclingList;
    int _index = -1;
};
