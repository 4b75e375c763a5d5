#pragma once

#include <memory>

#include "engine/EnumQuestResult.h"
#include "engine/ExamResult.h"
#include "engine/IQuest.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

class AnswerButton;
class Button;
class FieldReader;
class MainTimerView;
class MainViewModel;
class NBackExam;
class NBackTimer;
class QuestManager;
class QuestionView;
class Text;

// The game screen: builds the engine when it starts, shows each trial and verdict,
// pauses and continues, and hands the result on to the result screen.
class MainView : public Component {
public:
    void ReadFields(FieldReader& fields);

    // The configuration key that fixes the trial generator's seeds, for runs that must
    // repeat; without it every game screen draws fresh ones.
    static constexpr const char* TRIAL_SEED_KEY = "session.trialSeed";

    Handle<Button> pauseBtn;
    Handle<Text> levelTxt;
    Handle<MainTimerView> timerView;
    Handle<AnswerButton> soundBtn;
    Handle<AnswerButton> positionBtn;
    Handle<QuestionView> questionView;

    MainView();
    ~MainView() override;

    void StartGame();
    void OnClickPause();
    void OnClickSound();
    void OnClickPosition();
    void ToggleAnswerState(bool isActive);

    // True from the moment the clock began the finish: no pause then, since the result
    // screen is on its way whatever happens.
    bool IsFinishing() const;

    // The generator of a new game screen, seeded from the configuration when it says so.
    static std::shared_ptr<QuestManager> MakeQuestManager();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

private:
    void OnDisableAnswer(int disableCounter);
    void OnReceiveQuest(const QuestPtr& quest);
    void OnReceivePositionResult(EnumQuestResult result);
    void OnReceiveSoundResult(EnumQuestResult result);
    void OnReceiveExamResult(const std::shared_ptr<ExamResult>& result);
    void OnReceiveResult(AnswerButton* button, EnumQuestResult result);
    void StopRun();
    void InstallBack();

    bool _isResult = false;
    std::shared_ptr<MainViewModel> mainViewModel;
    std::shared_ptr<NBackTimer> _timer;
    std::shared_ptr<NBackExam> _exam;
    Routine _foregroundTask;
};
