/*
 * Serves rankings from a per-owner map and uploads the player's pending bests. A request looks in
 * the map, asks the leaderboard service on a miss, then patches the player's own entry from the
 * local tables before the list is handed out. Uploads and read-aheads use process-wide state
 * instead, so every LeaderboardData object shares the one upload in flight and the one read-ahead
 * flag.
 */
#include "online/LeaderboardData.h"

#include <exception>
#include <string>

#include "data/KeyName.h"
#include "data/TableKeyValue.h"
#include "data/TableScore.h"
#include "data/TableSession.h"
#include "data/TableUser.h"
#include "frame/ServiceManager.h"
#include "online/ILeaderboardService.h"
#include "online/NServerTime.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Log.h"
#include "platform/core/TaskCompletionSource.h"

namespace {

const char* UPLOAD_TAG = "LeaderboardData.SetLeaderboardData";

// The one upload in flight, and the callers that joined it.
struct UploadInFlight {
    bool running = false;
    std::vector<TaskCompletionSource<bool>> waiters;
};

UploadInFlight& InFlight()
{
    static UploadInFlight inFlight;
    return inFlight;
}

bool& ReadingAhead()
{
    static bool reading = false;
    return reading;
}

} // namespace

LeaderboardData::LeaderboardData() : _data(std::make_shared<Map>()) {}

std::string LeaderboardData::CacheKey(PeriodType periodType, ScoreType scoreType, int itemLimit)
{
    // The limit is part of the key, so a top 10 and a top 50 of the same period are kept apart.
    // The date is not, so a kept list is served until Clear.
    return EnumToName(periodType) + "_" + EnumToName(scoreType) + "_" + std::to_string(itemLimit);
}

Task<LeaderboardData::ScoreList> LeaderboardData::GetLeaderboardData(
    PeriodType periodType, ScoreType scoreType, int itemLimit)
{
    return Fetch(_data, periodType, scoreType, itemLimit);
}

// Static, with only a weak pointer to the map, so the coroutine never touches an owner destroyed
// while it was waiting.
Task<LeaderboardData::ScoreList> LeaderboardData::Fetch(
    std::weak_ptr<Map> cache, PeriodType periodType, ScoreType scoreType, int itemLimit)
{
    const std::string key = CacheKey(periodType, scoreType, itemLimit);
    ScoreList list;
    if (auto map = cache.lock()) {
        if (auto it = map->find(key); it != map->end()) {
            list = it->second;
        }
    }
    if (!list) {
        auto service = ServiceManager::Resolve<ILeaderboardService>();
        auto fetched = co_await service->GetScore(periodType, scoreType, itemLimit, NServerTime::GetServerDateTime());
        list = std::make_shared<std::vector<Score>>(std::move(fetched));
        // The map is locked afresh because its owner may have gone during the await. An empty
        // ranking is not kept, so the next request asks the service again.
        if (auto map = cache.lock(); map && !list->empty()) {
            (*map)[key] = list;
        }
    }
    // This changes the shared list in place: the cache and earlier callers holding the same list
    // see the new figures too.
    PatchOwnEntry(*list, periodType);
    co_return list;
}

void LeaderboardData::PatchOwnEntry(std::vector<Score>& list, PeriodType periodType)
{
    const std::string documentId = TableUser::Read().DocumentId;
    // Without a document id, no entry can be recognised as the player's.
    if (documentId.empty()) {
        return;
    }
    for (auto& entry : list) {
        if (entry.Id != documentId) {
            continue;
        }
        const DateTime date = NServerTime::GetServerDateTime();
        // With no local best for the period, the fetched points stand; the session count is
        // overwritten either way. The order of the list stays as fetched.
        if (auto best = TableScore::Read(periodType, date)) {
            entry.Points = best->Score;
        }
        entry.Session = static_cast<float>(TableSession::Read(periodType, date).Session);
        return;
    }
}

Task<bool> LeaderboardData::SetLeaderboardData()
{
    auto& inFlight = InFlight();
    TaskCompletionSource<bool> waiter;
    // Queued before the upload starts, so that an upload finishing at once, as when nothing is
    // due, still finds this caller in the list.
    inFlight.waiters.push_back(waiter);
    if (!inFlight.running) {
        inFlight.running = true;
        Task<bool> upload = Upload();
        upload.OnCompleted([upload] {
            auto& state = InFlight();
            // The list is emptied and running cleared before anyone is answered, so a caller that
            // resumes and asks again starts a new upload instead of joining the finished one.
            auto waiters = std::move(state.waiters);
            state.waiters.clear();
            state.running = false;
            // Handed on to every caller, who observes it.
            upload.GetState()->MarkObserved();
            for (auto& joined : waiters) {
                if (auto error = upload.Error()) {
                    joined.TrySetException(error);
                } else {
                    joined.TrySetResult(true);
                }
            }
        });
    }
    return waiter.GetTask();
}

Task<bool> LeaderboardData::Upload()
{
    auto service = ServiceManager::Resolve<ILeaderboardService>();
    // Taken once, so all three documents are dated by the same moment even if the day changes
    // during the awaits.
    const DateTime date = NServerTime::GetServerDateTime();
    // A missing flag counts as set: only an explicit "False" or an empty text means done.
    const std::string flag = TableKeyValue::Read(KeyName::KeyIsSendLeaderboard, "True").Value;
    const bool due = flag != "False" && !flag.empty();
    // Without a daily best for this date nothing is sent and the flag stays as it was, so a later
    // call checks again.
    if (due && TableScore::Read(PeriodType::Daily, date)) {
        // The uploads run one after another and the flag is cleared only after the last. If the
        // weekly one throws, the next call that finds a daily best sends all three again.
        co_await service->SetScore(PeriodType::Daily, date, UPLOAD_TAG);
        co_await service->SetScore(PeriodType::Weekly, date, UPLOAD_TAG);
        co_await service->SetScore(PeriodType::AllTime, date, UPLOAD_TAG);
        TableKeyValue::Update(KeyName::KeyIsSendLeaderboard, "False");
    }
    co_return true;
}

bool LeaderboardData::IsReadingAhead() { return ReadingAhead(); }

Task<void> LeaderboardData::ReadAhead(PeriodType periodType, ScoreType scoreType, int itemLimit)
{
    // A second call completes immediately; it does not wait for the read-ahead under way.
    if (ReadingAhead()) {
        co_return;
    }
    ReadingAhead() = true;
    // The destructor resets the flag on each way out, including the early return and a failure; a
    // flag left set would block later read-aheads.
    struct Done {
        ~Done() { ReadingAhead() = false; }
    } done;
    try {
        auto service = ServiceManager::Resolve<ILeaderboardService>();
        if (!service) {
            co_return;
        }
        co_await service->ReadAhead(periodType, scoreType, itemLimit, NServerTime::GetServerDateTime());
    } catch (const std::exception& e) {
        // Only a warm-up: the fetch meets the same trouble and reports it itself.
        Log::Write(std::string("The leaderboard read-ahead failed: ") + e.what());
    }
}

// Empties the map without replacing it: lists already handed out live on with their holders, and a
// fetch still under way can store its result afterwards.
void LeaderboardData::Clear() { _data->clear(); }
