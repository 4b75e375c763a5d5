#pragma once

#include <functional>
#include <memory>

#include "platform/tween/Tween.h"

class SequenceBody;

// A handle to a sequence: tweens and callbacks laid out on one time line, played as one
// tween. Build it in the frame it is made; it starts with the next frame. Its own time
// line runs at an even pace (eases belong to its tweens). On the backward half of a
// yoyo loop values run back but no callback runs.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<SequenceBody> body);

    // After everything added so far.
    Sequence& Append(const Tween& tween);
    // Alongside the tween or callback added last.
    Sequence& Join(const Tween& tween);
    // At `seconds` from the sequence's start.
    Sequence& Insert(double seconds, const Tween& tween);
    Sequence& AppendInterval(double seconds);
    Sequence& AppendCallback(std::function<void()> callback);

private:
    SequenceBody& Sequenced();
};
