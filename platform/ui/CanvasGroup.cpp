/*
 * Combines the enabled canvas groups from an object up through its ancestors, itself included.
 * With no group on the way, or a null object, the alpha is 1 and both flags are true.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

namespace {
template <typename F>
void EachGroup(const GameObject* object, F&& f)
{
    for (const GameObject* o = object; o; o = o->Parent()) {
        // MayHold is asked before the index test, so an object that cannot hold a group skips its
        // component scan.
        for (std::size_t i = 0; o->MayHold<CanvasGroup>() && i < o->ComponentCount(); ++i) {
            if (auto* group = ComponentAs<CanvasGroup>(o->ComponentAt(i)); group && group->Enabled()) {
                f(*group);
            }
        }
    }
}
} // namespace

float CanvasGroup::EffectiveAlpha(const ::GameObject* object)
{
    float alpha = 1;
    // Groups of 0.5 and 0.4 leave 0.2. Each alpha is clamped first, so a group set to 3 cannot
    // make up for a faded one.
    EachGroup(object, [&](const CanvasGroup& g) { alpha *= std::clamp(g.Alpha(), 0.0f, 1.0f); });
    return alpha;
}

bool CanvasGroup::IsInteractable(const ::GameObject* object)
{
    bool ok = true;
    EachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.Interactable(); });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const ::GameObject* object)
{
    bool ok = true;
    EachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.BlocksRaycasts(); });
    return ok;
}
