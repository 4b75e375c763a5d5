#pragma once

#include "home/NoteBubbleAnimation.h"
#include "platform/tween/Sequence.h"

// The goal bubble: pops in when hidden, and hops in place either way.
class SessionBubbleAnimation : public NoteBubbleAnimation {
public:
    static constexpr float JUMP_POWER = 20;

    void ShowAnimation() override;

private:
    Sequence _sequence;
};
