#pragma once

#include <functional>
#include <memory>
#include <string>

#include "frame/IRepository.h"
#include "platform/core/Color.h"
#include "platform/scene/Vector3.h"
#include "platform/tween/Ease.h"

class GameObject;

// Tweens on one target object, in a chain: every call but Set returns the service, and
// the tweens of one chain start together. A tween ends without a write once its object
// is destroyed.
class ITweenService : public virtual IRepository {
public:
    using Action = std::function<void()>;

    // Publishes the instance that every caller reaches through Instance.
    virtual void Set(std::shared_ptr<ITweenService> tweenService) = 0;
    virtual ITweenService& Initialize(GameObject* targetObject) = 0;
    virtual ITweenService& Scale(Vector3 vector3Value, float duration, float delay = 0, Ease ease = Ease::Linear,
        Action onStart = {}, Action onComplete = {}) = 0;
    virtual ITweenService& LocalJump(Vector3 vector3Value, float jumpPower, int jumpCount, float duration,
        float delay = 0, Ease ease = Ease::Linear, Action onStart = {}, Action onComplete = {}) = 0;
    virtual ITweenService& Shake(float strength, int vibrato, float randomness, float duration, float delay = 0,
        Ease ease = Ease::Linear, Action onStart = {}, Action onComplete = {}) = 0;
    virtual ITweenService& FadeText(float fadeValue, float duration, float delay = 0, Ease ease = Ease::Linear,
        Action onStart = {}, Action onComplete = {}) = 0;
    virtual ITweenService& FadeImage(float fadeValue, float duration, float delay = 0, Ease ease = Ease::Linear,
        Action onStart = {}, Action onComplete = {}) = 0;
    virtual ITweenService& ColorImage(::Color color, float duration, float delay = 0, Ease ease = Ease::Linear,
        Action onStart = {}, Action onComplete = {}) = 0;
    virtual ITweenService& FadeCanvasGroup(float fadeValue, float duration, float delay = 0, Ease ease = Ease::Linear,
        Action onStart = {}, Action onComplete = {}) = 0;
    virtual ITweenService& AniText(std::string value, float duration, float delay = 0, Ease ease = Ease::Linear,
        Action onStart = {}, Action onComplete = {}) = 0;
    virtual ITweenService& ColorText(::Color colorValue, float duration, float delay = 0, Ease ease = Ease::Linear,
        Action onStart = {}, Action onComplete = {}) = 0;
};
