#include "home/HomeView.h"

#include <string>

#include "frame/ExternalAppReview.h"
#include "frame/PopupManager.h"
#include "frame/ScreenManager.h"
#include "frame/SwipeController.h"
#include "home/HomeLinks.h"
#include "home/HomeStartHelp.h"
#include "home/HomeStartPlay.h"
#include "home/LevelChangerView.h"
#include "online/Analytics.h"
#include "platform/core/Log.h"
#include "platform/device/UrlOpener.h"
#include "platform/scene/Application.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"

namespace {

void Listen(const Handle<Button>& button, std::function<void()> action)
{
    if (button) {
        button->OnClick().AddListener(std::move(action));
    }
}

void SetInteractable(const Handle<Button>& button, bool interactable)
{
    if (!button) {
        return;
    }
    button->SetInteractable(interactable);
    // Disabled is the whole button faded, its label and icon too, not a tint of its frame.
    button->disabledColor = button->normalColor;
    auto* group = button->GetComponent<CanvasGroup>();
    if (!group) {
        group = button->GameObject()->AddComponent<CanvasGroup>();
    }
    group->SetAlpha(interactable ? 1 : HomeView::DISABLED_ALPHA);
}

} // namespace

HomeView::HomeView() = default;
HomeView::~HomeView() = default;

void HomeView::Start()
{
    Init();
    _startPlay = std::make_unique<HomeStartPlay>(ScreenManager::Instance());
    Listen(playGameBtn, _startPlay->ShowMain());
    Listen(settingBtn, [this] {
        Analytics::SendEvent("settings_home");
        ShowSetting();
    });
    Listen(helpBtn, [] {
        Analytics::SendEvent("rule_home");
        PopupManager::ShowHelp({});
    });
    Listen(reviewBtn, [] { ExternalAppReview().ShowReview(); });
    Listen(contactBtn, [] { UrlOpener::OpenURL(HomeLinks::ContactMail()); });
    Listen(profileBtn, [this] { ShowProfile(); });
    // The settings' first opening is the heaviest tap on home: read them while it idles.
    PopupManager::Prepare(PopupManager::SETTING_NAME, PopupManager::POPUP_FOLDER);
    if (changerView) {
        changerView->Show();
    }
    InstallBack();
    _startHelp = std::make_unique<HomeStartHelp>(changerView.Get());
    // The rules popup may run this after the home screen has gone.
    _startHelp->ShowHelpKnowledge([self = Handle<HomeView>(this)] {
        if (self) {
            self->ShowTutorialForStart();
        }
    });
}

void HomeView::Init()
{
    if (tutorialGuide) {
        tutorialGuide->SetActive(false);
    }
    if (dailyMission) {
        dailyMission->SetActive(true);
    }
    for (auto* button : {&playGameBtn, &leaderboardBtn, &settingBtn, &helpBtn, &reviewBtn, &contactBtn, &profileBtn}) {
        SetInteractable(*button, true);
    }
}

void HomeView::InstallBack()
{
    // Only the bare home screen quits: a window without a back action of its own is
    // closed instead of ending the game from under it.
    SwipeController::OnSwipe(*this, [] {
        if (PopupManager::Instance()->Actives().empty()) {
            Application::Quit();
        } else {
            PopupManager::Hide();
        }
    });
}

void HomeView::Update()
{
    if (_settingOpen && !_settingPopup) {
        _settingOpen = false;
        if (changerView) {
            changerView->Show();
        }
    }
}

void HomeView::ShowTutorialForStart()
{
    for (auto* button : {&leaderboardBtn, &settingBtn, &helpBtn, &reviewBtn, &contactBtn, &profileBtn}) {
        SetInteractable(*button, false);
    }
    if (tutorialGuide) {
        // A second finish must not stack a second endless pulse on the first.
        TweenExtensions::Kill(tutorialGuide.Get());
        tutorialGuide->Transform()->SetLocalScale({1, 1, 1});
        TweenExtensions::ScaleTo(tutorialGuide->Transform(), {GUIDE_SCALE, GUIDE_SCALE, GUIDE_SCALE}, GUIDE_SECONDS)
            .SetLoops(-1, LoopType::Yoyo);
        tutorialGuide->SetActive(true);
    }
    if (dailyMission) {
        dailyMission->SetActive(false);
    }
}

// The settings popup's own view shows a level changed there on this stepper once the
// popup has gone, whatever its type.
void HomeView::ShowSetting()
{
    _settingPopup = PopupManager::Instance()->ShowPopup(PopupManager::SETTING_NAME, PopupManager::POPUP_FOLDER);
    _settingOpen = static_cast<bool>(_settingPopup);
    if (!_settingOpen) {
        Log::Error(std::string("No settings popup ") + PopupManager::POPUP_FOLDER + "/" + PopupManager::SETTING_NAME);
    }
}

void HomeView::ShowProfile()
{
    if (!PopupManager::Instance()->ShowPopup(PROFILE_NAME, PopupManager::POPUP_FOLDER)) {
        Log::Error(std::string("No profile popup ") + PopupManager::POPUP_FOLDER + "/" + PROFILE_NAME);
    }
}

void HomeView::ReadFields(FieldReader& fields)
{
    BRIMVALE_FIELDS(fields, playGameBtn, changerView, leaderboardBtn, settingBtn, helpBtn, reviewBtn, contactBtn,
        profileBtn, dailyMission, tutorialGuide);
}
