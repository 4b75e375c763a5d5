#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/tween/EaseCurves.h"
#include "platform/tween/LoopType.h"

// The shared state and timing of every tween and sequence. Callers hold it through a
// `Tween` handle; the tween manager or a parent sequence drives it.
//
// A tween's time line: its delay once, then `loops` runs of `duration` seconds each
// (-1 loops for endless). Its start values are read when its delay is over, not when it
// is made, so tweens chained on one value follow on from each other.
class TweenBody {
public:
    // Frame times and float durations never add up exactly; a finished run is one
    // that is within this of its end.
    static constexpr double EPSILON = 1e-5;

    virtual ~TweenBody() = default;

    // Settings. Timing is frozen once the tween has started or joined a sequence.
    void SetDelay(double seconds);
    void SetLoops(int count, LoopType type);
    void SetEase(Ease ease) { ease_ = ease; }
    void SetTarget(const void* target) { target_ = target; }
    void SetLink(std::weak_ptr<const void> lifetime);
    void SetPlaying(bool playing) { playing_ = playing; }

    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::function<void()> onKill;

    double Delay() const { return delay_; }
    double Duration() const { return duration_; }
    int Loops() const { return loops_; }
    Ease GetEase() const { return ease_; }
    LoopType GetLoopType() const { return loopType_; }
    const void* Target() const { return target_; }
    bool IsPlaying() const { return playing_ && !dead_; }
    bool IsStarted() const { return started_; }
    bool IsComplete() const { return completed_; }
    bool IsDead() const { return dead_; }
    bool IsLocked() const { return locked_; }
    bool IsInSequence() const { return inSequence_; }
    // Delay plus every loop; infinite for an endless tween.
    double Span();

    // Standalone tweens: the manager moves them on by the frame time.
    void Advance(double deltaTime);
    // Puts the tween at this many seconds from its beginning (delay included).
    // `fire` is false while a parent sequence plays backwards: values move, no
    // callback runs.
    void Goto(double position, bool fire);
    // Jumps to the end, runs the start and completion callbacks that are due, then ends.
    // An endless tween ends at the end of its current loop.
    void Finish();
    // Ends the tween: no more writes, `onKill` runs once.
    void Kill();
    // Ends every tween of `target` inside this one; the count of those ended.
    virtual int KillTarget(const void* target, bool complete);

    // Drops the callbacks and accessors, which may hold the tween's own handle.
    virtual void Release();

    // Freezes the timing; a sequence also lays out its children here.
    virtual void Lock() { locked_ = true; }
    void MarkInSequence() { inSequence_ = true; }

    std::int64_t createdFrame = 0;

protected:
    // Reads the start values; runs once, when the delay is over.
    virtual void Startup() {}
    // Shows loop `loop` at `local` seconds into it; `backward` on the back half of a yoyo.
    virtual void RenderAt(int loop, double local, bool backward, bool fire);
    // Writes the value for this eased progress (0 is the start, 1 the end).
    virtual void Apply(double easedProgress) = 0;
    // Ends the children of a sequence with it.
    virtual void OnDeath() {}

    double duration_ = 0;

private:
    bool LinkExpired() const;

    double delay_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = EaseCurves::DEFAULT_EASE;
    const void* target_ = nullptr;
    std::weak_ptr<const void> link_;
    bool hasLink_ = false;

    bool playing_ = true;
    bool started_ = false;
    bool completed_ = false;
    bool dead_ = false;
    bool locked_ = false;
    bool inSequence_ = false;
    double elapsed_ = 0;
    double lastPosition_ = -1;
    int lastLoop_ = 0;
};
