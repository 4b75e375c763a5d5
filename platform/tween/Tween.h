#pragma once

#include <functional>
#include <memory>

#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"

class TweenBody;

// A handle to a running tween or sequence. Copies refer to the same tween; a handle
// stays safe to use after its tween has ended, and an empty one ignores every call.
// Tweens play by themselves from the next frame on; the setters below are meant to be
// chained right after the tween is made.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenBody> body);

    Tween& SetDelay(double seconds);
    Tween& SetEase(Ease ease);
    // `count` -1 loops for ever.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // The key under which `TweenManager::Kill` finds this tween.
    Tween& SetTarget(const void* target);
    // Ties the tween to an object's life: once the token has expired the tween ends
    // before it would write again, without touching its target.
    Tween& SetLink(std::weak_ptr<const void> lifetime);

    Tween& OnStart(std::function<void()> action);
    Tween& OnUpdate(std::function<void()> action);
    Tween& OnComplete(std::function<void()> action);
    Tween& OnKill(std::function<void()> action);

    // A tween inside a sequence is played by the sequence: these leave it alone, and
    // `Kill` only takes it out of the sequence's play.
    Tween& Play();
    Tween& Pause();
    // Jumps to the end at once (start and completion callbacks run), then ends. An
    // endless tween ends at the end of its current loop.
    void Complete();
    // Ends the tween where it is, or first jumps to its end when `complete` is true.
    // Its completion callback does not run unless it completes; `OnKill` always does.
    void Kill(bool complete = false);

    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    explicit operator bool() const { return _body != nullptr; }

    const std::shared_ptr<TweenBody>& Body() const { return _body; }

private:
    std::shared_ptr<TweenBody> _body;
};
