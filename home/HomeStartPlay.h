#pragma once

#include <functional>
#include <optional>

#include "platform/scene/Handle.h"

class ScreenManager;

// The play button's action: one start per second at most, and the first start of the
// install is marked and reported once.
class HomeStartPlay {
public:
    using Action = std::function<void()>;

    static constexpr double SECOND = 1.0;

    explicit HomeStartPlay(ScreenManager* screenManager);

    // The action for this home screen, chosen once: the first-play one until a game
    // was started.
    Action ShowMain();
    void ShowPlayFirst();
    void ShowPlay();

    // Whether no game was ever started on this install.
    static bool IsFirstPlay();

private:
    // False when a tap came less than a second after the last accepted one.
    bool Accept();
    void Start(bool markFirstPlay);

    Handle<ScreenManager> _screenManager;
    std::optional<double> _lastStartTime;
};
