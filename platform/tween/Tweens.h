#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/tween/JumpTweenBody.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/ShakeTweenBody.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/ValueTweenBody.h"

// Makes tweens. Each works through a getter and a setter, so it fits any target; the
// value is read when the tween starts and written on every frame it runs.
class Tweens {
public:
    template <typename T>
    using Getter = std::function<T()>;
    template <typename T>
    using Setter = std::function<void(T)>;

    // A value from where it stands to `end`: numbers, integers (in whole steps),
    // vectors and colours.
    template <typename T>
    static Tween To(
        std::type_identity_t<Getter<T>> getter, std::type_identity_t<Setter<T>> setter, T end, double duration)
    {
        return Start(
            std::make_shared<ValueTweenBody<T>>(std::move(getter), std::move(setter), std::move(end), duration));
    }

    // A vector (x, y, z members) to `end` in `jumpCount` hops of height `jumpPower`.
    template <typename V>
    static Tween Jump(std::type_identity_t<Getter<V>> getter, std::type_identity_t<Setter<V>> setter, V end,
        double jumpPower, int jumpCount, double duration)
    {
        return Start(std::make_shared<JumpTweenBody<V>>(
            std::move(getter), std::move(setter), std::move(end), jumpPower, jumpCount, duration));
    }

    // A vector (x, y, z members) shaken about where it stands by up to `strength` on
    // each axis, `vibrato` swings a second, back where it was at the end.
    template <typename V>
    static Tween Shake(std::type_identity_t<Getter<V>> getter, std::type_identity_t<Setter<V>> setter, double duration,
        const V& strength, int vibrato = 10, double randomness = 90, bool fadeOut = true)
    {
        ShakeMotion::Offset axes{
            static_cast<double>(strength.x), static_cast<double>(strength.y), static_cast<double>(strength.z)};
        return Start(std::make_shared<ShakeTweenBody<V>>(
            std::move(getter), std::move(setter), duration, axes, vibrato, randomness, fadeOut));
    }

    // Types `text` out: from empty to the whole text, style tags kept whole (or typed
    // like the rest when `styleTags` is false, for labels that show them as written).
    static Tween Text(
        std::function<void(const std::string&)> setter, std::string text, double duration, bool styleTags = true);

    static Sequence NewSequence();

private:
    static Tween Start(std::shared_ptr<TweenBody> body)
    {
        TweenManager::Add(body);
        return Tween(std::move(body));
    }
};
