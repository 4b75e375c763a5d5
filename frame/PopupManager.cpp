/*
 * Keeps the open popups as a stack and, beside it, a list of back actions tied to game objects.
 * Opening builds an object from its template and pushes it, hiding pops the newest and destroys
 * it, and the back key looks for the action that belongs to the newest. Both lists hold handles,
 * so entries whose objects were destroyed elsewhere are dropped before the lists are relied on.
 */
#include "frame/PopupManager.h"

#include <algorithm>

#include "frame/IHelpPopup.h"
#include "frame/ILeaderboardPopup.h"
#include "frame/IPausePopup.h"
#include "frame/ISettingPopup.h"
#include "frame/PopupLabelWarmer.h"
#include "frame/SoundManager.h"
#include "platform/core/EngineTime.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/Templates.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"

void PopupManager::ReadFields(FieldReader& fields) { BRIMVALE_FIELDS(fields, popupParent); }

::GameObject* PopupManager::Parent()
{
    // Without a parent set by the scene, the first popup makes a canvas layer and later ones share
    // it.
    if (!popupParent) {
        ::GameObject* layer = ::GameObject::Create("PopupCanvas");
        layer->AddComponent<Canvas>()->SetSortingOrder(SORTING_ORDER);
        popupParent = layer->Transform();
    }
    return popupParent->GameObject();
}

void PopupManager::DropClosed()
{
    // A popup destroyed by other means than Hide leaves no gap in the stack.
    std::erase_if(actives, [](const Open& open) { return !open.object || open.object->IsDestroyed(); });
    // The popups register lambdas that capture their component, so an action must not outlast its
    // object.
    std::erase_if(_backs, [](const Back& back) { return !back.object || back.object->IsDestroyed(); });
}

::GameObject* PopupManager::ShowPopup(const std::string& popupName, const std::string& path)
{
    SoundManager::Instance()->PlayBgm("BgmSwitch");

    ::GameObject* popup = nullptr;
    // The map is keyed by name alone: once a name has been opened, later calls reuse the path it
    // was first found under, whatever path they pass.
    if (auto known = templates.find(popupName); known != templates.end()) {
        popup = Templates::Instantiate(known->second, Parent());
        popup->SetActive(true);
    } else {
        const std::string file = path + "/" + popupName;
        if (!Templates::Exists(file)) {
            return nullptr;
        }
        popup = Templates::Instantiate(file, Parent());
        templates.emplace(popupName, file);
        popup->SetActive(true);
        // Starts 3 percent too large and settles in 0.1, while the fade is done in half that time.
        popup->Transform()->SetLocalScale({1.03f, 1.03f, 1});
        TweenExtensions::ScaleTo(popup->Transform(), {1, 1, 1}, 0.1).SetEase(Ease::Flash);
        if (auto* group = popup->GetComponent<CanvasGroup>()) {
            group->SetAlpha(0);
            TweenExtensions::FadeTo(group, 1, 0.05).SetEase(Ease::Flash);
        }
    }
    DropClosed();
    actives.push_back({popup, popupName});
    return popup;
}

void PopupManager::HidePopup()
{
    DropClosed();
    // With nothing to hide, the frame is not noted either, so a back press in the same frame is
    // not swallowed.
    if (actives.empty()) {
        return;
    }
    ::GameObject* newest = actives.back().object.Get();
    actives.pop_back();
    _hiddenFrame = EngineTime::FrameCount();
    ::GameObject::Destroy(newest);
}

void PopupManager::SetBackAction(const Component& popup, Action back)
{
    PopupManager* manager = Instance();
    manager->DropClosed();
    ::GameObject* object = popup.GameObject();
    // One action per object: registering again replaces the earlier one.
    std::erase_if(manager->_backs, [&](const Back& known) { return known.object.Get() == object; });
    manager->_backs.push_back({object, std::move(back)});
}

bool PopupManager::PressBack()
{
    DropClosed();
    // Must come before the empty check. If a tap closes the only popup in frame 500, the key in
    // frame 500 still returns true although the stack is empty; in frame 501 it returns false.
    if (_hiddenFrame == EngineTime::FrameCount()) {
        return true;
    }
    if (actives.empty()) {
        return false;
    }
    const ::GameObject* newest = actives.back().object.Get();
    for (const auto& back : _backs) {
        // The component that registered may sit on a child of the popup's root, so the search
        // climbs from its object through the parents until it meets the newest popup.
        for (const ::GameObject* o = back.object.Get(); o; o = o->Parent()) {
            if (o == newest) {
                // A copy: the action closes the popup, and its entry goes with it.
                auto action = back.action;
                if (action) {
                    action();
                }
                return true;
            }
        }
    }
    // The newest popup has no registered action: it stays open and the press is left to the
    // caller.
    return false;
}

std::vector<::GameObject*> PopupManager::Actives() const
{
    std::vector<::GameObject*> out;
    // A const method cannot prune the stack, so dead entries are passed over instead.
    for (auto& open : actives) {
        if (open.object && !open.object->IsDestroyed()) {
            out.push_back(open.object.Get());
        }
    }
    return out;
}

bool PopupManager::IsOpen(const std::string& popupName) const
{
    return std::any_of(actives.begin(), actives.end(),
        [&](const Open& open) { return open.name == popupName && open.object && !open.object->IsDestroyed(); });
}

::GameObject* PopupManager::Show(const std::string& name, const std::string& path, Action onOk, Action onNo)
{
    ::GameObject* popup = Instance()->ShowPopup(name, path);
    // A missing template, or a popup without a PopupBase, leaves both callbacks unset.
    if (auto* base = popup ? popup->GetComponent<PopupBase>() : nullptr) {
        base->SetOkCallback(std::move(onOk));
        base->SetNoCallback(std::move(onNo));
    }
    return popup;
}

void PopupManager::Hide() { Instance()->HidePopup(); }

void PopupManager::ShowPause(IPopupAd* adRoulette, Action continueCallback)
{
    PopupManager* manager = Instance();
    if (manager->IsOpen(PAUSE_NAME)) {
        return;
    }
    if (auto* view = manager->ShowPopup<IPausePopup>(PAUSE_NAME, POPUP_FOLDER)) {
        view->Show(adRoulette, std::move(continueCallback));
    }
}

void PopupManager::Prepare(const std::string& popupName, const std::string& path)
{
    // Adds nothing to the templates map, so a prepared popup still makes its entrance when first
    // opened.
    Templates::Prepare(path + "/" + popupName, PopupLabelWarmer::WarmShown);
}

void PopupManager::ShowSetting(Action callback)
{
    if (auto* view = Instance()->ShowPopup<ISettingPopup>(SETTING_NAME, POPUP_FOLDER)) {
        view->SetOnBackEvent(std::move(callback));
    }
}

void PopupManager::ShowHelp(Action callback)
{
    if (auto* view = Instance()->ShowPopup<IHelpPopup>(HELP_NAME, POPUP_FOLDER)) {
        view->SetOnBack(std::move(callback));
    }
}

void PopupManager::ShowLeaderboard(PeriodType periodType, ScoreType scoreType, Action end, bool shouldSnap)
{
    if (auto* view = Instance()->ShowPopup<ILeaderboardPopup>(LEADERBOARD_NAME, POPUP_FOLDER)) {
        // Set before Show, so the callback is already in place while the view fills itself.
        view->SetBackCallback(std::move(end));
        view->Show(scoreType, periodType, shouldSnap);
    }
}
