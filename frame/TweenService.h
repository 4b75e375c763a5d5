/*
 * Declares a service that animates one target object at a time and returns itself from each
 * animation call for chaining. The published instance is shared by its callers while the target is
 * stored inside it, so a chain should begin with Initialize rather than rely on an earlier target.
 */
#pragma once

#include <memory>

#include "frame/ITweenService.h"
#include "frame/RepositoryImpl.h"
#include "platform/scene/Handle.h"

class Tween;

// The chain of tweens over the tweening layer. Callers use the static Instance, which
// the main scene's registration publishes with Set and each reload replaces.
class TweenService : public RepositoryImpl, public ITweenService {
public:
    // The published instance; a fresh one when none was published yet.
    static ITweenService& Instance();

    void Set(std::shared_ptr<ITweenService> tweenService) override;
    // The target stays in force for later calls on this instance until the next Initialize.
    ITweenService& Initialize(GameObject* targetObject) override;
    // Scale, LocalJump and Shake work on the target's transform and need no further component.
    ITweenService& Scale(Vector3 vector3Value, float duration, float delay = 0, Ease ease = Ease::Linear,
        Action onStart = {}, Action onComplete = {}) override;
    ITweenService& LocalJump(Vector3 vector3Value, float jumpPower, int jumpCount, float duration, float delay = 0,
        Ease ease = Ease::Linear, Action onStart = {}, Action onComplete = {}) override;
    ITweenService& Shake(float strength, int vibrato, float randomness, float duration, float delay = 0,
        Ease ease = Ease::Linear, Action onStart = {}, Action onComplete = {}) override;
    // This and the calls below need a Text, Image or CanvasGroup on the target, according to their
    // name, and throw std::logic_error without it.
    ITweenService& FadeText(float fadeValue, float duration, float delay = 0, Ease ease = Ease::Linear,
        Action onStart = {}, Action onComplete = {}) override;
    ITweenService& FadeImage(float fadeValue, float duration, float delay = 0, Ease ease = Ease::Linear,
        Action onStart = {}, Action onComplete = {}) override;
    ITweenService& ColorImage(::Color color, float duration, float delay = 0, Ease ease = Ease::Linear,
        Action onStart = {}, Action onComplete = {}) override;
    ITweenService& FadeCanvasGroup(float fadeValue, float duration, float delay = 0, Ease ease = Ease::Linear,
        Action onStart = {}, Action onComplete = {}) override;
    ITweenService& AniText(std::string value, float duration, float delay = 0, Ease ease = Ease::Linear,
        Action onStart = {}, Action onComplete = {}) override;
    ITweenService& ColorText(::Color colorValue, float duration, float delay = 0, Ease ease = Ease::Linear,
        Action onStart = {}, Action onComplete = {}) override;

private:
    // Throws instead of returning null, so callers use the result unchecked; `operation` serves
    // only the message.
    GameObject& Target(const char* operation) const;
    // Defined in the .cpp file, so only code there can instantiate it.
    template <typename T>
    T* Need(const char* operation) const;
    // Returns this object, not the published one, so a chain stays on the instance it began with.
    ITweenService& Finish(Tween tween, float delay, Ease ease, Action onStart, Action onComplete);

    // Null until the first Set or Instance call.
    static inline std::shared_ptr<ITweenService> _instance;
    Handle<GameObject> _targetObject;
};
