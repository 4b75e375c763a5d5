#pragma once

#include <string>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/scene/Vector3.h"
#include "platform/tween/Tween.h"

class CanvasGroup;
class Component;
class GameObject;
class Graphic;
class Image;
class RectTransform;
class Text;

// Tweens of objects in one call. Each is tied to the life of the component it moves,
// so it ends without a write once that component is destroyed, and each is filed under
// the component's object, so `Kill` of the object ends all of them. A missing
// component is the caller's mistake and throws.
class TweenExtensions {
public:
    static Tween ScaleTo(RectTransform* transform, Vector3 scale, double duration);
    static Tween LocalMoveTo(RectTransform* transform, Vector3 position, double duration);
    static Tween AnchorPosTo(RectTransform* transform, Vector2 position, double duration);
    // Hops of `jumpPower` on y to a local position; nothing is rounded.
    static Tween LocalJumpTo(
        RectTransform* transform, Vector3 position, float jumpPower, int jumpCount, double duration);
    // Shakes the rotation about the view axis by up to `strength` degrees.
    static Tween ShakeRotation(RectTransform* transform, double duration, float strength, int vibrato = 10,
        float randomness = 90, bool fadeOut = true);

    // The alpha alone of an image's or a label's colour, so a colour tween beside it
    // keeps its hue.
    static Tween FadeTo(Graphic* graphic, float alpha, double duration);
    static Tween ColorTo(Graphic* graphic, ::Color color, double duration);
    static Tween FadeTo(CanvasGroup* group, float alpha, double duration);
    // The label types `text` out from empty; style tags take no time where the label
    // draws them as style.
    static Tween TypeText(Text* label, std::string text, double duration);
    static Tween FillTo(Image* image, float amount, double duration);

    // Ends every tween of the object (or of the component's object); the count ended.
    static int Kill(const GameObject* object, bool complete = false);
    static int Kill(const Component* component, bool complete = false);

    // Files a tween under the component's object and ties it to the component's life.
    static Tween& Bind(Tween& tween, const Component& component);
};
