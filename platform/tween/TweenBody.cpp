/*
 * Moves a tween along its time line, turning a position in seconds into a loop, a time within it
 * and an eased progress. Advance adds up frame time for Goto, which a parent may also drive
 * directly. Goto runs Startup once, renders through RenderAt and Apply, and fires start, update
 * and complete in that order. Finish jumps to the end by the same path before it calls Kill. A
 * callback may kill the tween, so Goto checks _dead before it goes on to further work.
 */
#include "platform/tween/TweenBody.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

void TweenBody::SetDelay(double seconds)
{
    if (_locked) {
        throw std::logic_error("a tween's delay cannot change once it has started or joined a sequence");
    }
    _delay = std::max(0.0, seconds);
}

void TweenBody::SetLoops(int count, LoopType type)
{
    if (_locked) {
        throw std::logic_error("a tween's loops cannot change once it has started or joined a sequence");
    }
    // Any negative count means endless and 0 becomes 1: -5 is stored as -1.
    _loops = count < 0 ? -1 : std::max(1, count);
    _loopType = type;
}

void TweenBody::SetLink(std::weak_ptr<const void> lifetime)
{
    _link = std::move(lifetime);
    _hasLink = true;
}

bool TweenBody::LinkExpired() const { return _hasLink && _link.expired(); }

double TweenBody::Span()
{
    Lock();
    if (_loops < 0) {
        return std::numeric_limits<double>::infinity();
    }
    return _delay + _duration * _loops;
}

void TweenBody::Advance(double deltaTime)
{
    _elapsed += deltaTime;
    Goto(_elapsed, true);
    // Goto leaves a completed tween alive, so that a parent can move it back; a standalone one
    // ends here.
    if (_completed && !_dead) {
        Kill();
    }
}

void TweenBody::Goto(double position, bool fire)
{
    if (_dead) {
        return;
    }
    // The object this tween belongs to is gone: end without touching it.
    if (LinkExpired()) {
        Kill();
        return;
    }
    // _lastPosition starts at -1, so a first call at 0 still renders.
    if (position == _lastPosition) {
        return;
    }
    _lastPosition = position;
    Lock();

    if (position < _delay - EPSILON) {
        // Only a parent playing backwards brings a started tween back into its delay.
        if (_started) {
            _completed = false;
            RenderAt(0, 0, false, false);
        }
        return;
    }
    if (!_started) {
        _started = true;
        Startup();
        if (fire && onStart) {
            onStart();
        }
        if (_dead) {
            return;
        }
    }

    const double t = position - _delay;
    bool finished = false;
    int loop = 0;
    double local = 0;
    // A run of no length would divide by zero below, so it finishes at once on its last loop, or
    // on loop 0 when endless.
    if (_duration <= EPSILON) {
        finished = true;
        loop = std::max(_loops, 1) - 1;
        local = _duration;
    } else if (_loops >= 0 && t >= _duration * _loops - EPSILON) {
        finished = true;
        loop = _loops - 1;
        local = _duration;
    } else {
        // With delay 1, duration 2 and 3 loops, position 4.5 gives t 3.5, loop 1 and local 1.5; a
        // yoyo plays that loop backwards, so progress 0.75 becomes 0.25. Within EPSILON of a
        // boundary the next loop already counts, and the clamp lifts the slightly negative local
        // to 0.
        loop = static_cast<int>(std::floor((t + EPSILON) / _duration));
        local = std::clamp(t - loop * _duration, 0.0, _duration);
    }
    _lastLoop = loop;
    const bool backward = _loopType == LoopType::Yoyo && loop % 2 == 1;
    RenderAt(loop, local, backward, fire);
    if (_dead) {
        return;
    }
    if (fire && onUpdate) {
        onUpdate();
        if (_dead) {
            return;
        }
    }
    if (!finished) {
        _completed = false;
    } else if (!_completed) {
        _completed = true;
        if (fire && onComplete) {
            onComplete();
        }
    }
}

void TweenBody::RenderAt(int, double local, bool backward, bool)
{
    double progress = _duration <= EPSILON ? 1.0 : local / _duration;
    if (backward) {
        progress = 1.0 - progress;
    }
    Apply(EaseCurves::Evaluate(_ease, progress));
}

void TweenBody::Finish()
{
    if (_dead) {
        return;
    }
    Lock();
    // An endless tween needs a finite end to jump to: if loop 2 was shown last, it gets 3 loops.
    if (_loops < 0) {
        _loops = _started ? _lastLoop + 1 : 1;
    }
    try {
        Goto(Span(), true);
    } catch (...) {
        // A failing callback must not leave a finished tween to run on from where it was.
        Kill();
        throw;
    }
    Kill();
}

void TweenBody::Kill()
{
    if (_dead) {
        return;
    }
    // Set before the hooks run, so a Kill made from inside onKill returns at once and onKill runs
    // only once.
    _dead = true;
    _playing = false;
    OnDeath();
    if (onKill) {
        onKill();
    }
}

int TweenBody::KillTarget(const void* target, bool complete)
{
    if (_dead || _target != target) {
        return 0;
    }
    if (complete) {
        Finish();
    } else {
        Kill();
    }
    return 1;
}

void TweenBody::Release()
{
    onStart = nullptr;
    onUpdate = nullptr;
    onComplete = nullptr;
    onKill = nullptr;
}
