#include "frame/FrameComponents.h"

#include "frame/EntryPoint.h"
#include "frame/FilterBtn.h"
#include "frame/FilterBtnGroup.h"
#include "frame/LoadingRingAnimator.h"
#include "frame/MainLoading.h"
#include "frame/MainThreadRunner.h"
#include "frame/PopupAdError.h"
#include "frame/PopupBase.h"
#include "frame/PopupConfirm.h"
#include "frame/PopupConfirmEmpty.h"
#include "frame/PopupManager.h"
#include "frame/RoutineHost.h"
#include "frame/SafeAreaSetter.h"
#include "frame/ScreenManager.h"
#include "frame/ServiceManager.h"
#include "frame/SoundManager.h"
#include "frame/SwipeController.h"
#include "frame/ToggleButton.h"
#include "frame/TweenButton.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

Ease ReadEase(FieldReader& f, const std::string& key, Ease fallback) { return f.Enum(key, fallback); }

} // namespace

void FrameComponents::Register()
{
    ComponentRegistry::Register<EntryPoint>("EntryPoint");
    ComponentRegistry::Register<ServiceManager>("ServiceManager", ServiceManager::ReadFields);
    ComponentRegistry::Register<ScreenManager>("ScreenManager", ScreenManager::ReadFields);
    ComponentRegistry::Register<PopupManager>("PopupManager", PopupManager::ReadFields);
    ComponentRegistry::Register<PopupBase>("PopupBase", PopupBase::ReadFields);
    ComponentRegistry::Register<PopupAdError>("PopupAdError", PopupBase::ReadFields);
    ComponentRegistry::Register<PopupConfirm>("PopupConfirm", PopupConfirm::ReadFields);
    ComponentRegistry::Register<PopupConfirmEmpty>("PopupConfirmEmpty", PopupConfirm::ReadFields);
    ComponentRegistry::Register<MainThreadRunner>("MainThreadRunner");
    ComponentRegistry::Register<SwipeController>("SwipeController");
    ComponentRegistry::Register<SafeAreaSetter>("SafeAreaSetter");
    ComponentRegistry::Register<RoutineHost>("RoutineHost");
    ComponentRegistry::Register<SoundManager>("SoundManager", [](SoundManager& s, FieldReader& f) {
        f.Ref("sfxAudio", s.sfxAudio);
        f.Ref("bgmAudio", s.bgmAudio);
    });
    ComponentRegistry::Register<FilterBtn>("FilterBtn", [](FilterBtn& b, FieldReader& f) {
        b.value = f.String("value", b.value);
        if (f.Has("btnColorStates")) {
            b.btnColorStates = f.Colors("btnColorStates");
        }
        if (f.Has("txtColorStates")) {
            b.txtColorStates = f.Colors("txtColorStates");
        }
        f.Ref("toggleBtn", b.toggleBtn);
        f.Ref("toggleTxt", b.toggleTxt);
        f.Ref("rect", b.rect);
    });
    ComponentRegistry::Register<FilterBtnGroup>("FilterBtnGroup", [](FilterBtnGroup& g, FieldReader& f) {
        f.Ref("toggleSelect", g.toggleSelect);
        f.Ref("toggleStart", g.toggleStart);
        f.RefList("toggleBtns", g.toggleBtns);
    });
    ComponentRegistry::Register<ToggleButton>("ToggleButton", [](ToggleButton& t, FieldReader& f) {
        t.init = f.Bool("init", t.init);
        t.isOn = f.Bool("isOn", t.isOn);
        t.backgroundColorOff = f.Color("backgroundColorOff", Color::FromColor32(t.backgroundColorOff)).ToColor32();
        t.backgroundColorOn = f.Color("backgroundColorOn", Color::FromColor32(t.backgroundColorOn)).ToColor32();
        f.Ref("transformPositionOff", t.transformPositionOff);
        f.Ref("transformPositionOn", t.transformPositionOn);
        t.transitionSpeed = f.Float("transitionSpeed", t.transitionSpeed);
        f.Ref("backgroundImage", t.backgroundImage);
        f.Ref("toggleBtn", t.toggleBtn);
        f.Ref("toggleBtnTransform", t.toggleBtnTransform);
    });
    ComponentRegistry::Register<LoadingRingAnimator>("LoadingRingAnimator", [](LoadingRingAnimator& a, FieldReader& f) {
        a.degreesPerSecond = f.Float("degreesPerSecond", a.degreesPerSecond);
    });
    ComponentRegistry::Register<MainLoading>("MainLoading", [](MainLoading& m, FieldReader& f) {
        f.Ref("loader", m.loader);
        f.Ref("animator", m.animator);
    });
    ComponentRegistry::Register<TweenButton>("TweenButton", [](TweenButton& t, FieldReader& f) {
        t.pointerDownScaleDuration = f.Float("pointerDownScaleDuration", t.pointerDownScaleDuration);
        t.pointerUpScaleDuration = f.Float("pointerUpScaleDuration", t.pointerUpScaleDuration);
        t.pointerDownEase = ReadEase(f, "pointerDownEase", t.pointerDownEase);
        t.pointerUpEase = ReadEase(f, "pointerUpEase", t.pointerUpEase);
    });
}
