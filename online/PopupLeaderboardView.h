#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/PeriodType.h"
#include "data/ScoreType.h"
#include "frame/ILeaderboardPopup.h"
#include "online/LeaderboardData.h"
#include "online/ShouldSnap.h"
#include "platform/core/CancellationTokenSource.h"
#include "platform/core/Task.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class Button;
class FieldReader;
class FilterBtnGroup;
class LeaderboardLoading;
class PopupLeaderboardInitializeFilterBtnGroup;
class RecyclingList;
class RecyclingListRow;
class RectTransform;

// One ranking at a time, chosen by period and by points or sessions, with the player's
// row marked and, once per ranking and opening, scrolled to.
class PopupLeaderboardView : public Component, public ILeaderboardPopup {
public:
    static constexpr const char* AD_LEADERBOARD = "ad_leaderboard";
    // The upload and the fetch of a load must both be done this long after it started.
    static constexpr double TIME_LIMIT_SECONDS = 5.0;
    static constexpr double SNAP_DELAY_SECONDS = 0.01;

    Handle<Button> backBtn;
    Handle<FilterBtnGroup> filterBtnGroupScore;
    Handle<FilterBtnGroup> filterBtnGroupPeriod;
    Handle<PopupLeaderboardInitializeFilterBtnGroup> initializeFilterBtnGroupScore;
    Handle<LeaderboardLoading> loading;
    Handle<RecyclingList> scroller;
    std::string cell;
    // How many places a ranking shows unless its template says otherwise.
    static constexpr int RANK_COUNT = 100;
    int rankCount = RANK_COUNT;
    // Where the banner goes, at the foot.
    Handle<RectTransform> bannerSlot;

    std::function<void()> BackCallback;
    void SetBackCallback(std::function<void()> end) override { BackCallback = std::move(end); }

    ScoreType currentScore = ScoreType::Points;
    PeriodType currentPeriod = PeriodType::Daily;
    LeaderboardData data;
    LeaderboardData::ScoreList currentData = std::make_shared<std::vector<Score>>();

    void Show(ScoreType scoreType, PeriodType periodType, bool tShouldSnap) override;
    // Starts a load and returns at once; a later load takes the view from an earlier one.
    void ShowLeaderboard();
    void ShowCell(int index, RecyclingListRow* cellItem);
    void Listen(FilterBtnGroup* group, const std::string& value);
    void GoBack();

    // Whether a load is still waiting.
    bool IsLoading() const { return _loading; }

    void ReadFields(FieldReader& fields);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static Task<void> Load(Handle<PopupLeaderboardView> view, std::uint64_t load);
    bool IsCurrent(std::uint64_t load) const { return _load == load; }
    void EndLoad(bool shouldShowNotice, const std::string& noticeMessage);

    std::unique_ptr<ShouldSnap> _snap = std::make_unique<ShouldSnap>(false);
    std::uint64_t _load = 0;
    bool _loading = false;
    // The player's document id as it stood after the load's upload.
    std::string _ownId;
    // Cancelled with the popup, so its time limits end with it.
    CancellationTokenSource _life;
};
