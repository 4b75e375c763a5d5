/*
 * Turns taps on play into a switch to the main screen. ShowMain picks one of two actions from the
 * stored first-play entry; both pass Accept and end in Start. The actions point at this object, so
 * it must outlive the button that runs them.
 */
#include "home/HomeStartPlay.h"

#include <string>

#include "data/DateTime.h"
#include "data/TableKeyValue.h"
#include "frame/ScreenManager.h"
#include "online/Analytics.h"
#include "platform/core/EngineTime.h"

HomeStartPlay::HomeStartPlay(ScreenManager* screenManager) : _screenManager(screenManager) {}

bool HomeStartPlay::IsFirstPlay()
{
    const std::string value = TableKeyValue::Read(KeyName::FirstPlay, "").Value;
    return value.empty() || value == "False";
}

HomeStartPlay::Action HomeStartPlay::ShowMain()
{
    if (IsFirstPlay()) {
        return [this] { ShowPlayFirst(); };
    }
    return [this] { ShowPlay(); };
}

bool HomeStartPlay::Accept()
{
    const double now = EngineTime::Time();
    // After a start at 10.0, a tap at 10.5 is refused and one at 11.0 accepted, the epsilon
    // absorbing rounding.
    if (_lastStartTime && *_lastStartTime + SECOND > now + EngineTime::EPSILON) {
        return false;
    }
    _lastStartTime = now;
    return true;
}

void HomeStartPlay::ShowPlay()
{
    if (Accept()) {
        Start(false);
    }
}

void HomeStartPlay::ShowPlayFirst()
{
    if (Accept()) {
        Start(true);
    }
}

void HomeStartPlay::Start(bool markFirstPlay)
{
    Analytics::SendEvent("start_home");
    // Asked again because the first-play action stays on the button: after one start the entry
    // holds ticks.
    if (markFirstPlay && IsFirstPlay()) {
        Analytics::SendEvent("start_game1");
        TableKeyValue::Update(KeyName::FirstPlay, std::to_string(DateTime::UtcNow().Ticks()));
    }
    if (_screenManager) {
        _screenManager->ShowScreen(ScreenName::Main);
    }
}
