/*
 * Swaps the full screen: checks the template, destroys the old screen, builds the new one under
 * screenTransform and starts its entrance. The manager in use sits in a file-level handle that
 * Awake fills, so Instance finds one but does not create it. The services are fetched in Start, or
 * by a ShowScreen that comes earlier.
 */
#include "frame/ScreenManager.h"

#include "frame/ITemplateService.h"
#include "frame/ServiceManager.h"
#include "frame/SoundManager.h"
#include "frame/TemplateService.h"
#include "platform/core/Log.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/Templates.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"

namespace {

Handle<ScreenManager> g_instance;

} // namespace

ScreenManager* ScreenManager::Instance() { return g_instance.Get(); }

void ScreenManager::ReadFields(FieldReader& fields) { BRIMVALE_FIELDS(fields, screenTransform); }

std::string ScreenManager::TemplatePath(ScreenName screenName)
{
    // Home gives Screen/ScreenHomeView. ShowScreen adds the template service's prefix for the
    // existence check, but hands Instantiate the bare path.
    return "Screen/Screen" + EnumToName(screenName) + "View";
}

void ScreenManager::Awake()
{
    // A manager left over from an unloaded scene no longer counts.
    if (!g_instance || g_instance->IsDestroyed()) {
        // The first live manager keeps the place; a second one waking beside it is not registered.
        g_instance = this;
    }
}

void ScreenManager::Start()
{
    if (!_isInitService) {
        Init();
    }
}

void ScreenManager::Init()
{
    _templateService = ServiceManager::Resolve<ITemplateService>();
    _soundManager = SoundManager::Instance();
    _isInitService = true;
}

::GameObject* ScreenManager::ShowScreen(ScreenName screenName)
{
    if (!_isInitService) {
        Init();
    }
    const std::string path = TemplatePath(screenName);
    if (!Templates::Exists(TemplateService::PREFIX + path)) {
        // Better the screen we have than none at all.
        Log::Error("No screen template " + std::string(TemplateService::PREFIX) + path);
        return nullptr;
    }
    if (_currentScreen) {
        ::GameObject::Destroy(_currentScreen.Get());
        _currentScreen.Reset();
    }
    if (_soundManager) {
        _soundManager->PlayBgm("BgmSwitch");
    }

    ::GameObject* screen = _templateService->Instantiate(path, screenTransform);
    screen->SetActive(true);
    screen->Transform()->SetLocalScale({_scaleFactor.x, _scaleFactor.y, 1});
    auto* group = screen->GetComponent<CanvasGroup>();
    // The group is optional: a screen without one only scales.
    if (group) {
        group->SetAlpha(0);
    }
    Sequence entrance = Tweens::NewSequence();
    entrance.Append(TweenExtensions::ScaleTo(screen->Transform(), {1, 1, 1}, _fadeDuration).SetEase(Ease::Flash));
    if (group) {
        // Joined rather than appended, so the fade runs beside the scale and ends at 0.05 of its
        // 0.1.
        entrance.Join(TweenExtensions::FadeTo(group, 1, _fadeDuration * 0.5));
    }
    // Ties the entrance to the screen's life, so that a switch in the middle of it leaves no tween
    // working on a destroyed object.
    entrance.SetLink(screen->Lifetime());
    entrance.SetTarget(screen);

    _currentScreen = screen;
    return screen;
}
