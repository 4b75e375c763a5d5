/*
 * Moves a scroll position along one axis in answer to pointer drags, wheel steps and elapsed time.
 * SetLengths gives the range that Clamp works with. During a drag, Drag places the position while
 * Step measures its speed; after EndDrag, Step turns that speed into coasting or a spring back.
 * The position and velocity are shared by all of these, so the lengths have to be set first, and
 * Step has to run during a drag too, or the content is let go with no speed.
 */
#include "platform/ui/ScrollPhysics.h"

#include <algorithm>
#include <cmath>

namespace {

// Speeds below this many units per second count as stopped, so motion ends.
constexpr float REST_SPEED = 1;

} // namespace

void ScrollPhysics::SetLengths(float contentLength, float viewLength)
{
    _contentLength = std::max(0.0f, contentLength);
    _viewLength = std::max(0.0f, viewLength);
    // Elastic content left past an end by shorter lengths is not moved here; Step springs it back.
    if (movementType == MovementType::Clamped) {
        _position = Clamp(_position);
    }
}

float ScrollPhysics::MaxPosition() const { return std::max(0.0f, _contentLength - _viewLength); }

float ScrollPhysics::Clamp(float position) const { return std::clamp(position, 0.0f, MaxPosition()); }

void ScrollPhysics::SetPosition(float position)
{
    _position = movementType == MovementType::Clamped ? Clamp(position) : position;
    _previousPosition = _position;
}

float ScrollPhysics::NormalizedPosition() const
{
    const float max = MaxPosition();
    if (max <= 0) {
        return 1;
    }
    return 1 - _position / max;
}

void ScrollPhysics::SetNormalizedPosition(float value) { SetPosition((1 - value) * MaxPosition()); }

float ScrollPhysics::RubberDelta(float overStretch) const
{
    // Avoids dividing by zero. A view of no length has no stretch, so an elastic drag stops dead
    // at the ends.
    if (_viewLength <= 0) {
        return 0;
    }
    // Pulling further gives less and less, never more than one view's length.
    const float sign = overStretch < 0 ? -1.0f : 1.0f;
    // With a view of 100, a pull of 100 past the end shows as (1 - 1 / 1.55) * 100, about 35
    // units.
    return (1 - 1 / (std::abs(overStretch) * 0.55f / _viewLength + 1)) * _viewLength * sign;
}

void ScrollPhysics::BeginDrag(float pointer)
{
    _dragging = true;
    _dragStartPointer = pointer;
    _dragStartPosition = _position;
    _previousPosition = _position;
    _velocity = 0;
}

void ScrollPhysics::Drag(float pointer)
{
    if (!_dragging) {
        return;
    }
    // Measured from where the drag began, not from the last event, so the rubber reduction is
    // applied once and does not pile up.
    const float raw = _dragStartPosition + (pointer - _dragStartPointer);
    switch (movementType) {
    case MovementType::Unrestricted: _position = raw; break;
    case MovementType::Clamped: _position = Clamp(raw); break;
    case MovementType::Elastic: {
        const float inside = Clamp(raw);
        _position = inside + RubberDelta(raw - inside);
        break;
    }
    }
}

void ScrollPhysics::EndDrag() { _dragging = false; }

void ScrollPhysics::Scroll(float steps)
{
    float target = _position - steps * scrollSensitivity;
    if (movementType == MovementType::Clamped) {
        target = Clamp(target);
    }
    _position = target;
}

void ScrollPhysics::Step(float dt)
{
    if (dt <= 0) {
        return;
    }
    if (_dragging) {
        // The speed at release follows the last moments of the drag.
        if (inertia) {
            const float dragSpeed = (_position - _previousPosition) / dt;
            // Blending evens out jerky pointer events. At dt 0.02 a fifth of the difference is
            // taken, so a drag at 500 units per second lifts the speed from 0 to 100; from 0.1
            // seconds up, all of it.
            _velocity += (dragSpeed - _velocity) * std::min(1.0f, dt * 10);
        }
        _previousPosition = _position;
        return;
    }
    // Zero within the range, positive before the start, negative past the end; adding it to the
    // position gives the nearer end.
    const float offset = Clamp(_position) - _position;
    if (movementType == MovementType::Elastic && offset != 0) {
        _position = SmoothDamp(_position, _position + offset, _velocity, elasticity, dt);
        if (std::abs(_velocity) < REST_SPEED) {
            _velocity = 0;
        }
        // Half a unit from the end cannot be seen; calling it there lets the spring rest.
        if (std::abs(Clamp(_position) - _position) < 0.5f) {
            _position = Clamp(_position);
            _velocity = 0;
        }
    } else if (inertia && _velocity != 0) {
        // The power makes braking independent of the frame rate: at 0.135, a speed of 1000 is 135
        // after one second, however many steps that took.
        _velocity *= std::pow(decelerationRate, dt);
        if (std::abs(_velocity) < REST_SPEED) {
            _velocity = 0;
        }
        _position += _velocity * dt;
    } else {
        _velocity = 0;
    }
    if (movementType == MovementType::Clamped) {
        const float clamped = Clamp(_position);
        if (clamped != _position) {
            _position = clamped;
            // Without this, IsMoving would go on reporting motion while the content presses
            // against the end.
            _velocity = 0;
        }
    }
    _previousPosition = _position;
}

bool ScrollPhysics::IsMoving() const
{
    // Stretched elastic content counts as moving even at zero speed, since the next Step outside a
    // drag pulls it back.
    return _velocity != 0 || (movementType == MovementType::Elastic && Clamp(_position) != _position);
}

float ScrollPhysics::SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt)
{
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = (output - target) / dt;
    }
    return output;
}
