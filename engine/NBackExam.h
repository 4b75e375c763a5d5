#pragma once

#include <memory>

#include "engine/ExamResult.h"
#include "engine/IExamView.h"
#include "engine/INBackExam.h"
#include "engine/INBackTimer.h"
#include "engine/IQuestManager.h"

// Ties the generator, the clock and the view port together for one game screen.
// Main thread only.
class NBackExam final : public INBackExam {
public:
    // The view port must outlive the driver.
    NBackExam(
        IExamView& examViewModel, std::shared_ptr<IQuestManager> questManager, std::shared_ptr<INBackTimer> nBackTimer);
    NBackExam(const NBackExam&) = delete;
    NBackExam& operator=(const NBackExam&) = delete;

    void Start() override;
    // Ignored while no run is active.
    void OnAnswer(EnumQuestType questType) override;
    void Stop() override;

    // Once per trial tick.
    void OnTimerInterval();

private:
    // Scores the run that ended and hands it to the view; the duration is not used.
    void OnTimerFinish(const std::shared_ptr<ExamResult>& run, double actualDuration);

    IExamView* examViewModel;
    std::shared_ptr<IQuestManager> questManager;
    std::shared_ptr<INBackTimer> nBackTimer;
    std::shared_ptr<ExamResult> examResult = std::make_shared<ExamResult>();
    // The clock's callbacks check this before touching the driver.
    std::shared_ptr<void> _life = std::make_shared<int>(0);
};
