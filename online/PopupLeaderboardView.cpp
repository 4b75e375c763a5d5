/*
 * Runs the leaderboard popup: a choice of ranking starts a load, which uploads the player's score,
 * fetches the ranking, fills the list and may scroll to the player. Each load carries a number,
 * and only the one matching _load may touch the view after a wait, so quick filter changes cannot
 * mix their results. Show, Listen and the nickname popup's OK all lead to ShowLeaderboard. EndLoad
 * is the common exit of a load that still owns the view; a replaced load leaves without it,
 * because the indicator then belongs to its successor.
 */
#include "online/PopupLeaderboardView.h"

#include <algorithm>
#include <exception>

#include "data/TableSetting.h"
#include "data/TableUser.h"
#include "frame/FilterBtnGroup.h"
#include "frame/PopupManager.h"
#include "localisation/LocalizeManager.h"
#include "online/LeaderboardLoading.h"
#include "online/PopupLeaderboardInitializeFilterBtnGroup.h"
#include "online/PopupNickname.h"
#include "online/RankItemView.h"
#include "platform/core/Async.h"
#include "platform/core/EngineTime.h"
#include "platform/core/Log.h"
#include "platform/core/TimeoutException.h"
#include "platform/scene/FieldReader.h"
#include "platform/ui/Button.h"
#include "platform/ui/RecyclingList.h"
#include "platform/ui/ScrollRect.h"

namespace {

// The step's outcome, or a TimeoutException once the engine clock reaches `deadline`;
// the popup's end takes the limit away.
template <class T>
Task<T> Within(Task<T> task, double deadline, const CancellationToken& life)
{
    // A load started at engine time 100 has its deadline at 105, so an upload that ends at 103.2
    // leaves 1.8 s for the fetch. A deadline already passed gives zero, not a negative limit.
    return Async::Timeout(std::move(task), std::max(0.0, deadline - EngineTime::Time()), life);
}

std::string SnapKey(ScoreType scoreType, PeriodType periodType)
{
    return EnumToName(scoreType) + EnumToName(periodType);
}

} // namespace

void PopupLeaderboardView::ReadFields(FieldReader& fields)
{
    BRIMVALE_FIELDS(
        fields, backBtn, filterBtnGroupScore, filterBtnGroupPeriod, initializeFilterBtnGroupScore, loading, scroller);
    // The row template is kept as a path, which Generate receives later, so it is read apart from
    // the handles.
    cell = fields.TemplatePath("cell");
    BRIMVALE_FIELDS(fields, rankCount, bannerSlot);
}

void PopupLeaderboardView::Awake()
{
    // The back action and the button both go through GoBack, so the opener's callback runs either
    // way.
    PopupManager::SetBackAction(*this, [this] { GoBack(); });
    if (backBtn) {
        backBtn->OnClick().AddListener([this, life = Lifetime()] {
            if (!life.expired()) {
                GoBack();
            }
        });
    }
    for (auto* group : {filterBtnGroupScore.Get(), filterBtnGroupPeriod.Get()}) {
        if (group) {
            group->AddListener([this, life = Lifetime()](FilterBtnGroup* g, const std::string& value) {
                if (!life.expired()) {
                    Listen(g, value);
                }
            });
        }
    }
    // The banner is requested and hidden by the slot's own component: the ads sit above this layer.
}

void PopupLeaderboardView::Show(ScoreType scoreType, PeriodType periodType, bool tShouldSnap)
{
    // Made anew at each opening, so a ranking scrolled to last time can be scrolled to again. The
    // score type and period are set before anything loads, because Load takes them from the
    // fields.
    _snap = std::make_unique<ShouldSnap>(tShouldSnap);
    currentScore = scoreType;
    currentPeriod = periodType;
    if (initializeFilterBtnGroupScore) {
        initializeFilterBtnGroupScore->InitializeToggleGroup(scoreType, periodType);
    }
    if (TableSetting::Read(TableSetting::INPUTTED_NICKNAME_DONE, "False").ChangeTypeValue<bool>()) {
        ShowLeaderboard();
        return;
    }
    // Nothing loads until a nickname is confirmed.
    if (auto* nickname = PopupManager::Show<PopupNickname>(PopupNickname::NAME, PopupManager::POPUP_FOLDER)) {
        // The callback holds a handle and tests it, as this popup may be gone by the time the
        // nickname is confirmed.
        nickname->SetOkCallback([view = Handle<PopupLeaderboardView>(this)] {
            if (view) {
                view->ShowLeaderboard();
            }
        });
    }
}

// Raising the number is what retires the earlier load. If load 1 is waiting when a filter starts
// load 2, load 1 resumes, finds 2 in _load and returns without touching the rows.
void PopupLeaderboardView::ShowLeaderboard() { Load(Handle<PopupLeaderboardView>(this), ++_load).Forget(); }

