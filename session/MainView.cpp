/*
 * Runs the session screen: it builds the exam, hands it to the view model and shows what the model
 * reports back. Start subscribes to the model's streams before it starts the game. Clicks go to
 * the model, while quests, verdicts and the final result return through the subscriptions. A pause
 * by button, swipe or return to the foreground stops the run, and the popup's continue starts it
 * again on the same exam. Once the timer has begun to finish or the result has arrived, pauses are
 * refused.
 */
#include "session/MainView.h"

#include <cmath>
#include <cstdint>
#include <random>
#include <stdexcept>

#include "data/TableSetting.h"
#include "engine/NBackExam.h"
#include "engine/NBackSettings.h"
#include "engine/NBackTimer.h"
#include "engine/QuestManager.h"
#include "frame/ILoadingService.h"
#include "frame/PopupManager.h"
#include "frame/ScreenManager.h"
#include "frame/ServiceManager.h"
#include "frame/SwipeController.h"
#include "online/Analytics.h"
#include "platform/core/AppConfig.h"
#include "platform/core/Async.h"
#include "platform/core/Log.h"
#include "platform/reactive/DisposableExtensions.h"
#include "platform/scene/FieldReader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "session/AnswerButton.h"
#include "session/ExamFirstGameAnswerAnalytics.h"
#include "session/MainTimerView.h"
#include "session/MainViewModel.h"
#include "session/QuestionView.h"
#include "session/ResultView.h"

namespace {

// In seconds; a screen that is destroyed within this time after a return to the foreground gets no
// pause popup.
constexpr double FOREGROUND_DELAY = 0.3;

// 2^24 steps, so that 0 and 1 are both drawn and every step is exact in a float.
constexpr std::uint32_t UNIFORM_STEPS = 1u << 24;

} // namespace

MainView::MainView() : mainViewModel(MainViewModel::Create()) {}

MainView::~MainView() = default;

// A configured seed makes the sequence of trials repeatable. With no seed, or one that cannot be
// read or used, the quest manager is made without seeds and the game still starts.
std::shared_ptr<QuestManager> MainView::MakeQuestManager()
{
    double seed = -1;
    try {
        seed = AppConfig::GetDouble(TRIAL_SEED_KEY, -1);
    } catch (const std::exception& e) {
        Log::Error(std::string("Trial seed: ") + e.what() + "; drawing fresh seeds");
        seed = -1;
    }
    // Any negative number means no seed, as the default of -1 does, and is not logged.
    if (seed < 0) {
        return std::make_shared<QuestManager>();
    }
    // Checked before the cast, which has no defined result for a number outside the range. 2.5 is
    // refused, 4294967295 is accepted, and a NaN fails too because it never equals itself.
    if (seed != std::floor(seed) || seed > static_cast<double>(UINT32_MAX)) {
        Log::Error("Trial seed: " + AppConfig::EnvironmentName(TRIAL_SEED_KEY) +
            " should be a whole number from 0 to 4294967295; drawing fresh seeds");
        return std::make_shared<QuestManager>();
    }
    const auto s = static_cast<std::uint32_t>(seed);
    // A generator of its own for the forced repeats, so that nothing else drawing from
    // the engine's global one shifts the sequence.
    auto uniform = std::make_shared<std::mt19937>(s + 2u);
    // The three generators get neighbouring seeds; unsigned sums wrap, so 4294967295 is followed
    // by 0 and 1. The lambda shares ownership of its generator, so copies of it continue one
    // sequence instead of repeating it.
    return std::make_shared<QuestManager>(s, s + 1u, [uniform] {
        std::uniform_int_distribution<std::uint32_t> steps(0, UNIFORM_STEPS);
        // A draw of 8388608 gives 0.5, and the highest draw, 16777216, gives exactly 1.
        return static_cast<float>(steps(*uniform)) / static_cast<float>(UNIFORM_STEPS);
    });
}

void MainView::Awake()
{
    if (pauseBtn) {
        pauseBtn->OnClick().AddListener([this] { OnClickPause(); });
    }
    for (auto [button, click] : {std::pair{soundBtn.Get(), &MainView::OnClickSound},
             std::pair{positionBtn.Get(), &MainView::OnClickPosition}}) {
        if (button && button->answerBtn) {
            // The member pointer is copied into the lambda, because the loop's variables are gone
            // by the time a click comes.
            button->answerBtn->OnClick().AddListener([this, click = click] { (this->*click)(); });
        }
    }
}

