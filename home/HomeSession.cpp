/*
 * Shows today's session count and goal once the server time has been checked, then brings in the
 * goal bubble. Start launches InitSession without waiting for it, and a flag shared by the whole
 * process skips the check after its first success. A stored mark for the date and level decides
 * whether the bubble is animated or simply switched on.
 */
#include "home/HomeSession.h"

#include <exception>
#include <string>

#include "data/PeriodType.h"
#include "data/SQLiteDefault.h"
#include "data/TableSession.h"
#include "data/TableSessionAnim.h"
#include "frame/ComponentExtensions.h"
#include "home/Session.h"
#include "online/NServerTime.h"
#include "platform/core/Log.h"
#include "platform/scene/FieldReader.h"

void HomeSession::Start() { InitSession().Forget(); }

Task<void> HomeSession::InitSession()
{
    // Taken before the wait, because afterwards a bare this could not tell whether the component
    // still exists.
    Handle<HomeSession> self(this);
    if (!_isCheckServerTime) {
        try {
            co_await NServerTime::CheckServerTime();
        } catch (const std::exception& e) {
            // The next home screen tries again.
            Log::Warning(std::string("The daily goal could not check the server time: ") + e.what());
            co_return;
        }
        _isCheckServerTime = true;
    }
    // The home screen may have gone while the check ran.
    if (!self) {
        co_return;
    }

    const DateTime date = NServerTime::GetServerDateTime().Date();
    const int count = TableSession::Read(PeriodType::Daily, date).Session;
    const SessionLevel level = Session::GetDailySessionLevel(count);
    if (sessionTxt) {
        sessionTxt->SetText(std::to_string(count));
    }
    if (sessionGoalTxt) {
        sessionGoalTxt->SetText(Session::GetDailySessionGoalText(count));
    }

    // The mark is looked up by date and level together, so reaching another level on the same day
    // animates the bubble again.
    const TableSessionAnim mark = TableSessionAnim::Read(date, level);
    if (mark.AnimCasted()) {
        ComponentExtensions::SetActive(bubbleAnimation, true);
        co_return;
    }
    try {
        if (!bubbleAnimation) {
            // Sends a missing bubble down the same path as a failed animation: logged and left
            // unmarked.
            throw std::runtime_error("there is no goal bubble");
        }
        bubbleAnimation->ShowAnimation();
    } catch (const std::exception& e) {
        // Not marked, so the next home screen pops it in again.
        Log::Error(std::string("The goal bubble could not pop in: ") + e.what());
        ComponentExtensions::SetActive(bubbleAnimation, true);
        co_return;
    }
    SQLiteDefault::db()->InsertOrReplace(TableSessionAnim{date, EnumToName(level), "True"});
}

void HomeSession::ReadFields(FieldReader& fields)
{
    BRIMVALE_FIELDS(fields, sessionTxt, sessionGoalTxt, bubbleAnimation);
}
