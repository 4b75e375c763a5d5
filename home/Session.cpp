/*
 * Sorts a day's session count into a band and builds the goal text from that band's row. The BANDS
 * table holds the limits, cheers and targets together, so a new band needs one row there, in
 * ascending order of its start.
 */
#include "home/Session.h"

#include <array>
#include <utility>

#include "localisation/LocalizeManager.h"

namespace {

struct Band {
    SessionLevel level;
    int from;
    EnumLocalizeName cheer;
    const char* total;
};

// Lowest first; each band runs up to the next one's start.
constexpr std::array<Band, 4> BANDS = {{
    {SessionLevel::Go, 0, EnumLocalizeName::DAILY_SESSION_NOTICE_BUBBLE_GO_TEXT, "5"},
    {SessionLevel::Good, 5, EnumLocalizeName::DAILY_SESSION_NOTICE_BUBBLE_GOOD_TEXT, "10"},
    {SessionLevel::Excellent, 10, EnumLocalizeName::DAILY_SESSION_NOTICE_BUBBLE_EXCELLENT_TEXT, "20"},
    {SessionLevel::Perfect, 21, EnumLocalizeName::DAILY_SESSION_NOTICE_BUBBLE_PERFECT_TEXT, "20+"},
}};

// Null for a level without a row, such as Default; the callers turn that into their fallback text.
const Band* Find(SessionLevel level)
{
    for (const auto& band : BANDS) {
        if (band.level == level) {
            return &band;
        }
    }
    return nullptr;
}

} // namespace

SessionLevel Session::GetDailySessionLevel(int currentSession)
{
    SessionLevel level = SessionLevel::Default;
    // The last band reached wins, which is why the order matters: 7 passes 0 and 5 but not 10,
    // giving Good. 20 is still Excellent and 21 is Perfect; a negative count stays Default.
    for (const auto& band : BANDS) {
        if (currentSession >= band.from) {
            level = band.level;
        }
    }
    return level;
}

std::string Session::GetDailySessionLocalization(SessionLevel level)
{
    const Band* band = Find(level);
    return band ? LocalizeManager::GetText(band->cheer) : std::string();
}

std::string Session::GetDailySessionTotal(SessionLevel level)
{
    const Band* band = Find(level);
    return band ? band->total : "-1";
}

std::string Session::GetDailySessionGoalText(int currentSession)
{
    const SessionLevel level = GetDailySessionLevel(currentSession);
    return GetDailySessionLocalization(level) + " " + std::to_string(currentSession) + " / " +
        GetDailySessionTotal(level);
}
