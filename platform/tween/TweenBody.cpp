#include "platform/tween/TweenBody.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

void TweenBody::SetDelay(double seconds)
{
    if (locked_) {
        throw std::logic_error("a tween's delay cannot change once it has started or joined a sequence");
    }
    delay_ = std::max(0.0, seconds);
}

void TweenBody::SetLoops(int count, LoopType type)
{
    if (locked_) {
        throw std::logic_error("a tween's loops cannot change once it has started or joined a sequence");
    }
    loops_ = count < 0 ? -1 : std::max(1, count);
    loopType_ = type;
}

void TweenBody::SetLink(std::weak_ptr<const void> lifetime)
{
    link_ = std::move(lifetime);
    hasLink_ = true;
}

bool TweenBody::LinkExpired() const { return hasLink_ && link_.expired(); }

double TweenBody::Span()
{
    Lock();
    if (loops_ < 0) {
        return std::numeric_limits<double>::infinity();
    }
    return delay_ + duration_ * loops_;
}

void TweenBody::Advance(double deltaTime)
{
    elapsed_ += deltaTime;
    Goto(elapsed_, true);
    if (completed_ && !dead_) {
        Kill();
    }
}

void TweenBody::Goto(double position, bool fire)
{
    if (dead_) {
        return;
    }
    // The object this tween belongs to is gone: end without touching it.
    if (LinkExpired()) {
        Kill();
        return;
    }
    if (position == lastPosition_) {
        return;
    }
    lastPosition_ = position;
    Lock();

    if (position < delay_ - EPSILON) {
        // Only a parent playing backwards brings a started tween back into its delay.
        if (started_) {
            completed_ = false;
            RenderAt(0, 0, false, false);
        }
        return;
    }
    if (!started_) {
        started_ = true;
        Startup();
        if (fire && onStart) {
            onStart();
        }
        if (dead_) {
            return;
        }
    }

    const double t = position - delay_;
    bool finished = false;
    int loop = 0;
    double local = 0;
    if (duration_ <= EPSILON) {
        finished = true;
        loop = std::max(loops_, 1) - 1;
        local = duration_;
    } else if (loops_ >= 0 && t >= duration_ * loops_ - EPSILON) {
        finished = true;
        loop = loops_ - 1;
        local = duration_;
    } else {
        loop = static_cast<int>(std::floor((t + EPSILON) / duration_));
        local = std::clamp(t - loop * duration_, 0.0, duration_);
    }
    lastLoop_ = loop;
    const bool backward = loopType_ == LoopType::Yoyo && loop % 2 == 1;
    RenderAt(loop, local, backward, fire);
    if (dead_) {
        return;
    }
    if (fire && onUpdate) {
        onUpdate();
        if (dead_) {
            return;
        }
    }
    if (!finished) {
        completed_ = false;
    } else if (!completed_) {
        completed_ = true;
        if (fire && onComplete) {
            onComplete();
        }
    }
}

void TweenBody::RenderAt(int, double local, bool backward, bool)
{
    double progress = duration_ <= EPSILON ? 1.0 : local / duration_;
    if (backward) {
        progress = 1.0 - progress;
    }
    Apply(EaseCurves::Evaluate(ease_, progress));
}

void TweenBody::Finish()
{
    if (dead_) {
        return;
    }
    Lock();
    if (loops_ < 0) {
        loops_ = started_ ? lastLoop_ + 1 : 1;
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
    if (dead_) {
        return;
    }
    dead_ = true;
    playing_ = false;
    OnDeath();
    if (onKill) {
        onKill();
    }
}

int TweenBody::KillTarget(const void* target, bool complete)
{
    if (dead_ || target_ != target) {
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
