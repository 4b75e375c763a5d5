#pragma once

#include <functional>

#include "platform/ui/ScrollPhysics.h"
#include "platform/ui/SnapGrid.h"

// The motion of a snapping wheel: it scrolls like a list, and once let go and slow enough
// it glides to the nearest item and rests with that item in the middle.
class SnapScroller {
public:
    SnapScroller();

    // Speed in items per second below which a released wheel starts to settle.
    float snapSpeed = 4;
    // Seconds the settling glide takes, about.
    float snapTime = 0.1f;

    void SetItems(float itemSize, int count);
    const SnapGrid& Grid() const { return _grid; }

    float Position() const { return _physics.Position(); }
    // The item nearest the middle now; -1 when there are no items.
    int CentredItem() const { return _grid.Nearest(_physics.Position()); }
    bool IsAtRest() const;

    // Puts the wheel on an item at once.
    void JumpTo(int index);

    void BeginDrag(float pointer);
    void Drag(float pointer);
    void EndDrag();
    void Scroll(float steps);

    void Step(float dt);

    // Raised whenever the item in the middle changes and again when the wheel comes to
    // rest, with that item's index.
    std::function<void(int)> onCentred;

private:
    void Notify();

    SnapGrid _grid;
    ScrollPhysics _physics;
    bool _settling = false;
    int _target = -1;
    int _lastCentred = -1;
    float _snapVelocity = 0;
};
