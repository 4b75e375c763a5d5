/*
 * Small components write down what the frame hands them, so a test can tap or go back and then
 * read the result. Register ties each to the type name templates use, as the two screens from
 * WriteSwitchScreens do with SwitchProbe.
 */
#include "tests/app/FrameProbes.h"

#include "frame/ScreenManager.h"
#include "frame/SwipeController.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"

namespace probes {

void SwitchProbe::Start()
{
    button->OnClick().AddListener([this] { ScreenManager::Instance()->ShowScreen(screen); });
}

void PauseProbe::Show(IPopupAd* adRoulette, std::function<void()>)
{
    ++shows;
    shownAd = adRoulette;
}

void BackProbe::OnEnable()
{
    // The count is static, so the handler needs no capture and the number runs on across instances
    // until a test resets it.
    SwipeController::OnSwipe(*this, [] { ++presses; });
}

void ViewProbe::Show(ScoreType scoreType, PeriodType periodType, bool shouldSnap)
{
    shownScore = scoreType;
    shownPeriod = periodType;
    shownSnap = shouldSnap;
}

void Register()
{
    ComponentRegistry::Register<ViewProbe>("ViewProbe");
    ComponentRegistry::Register<SwitchProbe>("SwitchProbe", [](SwitchProbe& p, FieldReader& f) {
        f.Ref("button", p.button);
        p.screen = static_cast<ScreenName>(f.Int("screen", 1));
    });
    ComponentRegistry::Register<PauseProbe>("PauseProbe");
    ComponentRegistry::Register<BackProbe>("BackProbe");
}

void WriteSwitchScreens(PackagedOverlay& overlay)
{
    for (const char* name : {"Splash", "Home"}) {
        // "Splash" gives the path Prefabs/Screen/ScreenSplashView, and "Go" names both the child
        // and the button reference.
        overlay.Write(std::string("Prefabs/Screen/Screen") + name + "View",
            R"({
            "include": "Common/ScreenBase", "name": "Screen)" +
                std::string(name) + R"(View",
            "components": [{"type": "SwitchProbe", "button": "Go", "screen": 1}],
            "children": [{"include": "Common/ButtonPrimary", "name": "Go", "set": {"Label:Text.text": "Go"}}]
        })");
    }
}

} // namespace probes
