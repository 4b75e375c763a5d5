#include "platform/tween/SequenceBody.h"

#include <algorithm>
#include <stdexcept>

void SequenceBody::CheckOpen() const
{
    if (IsLocked()) {
        throw std::logic_error("a sequence cannot change once it has started or joined another sequence");
    }
}

void SequenceBody::Add(double at, std::shared_ptr<TweenBody> child)
{
    CheckOpen();
    if (!child) {
        throw std::invalid_argument("a sequence cannot take an empty tween");
    }
    if (child.get() == this) {
        throw std::invalid_argument("a sequence cannot contain itself");
    }
    if (child->IsDead() || child->IsStarted() || child->IsInSequence()) {
        throw std::logic_error("only a new tween that is in no other sequence can join a sequence");
    }
    if (child->Loops() < 0) {
        throw std::invalid_argument("an endless tween cannot be part of a sequence");
    }
    child->Lock();
    child->MarkInSequence();
    Item item;
    item.start = std::max(0.0, at);
    item.span = child->Span();
    item.tween = std::move(child);
    end_ = std::max(end_, item.start + item.span);
    items_.push_back(std::move(item));
}

void SequenceBody::Append(std::shared_ptr<TweenBody> child)
{
    lastStart_ = end_;
    Add(end_, std::move(child));
}

void SequenceBody::Join(std::shared_ptr<TweenBody> child) { Add(lastStart_, std::move(child)); }

void SequenceBody::Insert(double at, std::shared_ptr<TweenBody> child)
{
    lastStart_ = std::max(0.0, at);
    Add(at, std::move(child));
}

void SequenceBody::AppendInterval(double seconds)
{
    CheckOpen();
    end_ += std::max(0.0, seconds);
}

void SequenceBody::AppendCallback(std::function<void()> callback)
{
    CheckOpen();
    Item item;
    item.start = end_;
    item.callback = std::move(callback);
    lastStart_ = end_;
    items_.push_back(std::move(item));
}

void SequenceBody::Lock()
{
    if (IsLocked()) {
        return;
    }
    TweenBody::Lock();
    duration_ = end_;
    // Time order; equal times keep the order they were added in.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.start < b.start; });
}

void SequenceBody::BeginForwardPass(int loop)
{
    if (loop > 0 && GetLoopType() == LoopType::Restart) {
        MoveTo(0, false);
    }
    for (auto& item : items_) {
        item.fired = false;
    }
    head_ = -1;
}

void SequenceBody::RenderAt(int loop, double local, bool backward, bool fire)
{
    while (loop_ < loop) {
        if (loop_ >= 0) {
            MoveTo(loopBackward_ ? 0 : duration_, fire && !loopBackward_);
            if (IsDead()) {
                return;
            }
        }
        ++loop_;
        loopBackward_ = GetLoopType() == LoopType::Yoyo && loop_ % 2 == 1;
        if (!loopBackward_) {
            BeginForwardPass(loop_);
        }
    }
    if (loop < loop_) {
        // Played backwards across its own loops by a parent: only the values matter.
        loop_ = loop;
        loopBackward_ = backward;
    }
    MoveTo(backward ? duration_ - local : local, fire && !backward);
}

void SequenceBody::MoveTo(double to, bool fire)
{
    const double from = head_;
    if (to == from) {
        return;
    }
    const bool forward = to > from;
    std::vector<double> stops;
    for (const auto& item : items_) {
        for (double at : {item.start, item.start + item.span}) {
            if (forward ? (at > from && at < to) : (at < from && at > to)) {
                stops.push_back(at);
            }
        }
    }
    std::sort(stops.begin(), stops.end());
    if (!forward) {
        std::reverse(stops.begin(), stops.end());
    }
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    stops.push_back(to);
    for (double at : stops) {
        head_ = at;
        ApplyAt(at, forward, fire);
        if (IsDead()) {
            return;
        }
    }
}

void SequenceBody::ApplyAt(double at, bool forward, bool fire)
{
    if (forward) {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            // Copied: a callback may end the sequence and release its items.
            auto item = &items_[i];
            if (item->start > at + EPSILON) {
                break;
            }
            if (item->tween) {
                auto tween = item->tween;
                tween->Goto(std::min(at - item->start, item->span), fire);
            } else if (fire && !item->fired) {
                item->fired = true;
                auto callback = item->callback;
                if (callback) {
                    callback();
                }
            }
            if (IsDead()) {
                return;
            }
        }
        return;
    }
    // Backwards the later children go first, so the earliest one's values win.
    for (std::size_t i = items_.size(); i-- > 0;) {
        auto& item = items_[i];
        if (item.tween) {
            if (item.tween->IsStarted()) {
                item.tween->Goto(std::clamp(at - item.start, 0.0, item.span), false);
            }
        } else if (item.start > at + EPSILON) {
            item.fired = false;
        }
    }
}

int SequenceBody::KillTarget(const void* target, bool complete)
{
    if (IsDead()) {
        return 0;
    }
    if (Target() == target) {
        return TweenBody::KillTarget(target, complete);
    }
    int count = 0;
    for (auto& item : items_) {
        if (item.tween) {
            count += item.tween->KillTarget(target, complete);
        }
    }
    return count;
}

void SequenceBody::OnDeath()
{
    for (auto& item : items_) {
        if (item.tween) {
            item.tween->Kill();
        }
    }
}

void SequenceBody::Release()
{
    TweenBody::Release();
    for (auto& item : items_) {
        if (item.tween) {
            item.tween->Release();
        }
        item.callback = nullptr;
    }
}
