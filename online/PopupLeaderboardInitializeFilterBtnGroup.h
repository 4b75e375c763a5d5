#pragma once

#include <string>

#include "data/PeriodType.h"
#include "data/ScoreType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class FieldReader;
class FilterBtnGroup;
class ScoreTimerTextShower;

// Puts the leaderboard's two filters and its countdown on a ranking, quietly.
class PopupLeaderboardInitializeFilterBtnGroup : public Component {
public:
    Handle<FilterBtnGroup> groupScore;
    Handle<FilterBtnGroup> groupPeriod;
    Handle<ScoreTimerTextShower> scoreTimerTextShower;

    void InitializeToggleGroup(ScoreType scoreType, PeriodType periodType);

    // The segments' values: "points", "session"; "daily", "weekly", "alltime".
    static std::string ValueOf(ScoreType scoreType);
    static std::string ValueOf(PeriodType periodType);

    void ReadFields(FieldReader& fields);
};
