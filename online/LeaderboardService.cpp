/*
 * Uploads the player's best score to a cloud document database and reads a period's ranking back.
 * Uploads and reads both take their path from PeriodCollection, so a score lands in the collection
 * that the ranking of the same period and date queries. SetScore gathers the score from the local
 * tables, then either adds a document and stores its new id or writes under the id already stored.
 * The pending add is shared by the whole process, and an upload waits for it before choosing
 * between the two.
 */
#include "online/LeaderboardService.h"

#include <stdexcept>

#include "data/DateTimeExtensions.h"
#include "data/SQLiteDefault.h"
#include "data/TableScore.h"
#include "data/TableSession.h"
#include "data/TableSetting.h"
#include "data/TableUser.h"
#include "frame/ServiceManager.h"
#include "platform/cloud/CollectionReference.h"
#include "platform/cloud/DocumentConversionException.h"
#include "platform/cloud/DocumentQuery.h"
#include "platform/cloud/DocumentReference.h"
#include "platform/cloud/QuerySnapshot.h"
#include "platform/cloud/UnreadableDocuments.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Utf8.h"

namespace {

// The add that is creating the player's document, shared by every service instance:
// a reload of the main scene must not start a second one beside it.
Task<void>& PendingAdd()
{
    static Task<void> pending;
    return pending;
}

Task<void> WaitForPendingAdd()
{
    // A loop, because after a failed add the first of two waiting uploads may start another, which
    // the second must then wait for.
    while (PendingAdd().IsValid() && !PendingAdd().IsCompleted()) {
        // The copy keeps hold of the awaited task when another upload puts a new one in the shared
        // slot.
        auto pending = PendingAdd();
        try {
            co_await pending;
        } catch (...) {
            // A failed add stored no id; the caller adds again.
        }
    }
}

// Runs to the end even when its caller has stopped waiting, so that the id is kept.
Task<void> AddAndStoreId(CollectionReference collection, Score score)
{
    auto reference = co_await collection.AddAsync(score);
    SQLiteDefault::db()->Execute("UPDATE UserTable SET DocumentId=? WHERE Id=1", {SQLiteValue(reference.Id())});
}

CollectionReference PeriodCollection(DocumentDatabase& db, PeriodType periodType, const DateTime& dateTime)
{
    return db.Collection(LeaderboardService::COLLECTION)
        .Document(EnumToName(periodType))
        .Collection(LeaderboardService::CreatePeriod(periodType, dateTime));
}

} // namespace

LeaderboardService::LeaderboardService() : _db(DocumentDatabase::DefaultInstance()) {}

void LeaderboardService::Init()
{
    // Resolved on first use and kept; if nothing was found, the next call tries again.
    if (!_utilService) {
        _utilService = ServiceManager::Resolve<IUtilityService>();
    }
}

std::string LeaderboardService::CreatePeriod(PeriodType periodType, const DateTime& dateTime)
{
    switch (periodType) {
    case PeriodType::Daily: return dateTime.ToString("yyyy-MM-dd");
    case PeriodType::Weekly:
        // Tuesday 2024-03-05 lies in the week from Monday the 4th to Sunday the 10th, so each of
        // those seven days gives the same name and shares one collection.
        return DateTimeExtensions::GetStartDateOfTheWeek(dateTime, DayOfWeek::Monday).ToString("yyyy-MM-dd") + "_" +
            DateTimeExtensions::GetEndDateOfTheWeek(dateTime, DayOfWeek::Monday).ToString("yyyy-MM-dd");
    case PeriodType::AllTime: return "AllTime";
    }
    return "";
}

