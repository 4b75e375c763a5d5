/*
 * Each animation call finds the current target, or a component on it, builds a tween through
 * TweenExtensions and passes it to Finish, which adds delay, easing and callbacks and returns the
 * service for the next link. Initialize must name the target first, and a call acts on whichever
 * target was set last on that instance. Links do not wait for one another: their tweens are
 * created straight away, and only the delays stagger them.
 */
#include "frame/TweenService.h"

#include <stdexcept>
#include <string>

#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

ITweenService& TweenService::Instance()
{
    if (!_instance) {
        // Serves callers that come before anything is published. A later Set replaces this object,
        // so do not keep the returned reference across one.
        _instance = std::make_shared<TweenService>();
    }
    return *_instance;
}

// Whichever instance this is called on, the static pointer changes. Passing null makes the next
// Instance call create a fresh service.
void TweenService::Set(std::shared_ptr<ITweenService> tweenService) { _instance = std::move(tweenService); }

ITweenService& TweenService::Initialize(GameObject* targetObject)
{
    _targetObject = targetObject;
    return *this;
}

GameObject& TweenService::Target(const char* operation) const
{
    auto* target = _targetObject.Get();
    // A chain begun without Initialize, or with a null target, ends here; the operation name tells
    // which link failed.
    if (!target) {
        throw std::logic_error(std::string("TweenService.") + operation + ": no live target");
    }
    return *target;
}

template <typename T>
T* TweenService::Need(const char* operation) const
{
    // The target is checked first, so a missing object and a missing component give different
    // errors, the second with the object's path.
    auto& target = Target(operation);
    auto* component = target.GetComponent<T>();
    if (!component) {
        throw std::logic_error(
            std::string("TweenService.") + operation + ": \"" + target.Path() + "\" has no component to animate");
    }
    return component;
}

ITweenService& TweenService::Finish(Tween tween, float delay, Ease ease, Action onStart, Action onComplete)
{
    tween.SetDelay(delay).SetEase(ease);
    // The default {} is an empty Action and is skipped, so only real callbacks are attached.
    if (onStart) {
        tween.OnStart(std::move(onStart));
    }
    if (onComplete) {
        tween.OnComplete(std::move(onComplete));
    }
    return *this;
}

// To grow and then shrink, give the second call the first one's duration as its delay: 0.2 up with
// no delay, then 0.2 down with delay 0.2.
ITweenService& TweenService::Scale(
    Vector3 vector3Value, float duration, float delay, Ease ease, Action onStart, Action onComplete)
{
    auto* t = Target("Scale").Transform();
    return Finish(TweenExtensions::ScaleTo(t, vector3Value, duration), delay, ease, onStart, onComplete);
}

ITweenService& TweenService::LocalJump(Vector3 vector3Value, float jumpPower, int jumpCount, float duration,
    float delay, Ease ease, Action onStart, Action onComplete)
{
    auto* t = Target("LocalJump").Transform();
    return Finish(TweenExtensions::LocalJumpTo(t, vector3Value, jumpPower, jumpCount, duration), delay, ease, onStart,
        onComplete);
}

ITweenService& TweenService::Shake(float strength, int vibrato, float randomness, float duration, float delay,
    Ease ease, Action onStart, Action onComplete)
{
    auto* t = Target("Shake").Transform();
    // The argument order differs from this method's own: duration comes before strength. The shake
    // turns the object rather than moving it.
    return Finish(TweenExtensions::ShakeRotation(t, duration, strength, vibrato, randomness, true), delay, ease,
        onStart, onComplete);
}

ITweenService& TweenService::FadeText(
    float fadeValue, float duration, float delay, Ease ease, Action onStart, Action onComplete)
{
    // Need throws before FadeTo is called, so a target without a Text gets no tween, though
    // earlier links keep theirs.
    return Finish(
        TweenExtensions::FadeTo(Need<Text>("FadeText"), fadeValue, duration), delay, ease, onStart, onComplete);
}

ITweenService& TweenService::FadeImage(
    float fadeValue, float duration, float delay, Ease ease, Action onStart, Action onComplete)
{
    return Finish(
        TweenExtensions::FadeTo(Need<Image>("FadeImage"), fadeValue, duration), delay, ease, onStart, onComplete);
}

ITweenService& TweenService::ColorImage(
    ::Color color, float duration, float delay, Ease ease, Action onStart, Action onComplete)
{
    return Finish(
        TweenExtensions::ColorTo(Need<Image>("ColorImage"), color, duration), delay, ease, onStart, onComplete);
}

ITweenService& TweenService::FadeCanvasGroup(
    float fadeValue, float duration, float delay, Ease ease, Action onStart, Action onComplete)
{
    return Finish(TweenExtensions::FadeTo(Need<CanvasGroup>("FadeCanvasGroup"), fadeValue, duration), delay, ease,
        onStart, onComplete);
}

ITweenService& TweenService::AniText(
    std::string value, float duration, float delay, Ease ease, Action onStart, Action onComplete)
{
    return Finish(
        TweenExtensions::TypeText(Need<Text>("AniText"), std::move(value), duration), delay, ease, onStart, onComplete);
}

ITweenService& TweenService::ColorText(
    ::Color colorValue, float duration, float delay, Ease ease, Action onStart, Action onComplete)
{
    // Works on the same Text as FadeText and AniText, so with equal delays typing and colouring
    // overlap.
    return Finish(
        TweenExtensions::ColorTo(Need<Text>("ColorText"), colorValue, duration), delay, ease, onStart, onComplete);
}
