#pragma once

#include <functional>

#include "platform/scene/Handle.h"

class LevelChangerView;

// The questions of a first home screen: does the player know the game, and if not,
// the video or the written rules. Each answer ends with the finish step, once the
// player is through with the help; the questions stop once one was answered.
class HomeStartHelp {
public:
    using Action = std::function<void()>;

    explicit HomeStartHelp(LevelChangerView* levelChangerView);

    void ShowHelpKnowledge(Action onFinish);

private:
    // What the dialogs run may outlive this object and the home screen, so it holds
    // neither.
    static void ShowHelpNeeded(Action onFinish);
    static void ShowWebVideo(Action onFinish);
    static void ShowHelp(Action onFinish);

    Handle<LevelChangerView> _levelChangerView;
};
