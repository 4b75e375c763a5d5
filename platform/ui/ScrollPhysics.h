#pragma once

#include <string_view>
#include <utility>

#include "platform/core/EnumNames.h"

// The motion of a scroll view's content along one axis. The position is how far the
// content has been scrolled from its start (0 shows the first part, MaxPosition the
// last); pointer coordinates grow in the direction that scrolls forward. Time comes in
// through Step, so tests drive it frame by frame.
class ScrollPhysics {
public:
    enum class MovementType {
        Unrestricted,
        Elastic,
        Clamped
    };

    MovementType movementType = MovementType::Elastic;
    // Seconds the content takes to spring back into place after being pulled past an end.
    float elasticity = 0.1f;
    bool inertia = true;
    // The fraction of the speed left after one second of coasting.
    float decelerationRate = 0.135f;
    // Distance per wheel step.
    float scrollSensitivity = 60;

    void SetLengths(float contentLength, float viewLength);
    float MaxPosition() const;

    float Position() const { return _position; }
    // Moves the content there; only a clamped view keeps it within the ends.
    void SetPosition(float position);
    float Velocity() const { return _velocity; }
    void StopMovement() { _velocity = 0; }

    // 1 at the start, 0 at the end, as a vertical scroll bar reads. With nothing hidden
    // there is nowhere to go, and the position reads as the start.
    float NormalizedPosition() const;
    void SetNormalizedPosition(float value);

    void BeginDrag(float pointer);
    void Drag(float pointer);
    void EndDrag();
    bool IsDragging() const { return _dragging; }

    // Wheel steps; positive steps scroll back towards the start.
    void Scroll(float steps);

    // Advances the motion by dt seconds: coasting, braking and springing back.
    void Step(float dt);
    // Still coasting or springing back.
    bool IsMoving() const;

    // The critically damped approach of the engine's smoothing, toward target in about
    // smoothTime seconds; velocity carries over between calls.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

private:
    float Clamp(float position) const;
    float RubberDelta(float overStretch) const;

    float _contentLength = 0;
    float _viewLength = 0;
    float _position = 0;
    float _previousPosition = 0;
    float _velocity = 0;
    bool _dragging = false;
    float _dragStartPointer = 0;
    float _dragStartPosition = 0;
};

template <>
struct EnumNames<ScrollPhysics::MovementType> {
    static constexpr std::pair<ScrollPhysics::MovementType, std::string_view> Members[] = {
        {ScrollPhysics::MovementType::Unrestricted, "Unrestricted"},
        {ScrollPhysics::MovementType::Elastic, "Elastic"},
        {ScrollPhysics::MovementType::Clamped, "Clamped"},
    };
};
