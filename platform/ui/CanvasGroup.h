#pragma once

#include "platform/scene/Component.h"

// Alpha, interactability and raycast blocking for a whole subtree; nested groups
// multiply their alphas and each can turn the others' flags off.
class CanvasGroup : public Component {
public:
    using KindRoot = CanvasGroup;
    CanvasGroup() { AddKind(KindOf<CanvasGroup>()); }

    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { _blocksRaycasts = value; }

    // What the groups at and above an object leave of these.
    static float EffectiveAlpha(const ::GameObject* object);
    static bool IsInteractable(const ::GameObject* object);
    static bool AllowsRaycasts(const ::GameObject* object);

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};