Task<void> PopupLeaderboardView::Load(Handle<PopupLeaderboardView> view, std::uint64_t load)
{
    // After every wait: the popup may be gone, or a newer load may own the view.
    auto current = [&view, load] { return view && view->IsCurrent(load); };

    view->_loading = true;
    if (view->loading) {
        view->loading->ShowLoading();
    }
    if (view->scroller) {
        // The old ranking's rows go at once, so they are not seen under the new filter while the
        // load waits.
        view->scroller->Clear();
        if (auto* scroll = view->scroller->scrollRect.Get()) {
            scroll->SetVerticalNormalizedPosition(0);
            scroll->StopMovement();
        }
    }
    // One deadline for both waits: the fetch gets what the upload leaves of it.
    const double deadline = EngineTime::Time() + TIME_LIMIT_SECONDS;
    const CancellationToken life = view->_life.Token();
    // Fixed before the first wait, so the fetch, the snap key and the row count all describe the
    // same ranking.
    const PeriodType period = view->currentPeriod;
    const ScoreType scoreType = view->currentScore;
    const int count = view->rankCount;

    bool failed = false;
    LeaderboardData::ScoreList list;
    try {
        // The upload comes first so that the fetched ranking can include the player's newest
        // score. If it fails, the fetch is skipped and the load ends with the connection notice.
        co_await Within(LeaderboardData::SetLeaderboardData(), deadline, life);
    } catch (const TimeoutException&) {
        failed = true;
    } catch (const std::exception& e) {
        Log::Write(std::string("The leaderboard upload failed: ") + e.what());
        failed = true;
    }
    if (!current()) {
        co_return;
    }
    if (!failed) {
        try {
            list = co_await Within(view->data.GetLeaderboardData(period, scoreType, count), deadline, life);
        } catch (const TimeoutException&) {
            failed = true;
        } catch (const std::exception& e) {
            Log::Write(std::string("The leaderboard read failed: ") + e.what());
            failed = true;
        }
        if (!current()) {
            co_return;
        }
    }
    if (failed) {
        view->EndLoad(true, LocalizeManager::GetText(EnumLocalizeName::LABEL_NO_INTERNET));
        co_return;
    }

    // Set before Generate, because ShowCell reads both the list and the own id when it fills a
    // row. A failed load never gets here and leaves the previous currentData in place.
    view->currentData = list;
    // Read after the upload, which gives a new player a document id.
    view->_ownId = TableUser::Read().DocumentId;
    if (!list->empty() && view->scroller) {
        PopupLeaderboardView* self = view.Get();
        // The list is a child of the popup, so it never calls a popup that is gone.
        view->scroller->Generate(static_cast<int>(list->size()), view->cell,
            [self](int index, RecyclingListRow* row) { self->ShowCell(index, row); });
        // Reached only with rows to show, so an empty or failed load does not ask for the
        // ranking's one scroll.
        if (view->_snap && view->_snap->Pop(SnapKey(scoreType, period)) && !view->_ownId.empty()) {
            const auto own =
                std::find_if(list->begin(), list->end(), [&](const Score& s) { return s.Id == view->_ownId; });
            if (own != list->end()) {
                bool late = false;
                try {
                    // The iterator found above outlasts this wait, because the local list shares
                    // ownership of the scores even if currentData is replaced.
                    co_await Within(Async::Delay(SNAP_DELAY_SECONDS, life), deadline, life);
                } catch (const TimeoutException&) {
                    late = true;
                } catch (const std::exception&) {
                    // Cancelled with the popup.
                }
                if (!current()) {
                    co_return;
                }
                if (late) {
                    // The rows stay; the notice goes over them.
                    view->EndLoad(true, LocalizeManager::GetText(EnumLocalizeName::LABEL_NO_INTERNET));
                    co_return;
                }
                // The list counts from zero: a player in third place is at index 2.
                view->scroller->JumpTo(static_cast<int>(own - list->begin()));
            }
        }
    }
    // An empty ranking counts as a finished load but shows the no-players notice; otherwise the
    // text is passed and goes unused.
    view->EndLoad(view->currentData->empty(), LocalizeManager::GetText(EnumLocalizeName::LABEL_LEADERBOARD_NO_PLAYERS));
}

void PopupLeaderboardView::EndLoad(bool shouldShowNotice, const std::string& noticeMessage)
{
    _loading = false;
    if (loading) {
        loading->HideLoading(shouldShowNotice, noticeMessage);
    }
}

void PopupLeaderboardView::ShowCell(int index, RecyclingListRow* cellItem)
{
    auto* row = dynamic_cast<RankItemView*>(cellItem);
    // Rows of another type and indices outside the current scores are left alone. Index 0 is shown
    // as rank 1.
    if (!row || index < 0 || index >= static_cast<int>(currentData->size())) {
        return;
    }
    row->SetOwnDocumentId(&_ownId);
    row->ShowRank(index + 1, (*currentData)[index], currentScore);
}

void PopupLeaderboardView::Listen(FilterBtnGroup*, const std::string& value)
{
    // One handler serves both filter groups, so the value alone tells which setting changes and
    // the other keeps its state. With points by day on show, "weekly" gives points by week. An
    // unknown value changes neither.
    ScoreType score = currentScore;
    PeriodType period = currentPeriod;
    if (value == "points") {
        score = ScoreType::Points;
    } else if (value == "session") {
        score = ScoreType::Session;
    } else if (value == "daily") {
        period = PeriodType::Daily;
    } else if (value == "weekly") {
        period = PeriodType::Weekly;
    } else if (value == "alltime") {
        period = PeriodType::AllTime;
    }
    // Choosing the ranking already on show starts no load.
    if (score == currentScore && period == currentPeriod) {
        return;
    }
    currentScore = score;
    currentPeriod = period;
    ShowLeaderboard();
}

void PopupLeaderboardView::GoBack()
{
    // Closing first: Hide closes the newest popup, which would be one the callback opened.
    auto callback = std::move(BackCallback);
    // A moved-from function has no guaranteed state, so it is emptied explicitly. From here on
    // only the local copy is used, which still works if closing the popup clears or destroys this
    // object.
    BackCallback = nullptr;
    PopupManager::Hide();
    if (callback) {
        callback();
    }
}

void PopupLeaderboardView::OnDisable()
{
    // Once the popup is disabled, the opener's callback is dropped unless GoBack has already taken
    // it. Load tests _snap before use because it can be null from here until the next Show.
    BackCallback = nullptr;
    _snap.reset();
}

void PopupLeaderboardView::OnDestroy()
{
    // The number goes up before the cancellation, so a load woken by it already finds itself out
    // of date.
    ++_load;
    _life.Cancel();
}