void MainView::Start()
{
    // The lambdas below hold a bare pointer to this screen, so each subscription is tied to the
    // screen's lifetime.
    const auto life = Lifetime();
    MainViewModel& model = *mainViewModel;
    DisposableExtensions::AddTo(model.DisableAnswer().Subscribe([this](const int& n) { OnDisableAnswer(n); }), life);
    DisposableExtensions::AddTo(
        model.NowShowingQuest().Subscribe([this](const QuestPtr& q) { OnReceiveQuest(q); }), life);
    DisposableExtensions::AddTo(
        model.PositionResult().Subscribe([this](const EnumQuestResult& r) { OnReceivePositionResult(r); }), life);
    DisposableExtensions::AddTo(
        model.SoundResult().Subscribe([this](const EnumQuestResult& r) { OnReceiveSoundResult(r); }), life);
    DisposableExtensions::AddTo(
        model.ExamResult().Subscribe([this](const std::shared_ptr<ExamResult>& r) { OnReceiveExamResult(r); }), life);

    // After the screen's own subscriptions, so the screen reacts to a verdict first.
    auto firstGame = std::make_shared<ExamFirstGameAnswerAnalytics>();
    // Decided once, when the screen starts: after a completed session nothing is subscribed at
    // all. The two lambdas keep the object alive through their shared pointers.
    if (firstGame->SendAnalytics) {
        DisposableExtensions::AddTo(
            model.PositionResult().Subscribe([firstGame](const EnumQuestResult& r) { firstGame->SendPosition(r); }),
            life);
        DisposableExtensions::AddTo(
            model.SoundResult().Subscribe([firstGame](const EnumQuestResult& r) { firstGame->SendSound(r); }), life);
    }
    // Started last, so that the first reports already find their subscribers.
    StartGame();
}

void MainView::StartGame()
{
    Analytics::SendPlayN();
    _isResult = false;
    if (pauseBtn) {
        pauseBtn->SetInteractable(true);
    }
    for (AnswerButton* button : {soundBtn.Get(), positionBtn.Get()}) {
        if (button) {
            button->InitState();
        }
    }
    // InitState has just made the buttons interactable; they are locked again here until
    // OnDisableAnswer opens them.
    ToggleAnswerState(false);
    if (levelTxt) {
        levelTxt->SetText("N   =   " + TableSetting::Read(TableSetting::NLEVEL, "").Value);
    }
    // The timer takes the bar by reference, so a missing bar has to stop the start here.
    if (!timerView) {
        throw std::runtime_error("MainView: the screen has no progress bar");
    }
    _timer = std::make_shared<NBackTimer>(*timerView);
    _exam = std::make_shared<NBackExam>(*mainViewModel, MakeQuestManager(), _timer);
    // The model must hold the new exam before it is told to start.
    mainViewModel->SetExam(_exam);
    mainViewModel->OnClickStart();
    InstallBack();
}

void MainView::InstallBack()
{
    SwipeController::OnSwipe(*this, [this] { OnClickPause(); });
}

// The timer can begin to finish before the result arrives, so both are asked; a pause in between
// would cancel a run that is already ending.
bool MainView::IsFinishing() const { return _isResult || (_timer && _timer->FinishBegun()); }

void MainView::Update()
{
    // Asked in each frame, so the pause button locks as soon as the timer begins to finish, ahead
    // of the result.
    if (pauseBtn && pauseBtn->Interactable() && IsFinishing()) {
        pauseBtn->SetInteractable(false);
    }
}

// Cancels the run, resets the counter and locks the answers. With the counter reset, the buttons
// stay locked after a continue until it reaches NLevel() + 1 again.
void MainView::StopRun()
{
    mainViewModel->OnClickCancel();
    mainViewModel->ResetDisableAnswerCounter();
    ToggleAnswerState(false);
}

void MainView::OnClickPause()
{
    if (IsFinishing()) {
        return;
    }
    StopRun();
    // A pause that opens settles what a return to the foreground would have done.
    _foregroundTask.Stop();
    // The popup's callback may run after this screen is destroyed, so it holds a handle that can
    // be tested instead of a bare pointer.
    Handle<MainView> self(this);
    PopupManager::ShowPause(nullptr, [self] {
        // A continue must never start a run on a screen that has gone.
        if (!self) {
            return;
        }
        self->InstallBack();
        self->mainViewModel->OnClickStart();
    });
    Analytics::SendEvent("pause");
}

