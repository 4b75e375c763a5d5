/*
 * Turns a score type and a period into lower-case enum names and hands them to the filter groups
 * and the countdown.
 */
#include "online/PopupLeaderboardInitializeFilterBtnGroup.h"

#include <algorithm>
#include <cctype>

#include "frame/FilterBtnGroup.h"
#include "online/ScoreTimerTextShower.h"
#include "platform/core/EnumNames.h"
#include "platform/scene/FieldReader.h"

namespace {

std::string Lower(std::string text)
{
    // The parameter is unsigned because tolower is undefined for negative values other than EOF,
    // which a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace

void PopupLeaderboardInitializeFilterBtnGroup::ReadFields(FieldReader& fields)
{
    BRIMVALE_FIELDS(fields, groupScore, groupPeriod, scoreTimerTextShower);
}

std::string PopupLeaderboardInitializeFilterBtnGroup::ValueOf(ScoreType scoreType)
{
    // PopupLeaderboardView::Listen compares with these strings, so a renamed enum value must be
    // changed there too.
    return Lower(EnumToName(scoreType));
}

std::string PopupLeaderboardInitializeFilterBtnGroup::ValueOf(PeriodType periodType)
{
    return Lower(EnumToName(periodType));
}

void PopupLeaderboardInitializeFilterBtnGroup::InitializeToggleGroup(ScoreType scoreType, PeriodType periodType)
{
    const std::string period = ValueOf(periodType);
    if (groupScore) {
        groupScore->Set(ValueOf(scoreType));
    }
    if (groupPeriod) {
        groupPeriod->Set(period);
    }
    if (scoreTimerTextShower) {
        // The countdown is told directly, with the same value as the period filter.
        scoreTimerTextShower->ToggleListener(nullptr, period);
    }
}