Score LeaderboardService::CreateScore(PeriodType periodType, const DateTime& dateTime, const std::string& sourceInsert)
{
    float duration = TableSetting::Read(TableSetting::DURATION, "").ChangeTypeValue<float>();
    float interval = TableSetting::Read(TableSetting::INTERVAL, "").ChangeTypeValue<float>();
    // With no stored score for the period, a default one goes up instead of the upload failing.
    TableScore best = TableScore::Read(periodType, dateTime).value_or(TableScore{});

    std::string nickname;
    try {
        nickname = TableUser::Read().Nickname;
    } catch (const std::exception&) {
        nickname.clear(); // no user row
    }

    // A name stored before the field refused such characters (or seeded by hand) goes up
    // clean: broken bytes fail every upload, and a NUL reads differently on each backend.
    nickname = Utf8::PlainLine(nickname);
    Score score;
    // Tested after the cleaning, so a name that held nothing but refused characters also becomes
    // "N/A".
    score.Nickname = nickname.empty() ? "N/A" : nickname;
    score.NLevel = best.NLevel;
    score.Duration = duration;
    score.Interval = interval;
    score.SoundPercentage = best.SoundPercentage;
    score.PositionPercentage = best.PositionPercentage;
    score.Points = best.Score;
    score.PointsPercentage = best.Percentage;
    score.Session = static_cast<float>(TableSession::Read(periodType, dateTime).Session);
    auto created = std::to_string(best.CreatedAtDate.Ticks());
    score.Metadata = {
        {"Source_Insert", sourceInsert},
        {"Score_ID", std::to_string(best.Id)},
        {"Period_Type", EnumToName(periodType)},
        {"Created_At_Date_dateTime", created},
        {"Created_At_Date_score", created},
        {"Version", "v" + AppInfo::Version()},
    };
    return score;
}

Task<void> LeaderboardService::SetScore(PeriodType periodType, DateTime dateTime, std::string from)
{
    Init();
    // Copies, so that a service replaced while this waits is not touched after it.
    auto db = _db;
    auto utilService = _utilService;
    // Checked before the first wait, so nothing is uploaded without the service; whoever awaits
    // the task gets the exception.
    if (!utilService) {
        throw std::logic_error("the leaderboard upload needs IUtilityService registered");
    }
    co_await WaitForPendingAdd();

    // Built after the wait, so it holds what the tables say now and not what they said when the
    // upload was asked for.
    auto score = CreateScore(periodType, dateTime, from);
    auto collection = PeriodCollection(*db, periodType, dateTime);
    // This test must follow the wait, since the add just finished may have stored an id. Nothing
    // is awaited between the test and filling the shared slot, so another upload on the same
    // thread cannot slip in and add a second document.
    if (utilService->IsNewUser()) {
        auto add = AddAndStoreId(collection, score);
        PendingAdd() = add;
        co_await add;
    } else {
        // The id from the first add is used again in each period's collection, which lets the
        // leaderboard find the player's row by one id whichever ranking it shows.
        co_await collection.Document(TableUser::Read().DocumentId).SetAsync(score);
    }
}

std::optional<DocumentQuery> LeaderboardService::TopQuery(
    PeriodType periodType, ScoreType scoreType, int count, const DateTime& dateTime)
{
    const char* field = scoreType == ScoreType::Points ? "Points"
        : scoreType == ScoreType::Session              ? "Session"
                                                       : nullptr;
    if (!field) {
        return std::nullopt;
    }
    return PeriodCollection(*_db, periodType, dateTime).OrderByDescending(field).Limit(count);
}

Task<std::vector<Score>> LeaderboardService::GetScore(
    PeriodType periodType, ScoreType scoreType, int count, DateTime dateTime)
{
    Init();
    const auto query = TopQuery(periodType, scoreType, count, dateTime);
    std::vector<Score> scores;
    // A score type without a field gives an empty list, not an error.
    if (!query) {
        co_return scores;
    }
    // A failed fetch passes to the caller. Only conversion errors are caught below, so the list
    // can be shorter than count: 100 documents with one unreadable give 99 scores.
    auto snapshot = co_await query->GetSnapshotAsync();
    for (const auto& document : snapshot) {
        // One player's broken document must not take everyone's board with it.
        try {
            scores.push_back(document.ConvertTo<Score>());
        } catch (const DocumentConversionException& e) {
            UnreadableDocuments::Skip(document.Reference().Path(), e.what());
        }
    }
    co_return scores;
}

Task<void> LeaderboardService::ReadAhead(PeriodType periodType, ScoreType scoreType, int count, DateTime dateTime)
{
    // Built by the same TopQuery as GetScore, so equal arguments read ahead the very query that
    // GetScore will run.
    if (const auto query = TopQuery(periodType, scoreType, count, dateTime)) {
        co_await query->ReadAheadAsync();
    }
}