// Leaving the app stops the run at once, while coming back opens the pause popup after a short
// delay. Nothing happens when the session is done or finishing.
void MainView::OnApplicationPause(bool paused)
{
    if (IsFinishing() || mainViewModel->IsDoneSession()) {
        return;
    }
    if (paused) {
        // Leaving again during the delay drops the popup that was still waiting to open.
        _foregroundTask.Stop();
        StopRun();
        return;
    }
    // A repeated return restarts the delay, so two waiting tasks cannot both open a popup.
    _foregroundTask.Stop();
    // The pause popup is still up from before: the game is paused already, and a
    // second pause would outlive this one's quit.
    if (PopupManager::Instance()->IsOpen(PopupManager::PAUSE_NAME)) {
        return;
    }
    _foregroundTask = Routine::Start(*this, [this](CancellationToken token) -> Task<void> {
        co_await Async::Delay(FOREGROUND_DELAY, token);
        // Not on a screen that is being left: its popup would stay over the next one.
        if (!token.IsCancellationRequested() && !IsDestroyed()) {
            OnClickPause();
        }
    });
}

void MainView::OnDisable() { mainViewModel->ResetDisableAnswerCounter(); }

void MainView::OnClickSound() { mainViewModel->OnClickSound(); }

void MainView::OnClickPosition() { mainViewModel->OnClickPosition(); }

void MainView::ToggleAnswerState(bool isActive)
{
    for (AnswerButton* button : {soundBtn.Get(), positionBtn.Get()}) {
        if (button) {
            button->SetEnabled(isActive);
        }
    }
}

void MainView::OnDisableAnswer(int disableCounter)
{
    // With N = 2 the buttons open when the counter reports 3. The test is for equality, so later
    // counts do not enable them again.
    if (disableCounter == NBackSettings::NLevel() + 1) {
        ToggleAnswerState(true);
    }
}

void MainView::OnReceiveQuest(const QuestPtr& quest)
{
    if (questionView) {
        questionView->ShowQuestion(quest->SoundIndex(), quest->PositionIndex());
    }
    // Comes after the quest is shown, so when this check opens the buttons, the quest they answer
    // is already on the screen.
    mainViewModel->CheckDisableAnswerCounter();
}

// Turns a verdict into the button's feedback. Effects do not follow the verdicts' names: Miss
// gives the flash in wrongColor, while Wrong gives the time-over flash and sends "answerMiss". A
// missing button skips only the feedback.
void MainView::OnReceiveResult(AnswerButton* button, EnumQuestResult result)
{
    switch (result) {
    case EnumQuestResult::Correct:
        if (button) {
            button->ShowCorrect();
        }
        return;
    case EnumQuestResult::Miss:
        if (button) {
            button->ShowMiss();
        }
        return;
    case EnumQuestResult::Wrong:
        Analytics::SendEvent("answerMiss");
        // A verdict that comes after the result is still counted, but it makes no flash or sound.
        if (button && !_isResult) {
            button->ShowTimeOver();
        }
        return;
    default: break;
    }
    // Reached by a value other than the three verdicts, whether or not there is a button.
    throw std::out_of_range("result");
}

void MainView::OnReceivePositionResult(EnumQuestResult result) { OnReceiveResult(positionBtn.Get(), result); }

void MainView::OnReceiveSoundResult(EnumQuestResult result) { OnReceiveResult(soundBtn.Get(), result); }

void MainView::OnReceiveExamResult(const std::shared_ptr<ExamResult>& result)
{
    // Set before anything else, so that from here on pauses are refused and late Wrong verdicts
    // stay quiet.
    _isResult = true;
    if (pauseBtn) {
        pauseBtn->SetInteractable(false);
    }
    if (auto loading = ServiceManager::Resolve<ILoadingService>()) {
        loading->Hide();
    }
    auto* screens = ScreenManager::Instance();
    ::GameObject* screen = screens ? screens->ShowScreen(ScreenName::Result) : nullptr;
    // Without a result screen the session still counts as over: _isResult stays set and the pause
    // button stays locked.
    if (!screen) {
        Log::Error("MainView: no result screen to show the session's result on");
        return;
    }
    if (auto* view = screen->GetComponentInChildren<ResultView>(true)) {
        view->Show(result);
    }
}

void MainView::ReadFields(FieldReader& fields)
{
    BRIMVALE_FIELDS(fields, pauseBtn, levelTxt, timerView, soundBtn, positionBtn, questionView);
}
