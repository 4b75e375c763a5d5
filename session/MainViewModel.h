#pragma once

#include <memory>

#include "engine/EnumQuestResult.h"
#include "engine/ExamResult.h"
#include "engine/IExamView.h"
#include "engine/INBackExam.h"
#include "engine/IQuest.h"
#include "platform/core/Task.h"
#include "platform/reactive/IObservable.h"
#include "platform/reactive/Subject.h"

// The engine's output port for the game screen: every engine event goes out again on a
// stream, and the end of a session is recorded before its result is published.
// Made shared, since the end-of-session step outlives a frame and must not touch a
// view-model whose screen has gone.
class MainViewModel final : public IExamView, public std::enable_shared_from_this<MainViewModel> {
public:
    // How long the end of a session waits for the day's leaderboard upload.
    static constexpr double UPLOAD_LIMIT_SECONDS = 5.0;

    static std::shared_ptr<MainViewModel> Create();

    IObservable<int>& DisableAnswer() { return disableAnswer; }
    IObservable<QuestPtr>& NowShowingQuest() { return nowShowingQuest; }
    IObservable<EnumQuestResult>& PositionResult() { return positionResult; }
    IObservable<EnumQuestResult>& SoundResult() { return soundResult; }
    IObservable<std::shared_ptr<::ExamResult>>& ExamResult() { return examResult; }

    void SetExam(std::shared_ptr<INBackExam> exam) { nBackExam = std::move(exam); }
    void OnClickStart();
    void OnClickCancel();
    void OnClickSound();
    void OnClickPosition();
    void ResetDisableAnswerCounter() { answerCounterDisable = 0; }
    void CheckDisableAnswerCounter();
    bool IsDoneSession() const { return isSessionDone; }

    void OnReceiveQuest(QuestPtr quest) override;
    void OnQuestResult(EnumQuestType questType, EnumQuestResult questResult) override;
    void OnReceiveExamResult(std::shared_ptr<::ExamResult> tExamResult) override;

    void SetAnalytics();
    void SetSessionTracker();
    // The pending-upload flag, the score row of a passed session and, when it beats the
    // day's best online, the upload, waited for at most UPLOAD_LIMIT_SECONDS.
    static Task<void> SetScore(std::shared_ptr<::ExamResult> tExamResult);

private:
    MainViewModel() = default;
    static Task<void> FinishSession(std::weak_ptr<MainViewModel> self, std::shared_ptr<::ExamResult> result);

    std::shared_ptr<INBackExam> nBackExam;
    Subject<QuestPtr> nowShowingQuest;
    Subject<EnumQuestResult> positionResult;
    Subject<EnumQuestResult> soundResult;
    Subject<std::shared_ptr<::ExamResult>> examResult;
    Subject<int> disableAnswer;
    int answerCounterDisable = 0;
    bool isSessionDone = false;
};
