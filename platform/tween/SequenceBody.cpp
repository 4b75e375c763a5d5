/*
 * Lays tweens and callbacks out on one time line and plays them by moving a head along it. The
 * adding methods fill _items and push _end outwards until Lock fixes the duration and sorts the
 * items. From then on RenderAt turns loop and local time into head positions, MoveTo splits each
 * move into stops, and ApplyAt brings the items to each stop. Callbacks can end the sequence in
 * the middle of a move, so these steps check IsDead and return early.
 */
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
    // An endless child has no finite span, and _end is computed from the spans.
    if (child->Loops() < 0) {
        throw std::invalid_argument("an endless tween cannot be part of a sequence");
    }
    // Locking comes before Span() is read, because a nested sequence sets its duration only in
    // Lock.
    child->Lock();
    child->MarkInSequence();
    Item item;
    item.start = std::max(0.0, at);
    item.span = child->Span();
    item.tween = std::move(child);
    _end = std::max(_end, item.start + item.span);
    _items.push_back(std::move(item));
}

void SequenceBody::Append(std::shared_ptr<TweenBody> child)
{
    // Remembered so that a following Join starts together with this child.
    _lastStart = _end;
    Add(_end, std::move(child));
}

void SequenceBody::Join(std::shared_ptr<TweenBody> child) { Add(_lastStart, std::move(child)); }

void SequenceBody::Insert(double at, std::shared_ptr<TweenBody> child)
{
    _lastStart = std::max(0.0, at);
    Add(at, std::move(child));
}

void SequenceBody::AppendInterval(double seconds)
{
    CheckOpen();
    // Only the end moves, not _lastStart: after a 1 s tween and a 0.5 s interval, Append places at
    // 1.5 but Join still places at 0.
    _end += std::max(0.0, seconds);
}

void SequenceBody::AppendCallback(std::function<void()> callback)
{
    CheckOpen();
    Item item;
    item.start = _end;
    item.callback = std::move(callback);
    _lastStart = _end;
    _items.push_back(std::move(item));
}

void SequenceBody::Lock()
{
    if (IsLocked()) {
        return;
    }
    TweenBody::Lock();
    _duration = _end;
    // Time order; equal times keep the order they were added in.
    std::stable_sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) { return a.start < b.start; });
}

void SequenceBody::BeginForwardPass(int loop)
{
    // A restarted loop first rewinds the values without callbacks. A yoyo loop needs no rewind,
    // since the backward loop before it ended at 0.
    if (loop > 0 && GetLoopType() == LoopType::Restart) {
        MoveTo(0, false);
    }
    for (auto& item : _items) {
        item.fired = false;
    }
    // Below zero, so that a move to time 0 counts as forward and reaches the items placed there.
    _head = -1;
}

void SequenceBody::RenderAt(int loop, double local, bool backward, bool fire)
{
    // Loops skipped by a long step are still played through: going from loop 0 to loop 2 finishes
    // 0, runs all of 1 and then enters 2.
    while (_loop < loop) {
        if (_loop >= 0) {
            MoveTo(_loopBackward ? 0 : _duration, fire && !_loopBackward);
            if (IsDead()) {
                return;
            }
        }
        ++_loop;
        _loopBackward = GetLoopType() == LoopType::Yoyo && _loop % 2 == 1;
        if (!_loopBackward) {
            BeginForwardPass(_loop);
        }
    }
    if (loop < _loop) {
        // Played backwards across its own loops by a parent: only the values matter.
        _loop = loop;
        _loopBackward = backward;
    }
    // On a backward loop local time counts from the end: 1 s into a 3 s sequence puts the head at
    // 2.
    MoveTo(backward ? _duration - local : local, fire && !backward);
}

void SequenceBody::MoveTo(double to, bool fire)
{
    const double from = _head;
    if (to == from) {
        return;
    }
    const bool forward = to > from;
    std::vector<double> stops;
    for (const auto& item : _items) {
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
    // A child that ends where the next one begins gives the same stop twice.
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    stops.push_back(to);
    for (double at : stops) {
        _head = at;
        ApplyAt(at, forward, fire);
        if (IsDead()) {
            return;
        }
    }
}

void SequenceBody::ApplyAt(double at, bool forward, bool fire)
{
    if (forward) {
        for (std::size_t i = 0; i < _items.size(); ++i) {
            // Copied: a callback may end the sequence and release its items.
            auto item = &_items[i];
            // Items are sorted by start once locked, so the ones after this have not begun either.
            if (item->start > at + EPSILON) {
                break;
            }
            if (item->tween) {
                auto tween = item->tween;
                // Finished children are held at their span, and where two write the same value the
                // later start wins.
                tween->Goto(std::min(at - item->start, item->span), fire);
            } else if (fire && !item->fired) {
                // Every stop walks the items from the beginning again, so this flag keeps a
                // callback to one run per forward pass.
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
    for (std::size_t i = _items.size(); i-- > 0;) {
        auto& item = _items[i];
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
    // When only children match, the sequence itself is not ended here.
    int count = 0;
    for (auto& item : _items) {
        if (item.tween) {
            count += item.tween->KillTarget(target, complete);
        }
    }
    return count;
}

void SequenceBody::OnDeath()
{
    for (auto& item : _items) {
        if (item.tween) {
            item.tween->Kill();
        }
    }
}

void SequenceBody::Release()
{
    TweenBody::Release();
    for (auto& item : _items) {
        if (item.tween) {
            item.tween->Release();
        }
        // The items stay in the vector, so an ApplyAt loop whose callback led here keeps valid
        // indices.
        item.callback = nullptr;
    }
}
