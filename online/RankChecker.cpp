/*
 * Decides, once today's ranking has been fetched, whether to announce the player's standing.
 * CheckRank starts a detached coroutine that carries a run number; after the wait, Check confirms
 * that its run and its screen are still current, looks for the player's entry, and compares the
 * rounded points with the figure kept on the device for that server day. A newer CheckRank or a
 * Drop raises the number, which silences the older run. Past that test, an ending either calls the
 * callback or hands it to the popup.
 */
#include "online/RankChecker.h"

#include <cmath>
#include <exception>
#include <limits>
#include <vector>

#include "data/TableUser.h"
#include "frame/PopupManager.h"
#include "frame/ScreenManager.h"
#include "frame/ServiceManager.h"
#include "online/ILeaderboardService.h"
#include "online/NServerTime.h"
#include "online/PopupHasRank.h"
#include "platform/core/Async.h"
#include "platform/core/Log.h"
#include "platform/prefs/DevicePrefs.h"
#include "platform/scene/GameObject.h"

namespace {

// An exception_ptr can be examined only by rethrowing it. The timeout has its own handler ahead of
// std::exception, so the log names the limit: "no answer within 5 s".
std::string Describe(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const TimeoutException&) {
        return "no answer within " + std::to_string(static_cast<int>(RankChecker::FETCH_LIMIT_SECONDS)) + " s";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an unknown error";
    }
}

std::string PlayerDocumentId()
{
    try {
        return TableUser::Read().DocumentId;
    } catch (const std::exception&) {
        return ""; // no user row yet: nobody to look for
    }
}

} // namespace

void RankChecker::Init()
{
    if (!leadService) {
        leadService = ServiceManager::Resolve<ILeaderboardService>();
    }
}

std::string RankChecker::Key(const DateTime& serverTime)
{
    return "daily_rank_score_" + serverTime.ToString("yyyy-MM-dd");
}

int RankChecker::RoundedPoints(float points)
{
    // A document is outside input: a huge or broken figure must not overflow the cast.
    if (!std::isfinite(points)) {
        return 0;
    }
    const double rounded = std::nearbyint(static_cast<double>(points));
    // Both int limits are exact as doubles, so only a value within range reaches the cast: 3e9
    // gives 2147483647.
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(rounded);
}

void RankChecker::CheckRank(std::function<void()> callback)
{
    Init();
    // The increment comes first, so this run owns the new number and an earlier one still waiting
    // ends without its callback.
    Check(Handle<RankChecker>(this), ++_run, std::move(callback)).Forget();
}

bool RankChecker::OnShownScreen() const
{
    auto* screens = ScreenManager::Instance();
    const ::GameObject* shown = screens ? screens->CurrentScreen() : nullptr;
    // Climbs from this object through its parents, so the checker may sit at any depth of the
    // screen. With no screen shown, `shown` is null and nothing on the way matches.
    for (const ::GameObject* o = GameObject(); o; o = o->Parent()) {
        if (o == shown) {
            return true;
        }
    }
    return false;
}

// Static, with a handle in place of `this`, because the component may be destroyed while the
// coroutine is suspended. The parameters are taken by value so that the coroutine frame owns them.
Task<void> RankChecker::Check(Handle<RankChecker> self, std::uint64_t run, std::function<void()> callback)
{
    auto done = [callback] {
        if (callback) {
            callback();
        }
    };
    auto service = self->leadService;
    // One instant serves the query and the key, so a check that runs past midnight still stores
    // its points under the day it asked for.
    const DateTime time = NServerTime::GetServerDateTime();
    std::vector<Score> ranking;
    std::exception_ptr failure;
    if (service) {
        try {
            ranking = co_await Async::Timeout(
                service->GetScore(PeriodType::Daily, ScoreType::Points, TOP_COUNT, time), FETCH_LIMIT_SECONDS);
        } catch (...) {
            // Kept for later rather than reported here, so that a run that is no longer current
            // ends without a log line.
            failure = std::current_exception();
        }
    }
    // Whatever came back, a screen that has gone or is being left hears nothing more.
    if (!self || self->IsDestroyed() || self->_run != run || !self->OnShownScreen()) {
        co_return;
    }
    if (failure) {
        Log::Write("Rank check: today's ranking could not be read: " + Describe(failure));
        done();
        co_return;
    }
    const std::string id = PlayerDocumentId();
    const Score* entry = nullptr;
    for (const Score& score : ranking) {
        if (!id.empty() && score.Id == id) {
            entry = &score;
            break;
        }
    }
    if (!entry) {
        done();
        co_return;
    }
    const std::string key = Key(time);
    const int rounded = RoundedPoints(entry->Points);
    // With nothing stored the figure is 0, so zero or negative points are not announced. With 500
    // stored, 500.4 rounds to 500 and stays quiet, while 501 goes on to the popup.
    if (DevicePrefs::GetInt(key, 0) >= rounded) {
        done();
        co_return;
    }
    // Stored before the popup, so leaving it any way counts as announced.
    DevicePrefs::SetInt(key, rounded);
    if (!PopupManager::Show<PopupHasRank>(POPUP_NAME, POPUP_PATH, {}, done)) {
        // Without its popup the screen must still go on.
        done();
    }
}
