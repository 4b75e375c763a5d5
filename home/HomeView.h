#pragma once

#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class Button;
class FieldReader;
class GameObject;
class HomeStartHelp;
class HomeStartPlay;
class LevelChangerView;

// The home screen: play, the N stepper, the ways to settings, profile, help, review,
// support and the leaderboard, the back key that quits, and the first-run questions.
class HomeView : public Component {
public:
    void ReadFields(FieldReader& fields);

    static constexpr const char* PROFILE_NAME = "PopupProfileView";
    static constexpr float GUIDE_SCALE = 1.1f;
    static constexpr double GUIDE_SECONDS = 0.5;
    // A button that cannot be pressed during the first-run guide, as a whole.
    static constexpr float DISABLED_ALPHA = 0.4f;

    Handle<Button> playGameBtn;
    Handle<LevelChangerView> changerView;
    Handle<Button> leaderboardBtn;
    Handle<Button> settingBtn;
    Handle<Button> helpBtn;
    Handle<Button> reviewBtn;
    Handle<Button> contactBtn;
    Handle<Button> profileBtn;
    Handle<::GameObject> dailyMission;
    Handle<::GameObject> tutorialGuide;

    HomeView();
    ~HomeView() override;

    // The end of the first-run help: only play stays usable, and the guide points at it.
    void ShowTutorialForStart();

protected:
    void Start() override;
    void Update() override;

private:
    void Init();
    void InstallBack();
    void ShowSetting();
    void ShowProfile();

    std::unique_ptr<HomeStartPlay> _startPlay;
    std::unique_ptr<HomeStartHelp> _startHelp;
    Handle<::GameObject> _settingPopup;
    bool _settingOpen = false;
};
