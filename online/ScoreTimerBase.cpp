#include "online/ScoreTimerBase.h"

#include <algorithm>
#include <cmath>

#include "localisation/LocalizeManager.h"
#include "online/NServerTime.h"
#include "platform/core/EngineTime.h"
#include "platform/scene/FieldReader.h"
#include "platform/ui/Text.h"

void ScoreTimerBase::ReadFields(FieldReader& fields) { BRIMVALE_FIELDS(fields, timerText); }

void ScoreTimerBase::Start()
{
    // Both instants are read once per opening, so the frames read nothing from the store;
    // from then on the engine clock carries the server's time forward.
    dateTimeDaily = TargetInstant();
    _startedAt = NServerTime::GetServerDateTimeNow();
    _startedAtEngine = EngineTime::Time();
    CountDown();
}

void ScoreTimerBase::Update() { CountDown(); }

void ScoreTimerBase::CountDown()
{
    const double elapsed = std::max(0.0, EngineTime::Time() - _startedAtEngine);
    dateTimeCurrent = _startedAt.AddTicks(static_cast<std::int64_t>(elapsed * DateTime::TicksPerSecond));
    const double left = static_cast<double>(dateTimeDaily.Ticks() - dateTimeCurrent.Ticks()) / DateTime::TicksPerSecond;
    differenceSeconds = std::max(0.0, left);
    const std::chrono::seconds whole(static_cast<std::int64_t>(std::floor(differenceSeconds)));
    // The label changes once a second; building it every frame would allocate every frame.
    if (_shown && whole == difference) {
        return;
    }
    difference = whole;
    ShowTime();
}

std::string ScoreTimerBase::Label(const std::string& resetIn, std::chrono::seconds left)
{
    const auto total = left.count();
    const auto days = total / 86400;
    std::string label = resetIn;
    if (days > 0) {
        label += " " + std::to_string(days) + "d";
    }
    label += " " + std::to_string(total / 3600 % 24) + "h";
    label += " " + std::to_string(total / 60 % 60) + "m";
    if (days == 0) {
        label += " " + std::to_string(total % 60) + "s";
    }
    return label;
}

void ScoreTimerBase::ShowTime()
{
    _shown = true;
    if (timerText) {
        timerText->SetText(Label(LocalizeManager::GetText(EnumLocalizeName::RESET_IN), difference));
    }
}
