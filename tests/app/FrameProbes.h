#pragma once

#include <functional>
#include <string>

#include "frame/IHelpPopup.h"
#include "frame/ILeaderboardPopup.h"
#include "frame/IPausePopup.h"
#include "frame/ISettingPopup.h"
#include "frame/ScreenName.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "tests/support/PackagedOverlay.h"

class Button;

// Components that test templates carry, to drive the frame through taps and back presses.
namespace probes {

// A button that switches to a screen.
class SwitchProbe : public Component {
public:
    Handle<Button> button;
    ScreenName screen = ScreenName::Home;

protected:
    void Start() override;
};

// Stands in for the pause popup's view.
class PauseProbe : public Component, public IPausePopup {
public:
    static inline int shows = 0;
    static inline IPopupAd* shownAd = nullptr;
    void Show(IPopupAd* adRoulette, std::function<void()> continueCallback) override;
};

// Installs a back handler while enabled, as the help popup does.
class BackProbe : public Component {
public:
    static inline int presses = 0;

protected:
    void OnEnable() override;
};

// Stands in for the settings, help and leaderboard views: the callbacks they are handed.
class ViewProbe : public Component, public ISettingPopup, public IHelpPopup, public ILeaderboardPopup {
public:
    std::function<void()> OnBackEvent;
    std::function<void()> OnBack;
    std::function<void()> BackCallback;
    ScoreType shownScore = ScoreType::Points;
    PeriodType shownPeriod = PeriodType::Daily;
    bool shownSnap = false;
    void SetOnBackEvent(std::function<void()> callback) override { OnBackEvent = std::move(callback); }
    void SetOnBack(std::function<void()> callback) override { OnBack = std::move(callback); }
    void SetBackCallback(std::function<void()> end) override { BackCallback = std::move(end); }
    void Show(ScoreType scoreType, PeriodType periodType, bool shouldSnap) override;
};

void Register();

// Splash and home screens with a "Go" button: the splash's goes home, home's goes home again.
void WriteSwitchScreens(PackagedOverlay& overlay);

} // namespace probes
