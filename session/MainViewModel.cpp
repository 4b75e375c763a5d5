/*
 * Relays between the game screen and the engine: taps go to the exam, and quests and verdicts come
 * back out on streams. An exam result takes a longer path. It marks the session done, then a
 * coroutine records the first completion, the day streak and the session count, awaits the score
 * step and publishes the result last. Errors in those steps are logged, so the result still goes
 * out while the view-model lives. SetExam has to run before the click methods, which use the exam
 * directly.
 */
#include "session/MainViewModel.h"

#include <exception>
#include <stdexcept>

#include "data/KeyName.h"
#include "data/PeriodType.h"
#include "data/SQLiteDefault.h"
#include "data/TableKeyValue.h"
#include "data/TableScore.h"
#include "engine/NBackSettings.h"
#include "frame/IUtilityService.h"
#include "frame/ServiceManager.h"
#include "online/Analytics.h"
#include "online/ILeaderboardService.h"
#include "online/NServerTime.h"
#include "platform/core/Async.h"
#include "platform/core/ExceptionText.h"
#include "platform/core/Log.h"
#include "session/ExamAnalytics.h"
#include "session/ExamSessionTracker.h"

namespace {

const char* UPLOAD_TAG = "MainViewModel.OnReceiveExamResult";

// One bookkeeping step; its failure is logged and never keeps the result from the player.
template <class F>
void Guarded(const char* step, F&& run)
{
    // Whatever the step throws stops here, so the steps that follow it in FinishSession and
    // SetSessionTracker still run.
    try {
        run();
    } catch (...) {
        Log::Error(std::string("session end: ") + step + " failed: " + ExceptionText(std::current_exception()));
    }
}

} // namespace

std::shared_ptr<MainViewModel> MainViewModel::Create() { return std::shared_ptr<MainViewModel>(new MainViewModel()); }

void MainViewModel::OnClickStart()
{
    // Both resets come before Start, so anything the exam raises while starting already meets a
    // fresh counter and an unfinished session.
    answerCounterDisable = 0;
    isSessionDone = false;
    nBackExam->Start();
}

void MainViewModel::OnClickCancel() { nBackExam->Stop(); }

void MainViewModel::OnClickSound() { nBackExam->OnAnswer(EnumQuestType::Sound); }

void MainViewModel::OnClickPosition() { nBackExam->OnAnswer(EnumQuestType::Position); }

void MainViewModel::CheckDisableAnswerCounter()
{
    // Counts before publishing: the first call after a reset sends 1, the second 2.
    answerCounterDisable += 1;
    disableAnswer.OnNext(answerCounterDisable);
}

void MainViewModel::OnReceiveQuest(QuestPtr quest) { nowShowingQuest.OnNext(quest); }

void MainViewModel::OnQuestResult(EnumQuestType questType, EnumQuestResult questResult)
{
    if (questResult == EnumQuestResult::Correct) {
        Analytics::SendEvent("answerCorrect");
    }
    switch (questType) {
    case EnumQuestType::Sound: soundResult.OnNext(questResult); return;
    case EnumQuestType::Position: positionResult.OnNext(questResult); return;
    }
    // Both cases return, so only a value outside the two kinds gets here.
    throw std::out_of_range("questType");
}

void MainViewModel::OnReceiveExamResult(std::shared_ptr<::ExamResult> tExamResult)
{
    // Set before the coroutine begins, so IsDoneSession is already true while the score is still
    // being stored.
    isSessionDone = true;
    // The task gets a weak pointer, so a slow upload does not keep the view-model alive. This
    // needs an object under shared ownership, which Create guarantees.
    FinishSession(weak_from_this(), std::move(tExamResult)).Forget();
}

Task<void> MainViewModel::FinishSession(std::weak_ptr<MainViewModel> self, std::shared_ptr<::ExamResult> result)
{
    // The strong reference ends with this block, before the await, so the view-model can be
    // destroyed while the score is stored.
    if (auto model = self.lock()) {
        Guarded("first completion", [&] { model->SetAnalytics(); });
        model->SetSessionTracker();
    }
    std::exception_ptr failure;
    try {
        co_await SetScore(result);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        Log::Error("session end: score failed: " + ExceptionText(failure));
    }
    // The screen may have gone while the score was stored.
    if (auto model = self.lock()) {
        model->examResult.OnNext(result);
    }
}

void MainViewModel::SetAnalytics() { ExamAnalytics().SendComplete1Analytics(); }

void MainViewModel::SetSessionTracker()
{
    // Apart, so a damaged streak never costs the day's count.
    ExamSessionTracker tracker;
    Guarded("day streak", [&] { tracker.TrackStreak(); });
    Guarded("session count", [&] { tracker.TrackSession(); });
}

Task<void> MainViewModel::SetScore(std::shared_ptr<::ExamResult> tExamResult)
{
    // Set ahead of the pass check, so a failed session raises this flag too, although it stores no
    // row.
    TableKeyValue::Update(KeyName::KeyIsSendLeaderboard, true);
    auto leaderboard = ServiceManager::Resolve<ILeaderboardService>();
    auto utility = ServiceManager::Resolve<IUtilityService>();
    if (!tExamResult->IsPassed()) {
        co_return;
    }
    // One timestamp serves the daily read, the row's date and the upload, so a session ending
    // around midnight counts for a single day.
    const DateTime now = NServerTime::GetServerDateTime();
    // Has to be read before the insert below; afterwards the new row could be its own best and
    // would never beat it.
    const auto bestBefore = TableScore::Read(PeriodType::Daily, now);
    const float best = bestBefore ? bestBefore->Score : 0.0f;

    const ExamScoreTotal total = tExamResult->Score();
    TableScore row;
    row.Score = total.Score();
    row.Percentage = total.Percentage();
    row.Sound = total.Sound.Correct;
    row.SoundCorrect = total.Sound.Correct;
    row.SoundMiss = total.Sound.Miss;
    row.SoundTotal = total.Sound.Total;
    row.SoundPercentage = total.Sound.Percentage();
    row.Position = total.Position.Correct;
    row.PositionCorrect = total.Position.Correct;
    row.PositionMiss = total.Position.Miss;
    row.PositionTotal = total.Position.Total;
    row.PositionPercentage = total.Position.Percentage();
    row.NLevel = NBackSettings::NLevel();
    row.Duration = static_cast<float>(NBackSettings::Duration());
    row.Interval = static_cast<float>(NBackSettings::Interval());
    row.CreatedAtDate = now.Date();
    SQLiteDefault::db()->Insert(row);

    const bool online = utility && utility->IsConnected();
    // The comparison is strict: with a best of 80, a score of 80 stays local and 81 is uploaded.
    // On a day without a row the best is 0, so a score of 0 is not uploaded either.
    if (!online || !(best < row.Score) || !leaderboard) {
        co_return;
    }
    // The limit ends only the wait: the upload goes on and finishes by itself.
    std::exception_ptr failure;
    try {
        co_await Async::Timeout(leaderboard->SetScore(PeriodType::Daily, now, UPLOAD_TAG), UPLOAD_LIMIT_SECONDS);
    } catch (...) {
        failure = std::current_exception();
    }
    // A timeout or a failed upload is only logged: the row is already inserted, and FinishSession
    // goes on to publish.
    if (failure) {
        Log::Write("session end: the day's leaderboard upload ended: " + ExceptionText(failure));
    }
}
