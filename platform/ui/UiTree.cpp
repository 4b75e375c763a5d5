#include "platform/ui/UiTree.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectMask2D.h"

namespace {

void WalkObject(GameObject& o, float alpha, std::optional<RectF> clip, UiTree::Visitor& visitor)
{
    if (!o.ActiveSelf()) {
        return;
    }
    // A subtree scaled to nothing shows nothing and takes no pointer; its labels would
    // otherwise still draw at their font size.
    const Vector3 scale = o.Transform()->LocalScale();
    if (scale.x == 0 || scale.y == 0) {
        return;
    }
    const bool raycasts = visitor.ForRaycasts();
    bool masks = false;
    bool hideOwnGraphic = false;
    const auto groupOrMask =
        Component::KindOf<CanvasGroup>() | Component::KindOf<RectMask2D>() | Component::KindOf<Mask>();
    if (o.KindBits() & groupOrMask) {
        for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
            Component* c = o.ComponentAt(i);
            if (!c->Enabled()) {
                continue;
            }
            if (auto* group = ComponentAs<CanvasGroup>(c)) {
                alpha *= std::clamp(group->Alpha(), 0.0f, 1.0f);
                if (raycasts && !group->BlocksRaycasts()) {
                    return;
                }
            } else if (ComponentAs<RectMask2D>(c)) {
                masks = true;
            } else if (auto* mask = ComponentAs<Mask>(c)) {
                masks = true;
                hideOwnGraphic = !mask->ShowMaskGraphic();
            }
        }
    }
    // An invisible subtree draws nothing, but still takes the pointer: a screen or
    // popup that fades in from alpha 0 must cover what lies below from its first frame.
    if (alpha <= 0 && !raycasts) {
        return;
    }
    if (masks) {
        const RectF bounds = UiTree::ScreenBounds(o);
        clip = clip ? clip->Intersect(bounds) : bounds;
    }
    for (std::size_t i = 0; o.MayHold<Graphic>() && i < o.ComponentCount(); ++i) {
        if (auto* g = ComponentAs<Graphic>(o.ComponentAt(i)); g && g->IsActiveAndEnabled()) {
            // A hidden mask graphic still shapes the clip and still catches the pointer.
            if (!hideOwnGraphic || raycasts) {
                visitor.Visit(*g, alpha, clip);
            }
        }
    }
    if (masks) {
        visitor.PushClip(*clip);
    }
    for (std::size_t i = 0; i < o.ChildCount(); ++i) {
        WalkObject(*o.Child(i), alpha, clip, visitor);
    }
    if (masks) {
        visitor.PopClip();
    }
}

} // namespace

void UiTree::Walk(Visitor& visitor)
{
    for (Canvas* canvas : Canvas::RootCanvases()) {
        visitor.BeginCanvas(*canvas);
        WalkObject(*canvas->GameObject(), 1.0f, std::nullopt, visitor);
    }
}

RectF UiTree::ScreenBounds(const GameObject& object)
{
    const auto corners = object.Transform()->ScreenCorners();
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const auto& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
