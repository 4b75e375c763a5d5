/*
 * Drives a session from the clock's ticks. Start resets the tallies and the judge; each tick then
 * closes the trial that was current and draws the next, while presses between ticks are judged
 * against the current one. When the clock finishes, the tallies are scored and handed to the view.
 */
#include "engine/NBackExam.h"

#include "engine/NBackSettings.h"

NBackExam::NBackExam(IExamView& view, std::shared_ptr<IQuestManager> quests, std::shared_ptr<INBackTimer> timer)
    : examViewModel(&view), questManager(std::move(quests)), nBackTimer(std::move(timer))
{}

void NBackExam::Start()
{
    examResult = std::make_shared<ExamResult>();
    // Clears the last session's trial, so the first tick finds nothing left unanswered.
    questManager->Init();
    const int duration = NBackSettings::Duration();
    const double interval = NBackSettings::Interval();

    std::weak_ptr<void> life = _life;
    // The finish scores the run it belongs to, so a restart during the finish's wait
    // cannot hand an empty run to the result screen in place of the one that ended.
    std::shared_ptr<ExamResult> run = examResult;
    nBackTimer->StartCountDown(
        duration, interval,
        [life, this] {
            if (!life.expired()) {
                OnTimerInterval();
            }
        },
        [life, run, this](double actualDuration) {
            if (!life.expired()) {
                OnTimerFinish(run, actualDuration);
            }
        });
}

void NBackExam::OnTimerInterval()
{
    // The trial that was current until now: its unanswered matches, sound first.
    if (questManager->IsForgetAnswer(EnumQuestType::Sound)) {
        examResult->SoundCount().SetIncorrect(1);
        examViewModel->OnQuestResult(EnumQuestType::Sound, EnumQuestResult::Wrong);
    }
    if (questManager->IsForgetAnswer(EnumQuestType::Position)) {
        examResult->PositionCount().SetIncorrect(1);
        examViewModel->OnQuestResult(EnumQuestType::Position, EnumQuestResult::Wrong);
    }
    // If a view callback above stops the run, no further trial is drawn.
    if (!nBackTimer->InExam()) {
        return;
    }
    QuestPtr quest = questManager->GetNextQuest();
    // Asks about the trial just drawn, so a match enters the total before it is known whether
    // anyone answers it.
    if (questManager->NeedAnswer(EnumQuestType::Sound)) {
        examResult->SoundCount().SetTotal(1);
    }
    if (questManager->NeedAnswer(EnumQuestType::Position)) {
        examResult->PositionCount().SetTotal(1);
    }
    examViewModel->OnReceiveQuest(std::move(quest));
}

void NBackExam::OnAnswer(EnumQuestType questType)
{
    // NBackTimer stays in the exam through the finish's wait, so a late press on the last trial
    // still counts until the scoring.
    if (!nBackTimer->InExam()) {
        return;
    }
    const EnumQuestResult r = questManager->AnswerResult(questType);
    if (r == EnumQuestResult::Answered) {
        return;
    }
    examResult->Answer(questType, r);
    examViewModel->OnQuestResult(questType, r);
}

// With NBackTimer, a finish that has already begun still delivers its result.
void NBackExam::Stop() { nBackTimer->StopCountDown(); }

void NBackExam::OnTimerFinish(const std::shared_ptr<ExamResult>& run, double)
{
    run->GenerateScore();
    examViewModel->OnReceiveExamResult(run);
}
