/*
 * Builds tweens on scene and UI components out of small accessor lambdas. Each factory checks its
 * pointer with Require, makes the tween through Tweens and passes it to Bind, which sets the
 * target and the link. The Kill overloads look tweens up by that same target. The lambdas refer to
 * the component without owning it, so the link is what stops writes once it is destroyed.
 */
#include "platform/tween/TweenExtensions.h"

#include <stdexcept>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// Reports a null pointer at the call that passed it, before a lambda can capture it; `operation`
// names that call in the message.
template <typename T>
T& Require(T* component, const char* operation)
{
    if (!component) {
        throw std::invalid_argument(std::string(operation) + " needs a component to animate, and got none");
    }
    return *component;
}

} // namespace

// The target is the object, not the component, so tweens on several components of one object share
// one key. A later SetTarget or SetLink on the tween replaces what is set here.
Tween& TweenExtensions::Bind(Tween& tween, const Component& component)
{
    return tween.SetTarget(component.GameObject()).SetLink(component.Lifetime());
}

Tween TweenExtensions::ScaleTo(RectTransform* transform, Vector3 scale, double duration)
{
    // `t` is itself a reference, so [&t] refers to the component and not to a local that is gone
    // when this returns. The factories below rely on the same rule.
    auto& t = Require(transform, "ScaleTo");
    auto tween =
        Tweens::To<Vector3>([&t] { return t.LocalScale(); }, [&t](Vector3 v) { t.SetLocalScale(v); }, scale, duration);
    return Bind(tween, t);
}

Tween TweenExtensions::LocalMoveTo(RectTransform* transform, Vector3 position, double duration)
{
    auto& t = Require(transform, "LocalMoveTo");
    auto tween = Tweens::To<Vector3>(
        [&t] { return t.LocalPosition(); }, [&t](Vector3 v) { t.SetLocalPosition(v); }, position, duration);
    return Bind(tween, t);
}

Tween TweenExtensions::AnchorPosTo(RectTransform* transform, Vector2 position, double duration)
{
    auto& t = Require(transform, "AnchorPosTo");
    auto tween = Tweens::To<Vector2>(
        [&t] { return t.AnchoredPosition(); }, [&t](Vector2 v) { t.SetAnchoredPosition(v); }, position, duration);
    return Bind(tween, t);
}

Tween TweenExtensions::LocalJumpTo(
    RectTransform* transform, Vector3 position, float jumpPower, int jumpCount, double duration)
{
    auto& t = Require(transform, "LocalJumpTo");
    auto tween = Tweens::Jump<Vector3>([&t] { return t.LocalPosition(); }, [&t](Vector3 v) { t.SetLocalPosition(v); },
        position, jumpPower, jumpCount, duration);
    return Bind(tween, t);
}

Tween TweenExtensions::ShakeRotation(
    RectTransform* transform, double duration, float strength, int vibrato, float randomness, bool fadeOut)
{
    auto& t = Require(transform, "ShakeRotation");
    // The rotation rides on z, the only axis that turns a flat object.
    auto tween = Tweens::Shake<Vector3>(
        [&t] {
            // Only z carries the angle: x and y have a strength of 0, and the setter ignores them.
            return Vector3{0, 0, t.LocalRotation()};
        },
        [&t](Vector3 v) { t.SetLocalRotation(v.z); }, duration, Vector3{0, 0, strength}, vibrato, randomness, fadeOut);
    return Bind(tween, t);
}

Tween TweenExtensions::FadeTo(Graphic* graphic, float alpha, double duration)
{
    auto& g = Require(graphic, "FadeTo");
    auto tween = Tweens::To<float>([&g] { return g.GetColor().a; },
        [&g](float a) {
            ::Color c = g.GetColor();
            // The colour is read afresh for each write, so changes made to red, green and blue in
            // the meantime survive.
            c.a = a;
            g.SetColor(c);
        },
        alpha, duration);
    return Bind(tween, g);
}

Tween TweenExtensions::ColorTo(Graphic* graphic, ::Color color, double duration)
{
    auto& g = Require(graphic, "ColorTo");
    auto tween =
        Tweens::To<::Color>([&g] { return g.GetColor(); }, [&g](::Color c) { g.SetColor(c); }, color, duration);
    // Unlike FadeTo, this sets the whole colour, so the alpha of `color` is a goal too.
    return Bind(tween, g);
}

Tween TweenExtensions::FadeTo(CanvasGroup* group, float alpha, double duration)
{
    auto& g = Require(group, "FadeTo");
    auto tween = Tweens::To<float>([&g] { return g.Alpha(); }, [&g](float a) { g.SetAlpha(a); }, alpha, duration);
    return Bind(tween, g);
}

Tween TweenExtensions::TypeText(Text* label, std::string text, double duration)
{
    auto& l = Require(label, "TypeText");
    // No getter is needed, since typing starts from empty. RichText is read once here, so
    // switching it later does not change how this tween counts tags.
    auto tween =
        Tweens::Text([&l](const std::string& shown) { l.SetText(shown); }, std::move(text), duration, l.RichText());
    return Bind(tween, l);
}

Tween TweenExtensions::FillTo(Image* image, float amount, double duration)
{
    auto& i = Require(image, "FillTo");
    auto tween =
        Tweens::To<float>([&i] { return i.FillAmount(); }, [&i](float a) { i.SetFillAmount(a); }, amount, duration);
    return Bind(tween, i);
}

int TweenExtensions::Kill(const GameObject* object, bool complete)
{
    // Null gives 0 without asking the manager, as null is also the target of a tween that was
    // never given one.
    return object ? TweenManager::Kill(object, complete) : 0;
}

int TweenExtensions::Kill(const Component* component, bool complete)
{
    // Ends the tweens of the whole object, including those bound through its other components.
    return component ? Kill(component->GameObject(), complete) : 0;
}
