#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/PeriodType.h"
#include "data/ScoreType.h"
#include "frame/IPopupManager.h"
#include "frame/MonoSingletonDestroyable.h"
#include "frame/PopupBase.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"

class FieldReader;
class IPopupAd;

// The stack of open popups and dialogs of the main scene. A popup makes its entrance
// only the first time its template is loaded; later ones appear at once. Clicks never
// close a popup by themselves: a callback calls Hide.
class PopupManager : public MonoSingletonDestroyable<PopupManager>, public IPopupManager {
public:
    using Action = std::function<void()>;

    static constexpr const char* POPUP_FOLDER = "Prefabs/Popup";
    static constexpr const char* CONFIRM_FOLDER = "Prefabs/Confirm";
    static constexpr const char* PAUSE_NAME = "PopupPauseView";
    static constexpr const char* SETTING_NAME = "PopupSettingView";
    static constexpr const char* HELP_NAME = "PopUpHelpView";
    static constexpr const char* LEADERBOARD_NAME = "PopUpLeaderboardView";
    // Above the screens, below the loading overlay.
    static constexpr int SORTING_ORDER = 100;

    // Where popups are created; a manager made on demand makes its own layer.
    RectTransform* popupParent = nullptr;

    ::GameObject* ShowPopup(const std::string& popupName, const std::string& path) override;
    template <typename T>
    T* ShowPopup(const std::string& popupName, const std::string& path);
    void HidePopup() override;

    // The open popups, oldest first.
    std::vector<::GameObject*> Actives() const;
    // Whether a popup of that template is open anywhere in the stack.
    bool IsOpen(const std::string& popupName) const;

    static ::GameObject* Show(const std::string& name, const std::string& path, Action onOk = {}, Action onNo = {});
    // Callbacks are set only on a PopupBase; a dialog takes its own through its setters.
    template <typename T>
    static T* Show(const std::string& name, const std::string& path, Action onOk = {}, Action onNo = {});
    // Closes the newest popup, whichever popup asks.
    static void Hide();

    // What the back key does while this popup is the newest: its close path, as its
    // close button runs it. Set when the popup is created.
    static void SetBackAction(const Component& popup, Action back);
    // The back key on the popups: the newest popup's back action runs. True when the
    // popups took the press: a popup had an action, or one closed in this very frame
    // (a tap and the key together close one popup, not two).
    bool PressBack();

    // The named popups. Each template carries a view that implements the matching
    // interface (IPausePopup, ISettingPopup, IHelpPopup, ILeaderboardPopup), so the
    // frame opens them without knowing the views.
    // The pause popup opens once: a request while it is open, even under another
    // popup, is ignored.
    static void ShowPause(IPopupAd* adRoulette, Action continueCallback);
    static void ShowSetting(Action callback);
    static void ShowHelp(Action callback);
    static void ShowLeaderboard(PeriodType periodType, ScoreType scoreType, Action end, bool shouldSnap);
    // Has a popup's template read and its pictures decoded on a worker, and the labels
    // it opens with laid out in the frames after, for a screen that waits idle before
    // the popup a player opens from it: its first opening then builds and draws at once.
    // Nothing is created.
    static void Prepare(const std::string& popupName, const std::string& path);

    void ReadFields(FieldReader& fields);

private:
    struct Open {
        Handle<::GameObject> object;
        std::string name;
    };
    struct Back {
        Handle<::GameObject> object;
        Action action;
    };

    ::GameObject* Parent();
    void DropClosed();

    std::unordered_map<std::string, std::string> templates;
    std::vector<Open> actives;
    std::vector<Back> _backs;
    std::int64_t _hiddenFrame = -1;
};

template <typename T>
T* PopupManager::ShowPopup(const std::string& popupName, const std::string& path)
{
    ::GameObject* popup = ShowPopup(popupName, path);
    return popup ? popup->GetComponent<T>() : nullptr;
}

template <typename T>
T* PopupManager::Show(const std::string& name, const std::string& path, Action onOk, Action onNo)
{
    T* view = Instance()->ShowPopup<T>(name, path);
    if (auto* base = dynamic_cast<PopupBase*>(view)) {
        base->SetOkCallback(std::move(onOk));
        base->SetNoCallback(std::move(onNo));
    }
    return view;
}
