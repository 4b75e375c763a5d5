/*
 * Shows one reusable overlay above the scene. A show fetches the instance, resets it to its
 * starting look and then tweens it in; Hide merely deactivates it, so InstantiateOnce can hand it
 * out again. The handles are weak, so an overlay destroyed with its scene reads as none.
 */
#include "frame/LoadingService.h"

#include "frame/ITemplateService.h"
#include "frame/ServiceManager.h"
#include "frame/SoundManager.h"
#include "frame/TweenService.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/ui/CanvasGroup.h"

void LoadingService::Initialize(RectTransform* loadingCanvasTransform)
{
    _loadingCanvasTransform = loadingCanvasTransform;
}

void LoadingService::ShowType1Loading() { Show(EnumLoading::Type1); }

void LoadingService::Show(EnumLoading kind)
{
    SoundManager::Instance()->PlayBgm("BgmSwitch");
    // Hide leaves this handle set, so it means shown before, not visible now.
    if (_previousPopUp) {
        Hide();
    }
    auto templates = ServiceManager::Resolve<ITemplateService>();
    GameObject* overlay =
        templates->InstantiateOnce("Loading/Loading" + EnumToName(kind) + "View", _loadingCanvasTransform.Get());
    // A show over a show restarts the entrance instead of racing the first one.
    TweenExtensions::Kill(overlay);
    _currentPopUp = overlay;
    overlay->SetActive(true);
    if (auto* group = overlay->GetComponent<CanvasGroup>()) {
        group->SetAlpha(0);
    }
    overlay->Transform()->SetLocalScale({_targetScale.x, _targetScale.y, 1});
    _previousPopUp = overlay;
    _currentEnumLoading = kind;

    TweenService::Instance()
        .Initialize(overlay)
        .Scale({1, 1, 1}, SCREEN_FADE_ANIM_SPEED, 0, Ease::Flash)
        .FadeCanvasGroup(1, SCREEN_FADE_ANIM_SPEED * 0.5f, 0, Ease::Linear);
}

void LoadingService::Hide()
{
    if (_previousPopUp) {
        _previousPopUp->SetActive(false);
    }
}
