#include "platform/tween/Tween.h"

#include "platform/tween/TweenBody.h"

Tween::Tween(std::shared_ptr<TweenBody> body) : body_(std::move(body)) {}

Tween& Tween::SetDelay(double seconds)
{
    if (body_) {
        body_->SetDelay(seconds);
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease)
{
    if (body_) {
        body_->SetEase(ease);
    }
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type)
{
    if (body_) {
        body_->SetLoops(count, type);
    }
    return *this;
}

Tween& Tween::SetTarget(const void* target)
{
    if (body_) {
        body_->SetTarget(target);
    }
    return *this;
}

Tween& Tween::SetLink(std::weak_ptr<const void> lifetime)
{
    if (body_) {
        body_->SetLink(std::move(lifetime));
    }
    return *this;
}

Tween& Tween::OnStart(std::function<void()> action)
{
    if (body_) {
        body_->onStart = std::move(action);
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> action)
{
    if (body_) {
        body_->onUpdate = std::move(action);
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> action)
{
    if (body_) {
        body_->onComplete = std::move(action);
    }
    return *this;
}

Tween& Tween::OnKill(std::function<void()> action)
{
    if (body_) {
        body_->onKill = std::move(action);
    }
    return *this;
}

Tween& Tween::Play()
{
    if (body_ && !body_->IsInSequence()) {
        body_->SetPlaying(true);
    }
    return *this;
}

Tween& Tween::Pause()
{
    if (body_ && !body_->IsInSequence()) {
        body_->SetPlaying(false);
    }
    return *this;
}

void Tween::Complete()
{
    if (body_ && !body_->IsInSequence()) {
        body_->Finish();
    }
}

void Tween::Kill(bool complete)
{
    if (!body_) {
        return;
    }
    if (complete && !body_->IsInSequence()) {
        body_->Finish();
    } else {
        body_->Kill();
    }
}

bool Tween::IsActive() const { return body_ && !body_->IsDead(); }
bool Tween::IsPlaying() const { return body_ && body_->IsPlaying(); }
bool Tween::IsComplete() const { return body_ && body_->IsComplete(); }
const void* Tween::Target() const { return body_ ? body_->Target() : nullptr; }
