/*
 * Shows the player's place on today's points board in a bubble. Refresh fetches the top of the
 * board, IndexOfPlayer finds the player in it, and Show turns that index into a place.
 * `currentRank` remembers the place last announced so the entrance plays only on a change, and
 * `_latestRequest` lets only the newest fetch reach the screen.
 */
#include "home/RankBubbleView.h"

#include <exception>
#include <string>

#include "data/PeriodType.h"
#include "data/TableUser.h"
#include "frame/ComponentExtensions.h"
#include "frame/ServiceManager.h"
#include "online/NServerTime.h"
#include "platform/core/Log.h"
#include "platform/scene/FieldReader.h"

void RankBubbleView::Awake()
{
    // Hidden until a fetch has found a place to show.
    ComponentExtensions::SetActive(bubble, false);
    if (rankTxt) {
        rankTxt->SetText("");
    }
}

void RankBubbleView::InitServices()
{
    // Resolved on first use and then kept; when nothing was resolved, the next refresh tries
    // again.
    if (!leadService) {
        leadService = ServiceManager::Resolve<ILeaderboardService>();
    }
}

// Nobody awaits the refresh, so it catches a failed fetch itself.
void RankBubbleView::Init() { Refresh().Forget(); }

Task<void> RankBubbleView::Refresh()
{
    // Taken before the await, because the view may be destroyed while the request is under way.
    Handle<RankBubbleView> self(this);
    InitServices();
    auto service = leadService;
    if (!service) {
        Log::Error("The rank bubble has no leaderboard service");
        co_return;
    }
    // Each refresh takes the next number: if request 2 starts while 1 is still waiting, the answer
    // to 1 no longer matches and is dropped.
    const int request = ++_latestRequest;
    std::vector<Score> scores;
    try {
        scores = co_await service->GetScore(
            PeriodType::Daily, ScoreType::Points, TOP_COUNT, NServerTime::GetServerDateTime());
    } catch (const std::exception& e) {
        // A failed fetch leaves the bubble showing whatever it showed before.
        Log::Warning(std::string("The rank bubble could not fetch today's board: ") + e.what());
        co_return;
    }
    // Gone with its screen, or overtaken by a newer request.
    if (!self || request != _latestRequest) {
        co_return;
    }
    Show(IndexOfPlayer(scores));
}

void RankBubbleView::Show(int index)
{
    if (index < 0) {
        ComponentExtensions::SetActive(bubble, false);
        // Coming back to the same place later is news again.
        currentRank = -1;
        return;
    }
    const int place = index + 1;
    // Index 4 is place 5; a refresh that finds place 5 again does not replay the entrance.
    if (place != currentRank) {
        currentRank = place;
        ComponentExtensions::SetActive(bubble, true);
        try {
            if (bubble) {
                bubble->ShowAnimation();
            }
        } catch (const std::exception& e) {
            Log::Error(std::string("The rank bubble could not pop in: ") + e.what());
            // Forgetting the place makes the next refresh try the entrance again, even at the same
            // place.
            currentRank = -1;
        }
    }
    if (rankTxt) {
        rankTxt->SetText(std::to_string(place));
    }
}

int RankBubbleView::IndexOfPlayer(const std::vector<Score>& scores)
{
    const std::string documentId = TableUser::Read().DocumentId;
    // Without an id of their own the player must not match a score whose id is empty too.
    if (documentId.empty()) {
        return -1;
    }
    for (std::size_t i = 0; i < scores.size(); ++i) {
        if (scores[i].Id == documentId) {
            return static_cast<int>(i);
        }
    }
    // Only the fetched top is searched, so a player ranked below it counts as having no place.
    return -1;
}

void RankBubbleView::ReadFields(FieldReader& fields) { BRIMVALE_FIELDS(fields, bubble, rankTxt); }
