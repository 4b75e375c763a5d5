/*
 * Forwards calls on a handle to the shared TweenBody, and does nothing or answers false when the
 * handle is empty. The setters return the handle itself so that calls can be chained. Play, Pause
 * and Complete also do nothing while the body is in a sequence, since the sequence then decides
 * its position.
 */
#include "platform/tween/Tween.h"

#include "platform/tween/TweenBody.h"

Tween::Tween(std::shared_ptr<TweenBody> body) : _body(std::move(body)) {}

Tween& Tween::SetDelay(double seconds)
{
    if (_body) {
        _body->SetDelay(seconds);
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease)
{
    if (_body) {
        _body->SetEase(ease);
    }
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type)
{
    if (_body) {
        _body->SetLoops(count, type);
    }
    return *this;
}

Tween& Tween::SetTarget(const void* target)
{
    if (_body) {
        _body->SetTarget(target);
    }
    return *this;
}

Tween& Tween::SetLink(std::weak_ptr<const void> lifetime)
{
    if (_body) {
        _body->SetLink(std::move(lifetime));
    }
    return *this;
}

Tween& Tween::OnStart(std::function<void()> action)
{
    if (_body) {
        // Each event has one slot, so a second call replaces the earlier callback.
        _body->onStart = std::move(action);
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> action)
{
    if (_body) {
        _body->onUpdate = std::move(action);
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> action)
{
    if (_body) {
        _body->onComplete = std::move(action);
    }
    return *this;
}

Tween& Tween::OnKill(std::function<void()> action)
{
    if (_body) {
        _body->onKill = std::move(action);
    }
    return *this;
}

Tween& Tween::Play()
{
    if (_body && !_body->IsInSequence()) {
        _body->SetPlaying(true);
    }
    return *this;
}

Tween& Tween::Pause()
{
    if (_body && !_body->IsInSequence()) {
        _body->SetPlaying(false);
    }
    return *this;
}

void Tween::Complete()
{
    if (_body && !_body->IsInSequence()) {
        _body->Finish();
    }
}

void Tween::Kill(bool complete)
{
    if (!_body) {
        return;
    }
    // Inside a sequence `complete` is ignored: the child ends where it is, as a jump to its end
    // would write out of step with the parent.
    if (complete && !_body->IsInSequence()) {
        _body->Finish();
    } else {
        _body->Kill();
    }
}

// Pausing clears IsPlaying but not IsActive; death clears both, while IsComplete keeps its answer.
bool Tween::IsActive() const { return _body && !_body->IsDead(); }
bool Tween::IsPlaying() const { return _body && _body->IsPlaying(); }
bool Tween::IsComplete() const { return _body && _body->IsComplete(); }
