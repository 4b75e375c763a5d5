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
    void SetEase(Ease ease) { _ease = ease; }
    void SetTarget(const void* target) { _target = target; }
    void SetLink(std::weak_ptr<const void> lifetime);
    void SetPlaying(bool playing) { _playing = playing; }

    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::function<void()> onKill;

    double Duration() const { return _duration; }
    int Loops() const { return _loops; }
    LoopType GetLoopType() const { return _loopType; }
    const void* Target() const { return _target; }
    bool IsPlaying() const { return _playing && !_dead; }
    bool IsStarted() const { return _started; }
    bool IsComplete() const { return _completed; }
    bool IsDead() const { return _dead; }
    bool IsLocked() const { return _locked; }
    bool IsInSequence() const { return _inSequence; }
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
    virtual void Lock() { _locked = true; }
    void MarkInSequence() { _inSequence = true; }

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

    double _duration = 0;

private:
    bool LinkExpired() const;

    double _delay = 0;
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    Ease _ease = EaseCurves::DEFAULT_EASE;
    const void* _target = nullptr;
    std::weak_ptr<const void> _link;
    bool _hasLink = false;

    bool _playing = true;
    bool _started = false;
    bool _completed = false;
    bool _dead = false;
    bool _locked = false;
    bool _inSequence = false;
    double _elapsed = 0;
    double _lastPosition = -1;
    int _lastLoop = 0;
};
