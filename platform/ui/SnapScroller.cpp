/*
 * Runs a wheel in two phases: the physics handles dragging and coasting, then a smoothed glide
 * brings one item to the middle. _settling tells Step which phase it is in, and _target is the
 * item being approached or rested on. The glide begins once a released wheel is slow and within
 * the range, or straight away after Scroll. SetItems has to come first, as Step and Scroll do
 * nothing without items.
 */
#include "platform/ui/SnapScroller.h"

#include <cmath>

SnapScroller::SnapScroller() { _physics.movementType = ScrollPhysics::MovementType::Elastic; }

void SnapScroller::SetItems(float itemSize, int count)
{
    _grid = SnapGrid(itemSize, count);
    // The wheel's own positions run from the first item to the last, so the physics sees
    // a view of no length over content as long as that range.
    _physics.SetLengths(_grid.MaxPosition(), 0);
    // Stays by the item nearest the present position when the row is refilled, instead of
    // returning to the first.
    JumpTo(_grid.Nearest(_physics.Position()));
}

bool SnapScroller::IsAtRest() const
{
    // The exact comparison holds because JumpTo and a finished glide store this very PositionOf
    // value.
    return !_settling && !_physics.IsDragging() && !_physics.IsMoving() && _target >= 0 &&
        _physics.Position() == _grid.PositionOf(_target);
}

void SnapScroller::JumpTo(int index)
{
    _settling = false;
    _physics.StopMovement();
    if (_grid.Count() == 0) {
        _target = -1;
        _lastCentred = -1;
        return;
    }
    // The round trip through a position limits the index: with 5 items of a positive size, 9
    // becomes 4.
    _target = _grid.Nearest(_grid.PositionOf(index));
    _physics.SetPosition(_grid.PositionOf(_target));
    // Forgetting the last item makes Notify report even when the same one is centred again.
    _lastCentred = -1;
    Notify();
}

void SnapScroller::BeginDrag(float pointer)
{
    _settling = false;
    _physics.BeginDrag(pointer);
}

void SnapScroller::Drag(float pointer)
{
    _physics.Drag(pointer);
    Notify();
}

void SnapScroller::EndDrag() { _physics.EndDrag(); }

void SnapScroller::Scroll(float steps)
{
    // A wheel step moves one item, and the wheel settles on it.
    if (_grid.Count() == 0) {
        return;
    }
    // Counting from the target lets quick steps add up: two steps of -1 from item 2 lead to 4,
    // even in mid-glide.
    const int from = _settling ? _target : CentredItem();
    _target = _grid.Nearest(_grid.PositionOf(from - static_cast<int>(std::lround(steps))));
    _settling = true;
    _physics.StopMovement();
    _snapVelocity = 0;
}

void SnapScroller::Step(float dt)
{
    if (_grid.Count() == 0 || dt <= 0) {
        return;
    }
    if (_physics.IsDragging()) {
        _physics.Step(dt);
        return;
    }
    if (!_settling) {
        // Taken before the physics moves; without it a resting wheel would settle again on every
        // Step and keep raising onCentred.
        const bool wasResting = IsAtRest();
        _physics.Step(dt);
        const bool inside = _physics.Position() >= 0 && _physics.Position() <= _grid.MaxPosition();
        // Past an end, the spring brings the wheel back first. With items of 40 and the default
        // snapSpeed, settling starts below 160 units per second.
        if (!wasResting && inside && std::abs(_physics.Velocity()) < snapSpeed * _grid.ItemSize()) {
            _settling = true;
            _target = CentredItem();
            // The glide takes over the coasting speed, so the handover causes no jolt.
            _snapVelocity = _physics.Velocity();
            _physics.StopMovement();
        }
    }
    if (_settling) {
        const float goal = _grid.PositionOf(_target);
        float p = ScrollPhysics::SmoothDamp(_physics.Position(), goal, _snapVelocity, snapTime, dt);
        // Within a hundredth of a unit the glide is over; it would never end exactly.
        if (std::abs(p - goal) < 0.01f) {
            p = goal;
        }
        _physics.SetPosition(p);
        if (p == goal) {
            _settling = false;
            _snapVelocity = 0;
            Notify();
            if (onCentred) {
                onCentred(_target);
            }
            return;
        }
    }
    Notify();
}

void SnapScroller::Notify()
{
    const int centred = CentredItem();
    if (centred != _lastCentred) {
        _lastCentred = centred;
        if (centred >= 0 && onCentred) {
            onCentred(centred);
        }
    }
}
