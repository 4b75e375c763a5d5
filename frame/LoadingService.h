#pragma once

#include "frame/EnumLoading.h"
#include "frame/ILoadingService.h"
#include "frame/RepositoryImpl.h"
#include "platform/core/Vector2.h"
#include "platform/scene/Handle.h"
#include "platform/scene/RectTransform.h"

class GameObject;

// The full-screen loading overlay: made once, then shown again and again. It enters
// like a screen and vanishes at once when hidden.
class LoadingService : public RepositoryImpl, public ILoadingService {
public:
    static constexpr float SCREEN_FADE_ANIM_SPEED = 0.1f;

    void Initialize(RectTransform* loadingCanvasTransform) override;
    void ShowType1Loading() override;
    void Hide() override;

private:
    void Show(EnumLoading kind);

    Vector2 _targetScale{1.03f, 1.03f};
    // Weak: a service kept past a reload of its scene must not reach into the old layer.
    Handle<RectTransform> _loadingCanvasTransform;
    Handle<GameObject> _currentPopUp;
    Handle<GameObject> _previousPopUp;
    EnumLoading _currentEnumLoading = EnumLoading::Type1;
};
