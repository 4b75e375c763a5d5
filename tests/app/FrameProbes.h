#pragma once

#include <functional>
#include <string>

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
class PauseProbe : public Component {
public:
    static inline int shows = 0;
    void Show(void* adRoulette, std::function<void()> continueCallback);
};

// Installs a back handler while enabled, as the help popup does.
class BackProbe : public Component {
public:
    static inline int presses = 0;

protected:
    void OnEnable() override;
};

// Stands in for the settings, help and leaderboard views: the callbacks they are handed.
class ViewProbe : public Component {
public:
    std::function<void()> OnBackEvent;
    std::function<void()> OnBack;
    std::function<void()> BackCallback;
    int shownScore = -1;
    int shownPeriod = -1;
    bool shownSnap = false;
    void Show(int scoreType, int periodType, bool shouldSnap);
};

void Register();

// Splash and home screens with a "Go" button: the splash's goes home, home's goes home again.
void WriteSwitchScreens(PackagedOverlay& overlay);

} // namespace probes
