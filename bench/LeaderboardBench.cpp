// The leaderboard popup on a board of 100,000 players: from the tap to its rows, and a
// frame of scrolling its list.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "app/App.h"
#include "app/InputDriver.h"
#include "data/DateTime.h"
#include "data/SQLiteDefault.h"
#include "data/TableSetting.h"
#include "frame/PopupManager.h"
#include "frame/ScreenManager.h"
#include "online/PopupLeaderboardView.h"
#include "platform/cloud/EmbeddedDocumentBackend.h"
#include "platform/core/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RecyclingList.h"
#include "platform/ui/ScrollRect.h"
#include "tests/support/TempDir.h"

namespace {

// Allocations made on the thread that counts them: the main thread's frames, not the
// document database's worker.
thread_local bool t_counting = false;
thread_local std::int64_t t_allocations = 0;

constexpr int PLAYERS = 100000;
// The player's own document: 50th on the board.
const char* OWN_ID = "player49";

// The program booted headless on a data folder whose embedded store holds today's
// board, with a full-window button on a layer of its own that opens the popup.
class BoardApp {
public:
    BoardApp()
    {
        {
            EmbeddedDocumentBackend backend(_dir / "cloud" / "documents.db");
            // A fresh install's server time is today's local midnight.
            const std::string period = "Leaderboard/Daily/" + DateTime::Now().Date().ToString("yyyy-MM-dd");
            for (int i = 0; i < PLAYERS; ++i) {
                backend.Set(period, "player" + std::to_string(i),
                    DataMap{{"Nickname", "Player " + std::to_string(i)}, {"NLevel", 2 + i % 7}, {"Duration", 30.0},
                        {"Interval", 2.0}, {"SoundPercentage", 60.0}, {"PositionPercentage", 70.0},
                        {"Points", static_cast<double>(PLAYERS - i)}, {"PointsPercentage", 65.0},
                        {"Session", (i % 40) * 1.0}});
            }
        }
        AppOptions options;
        options.dataDir = _dir.Path();
        options.headless = true;
        _app = std::make_unique<App>(options);
        _app->Start();
        FrameLoop::RunUntil([] { return ScreenManager::Instance() && ScreenManager::Instance()->CurrentScreen(); }, 30);
        FrameLoop::RunFrames(30);
        TableSetting::Update(TableSetting::INPUTTED_NICKNAME_DONE, "True");
        SQLiteDefault::db()->Execute("UPDATE UserTable SET DocumentId=? WHERE Id=1", {SQLiteValue(OWN_ID)});

        auto* layer = GameObject::Create("BenchLayer");
        layer->AddComponent<Canvas>()->SetSortingOrder(50);
        _button = GameObject::Create("Tap", layer);
        _button->Transform()->SetAnchorMin({0, 0});
        _button->Transform()->SetAnchorMax({1, 1});
        _button->Transform()->SetSizeDelta({0, 0});
        _button->AddComponent<Image>();
        _button->AddComponent<Button>()->OnClick().AddListener([] {
            PopupManager::ShowLeaderboard<PopupLeaderboardView>(PeriodType::Daily, ScoreType::Points, {}, true);
        });
        FrameLoop::RunFrame();
        _at = InputDriver::CentreOf(*_button);
    }
    ~BoardApp() { _app->Shutdown(); }

    // Press, release (the click opens the popup and starts its load), then frames until
    // the rows are in and the player's row scrolled to.
    PopupLeaderboardView* TapToRows()
    {
        InputDriver::PointerDown(_at);
        FrameLoop::RunFrame();
        InputDriver::PointerUp(_at);
        FrameLoop::RunFrame();
        PopupLeaderboardView* view = View();
        FrameLoop::RunUntil([view] { return !view->IsLoading(); }, 600);
        FrameLoop::RunFrame();
        return view;
    }
    void Close()
    {
        PopupManager::Hide();
        FrameLoop::RunFrame();
    }
    // The layer with the button would take the popup's taps; it steps aside for scrolling.
    void HideButton() { _button->SetActive(false); }
    void ShowButton() { _button->SetActive(true); }

    static PopupLeaderboardView* View()
    {
        auto actives = PopupManager::Instance()->Actives();
        return actives.empty() ? nullptr : actives.back()->GetComponent<PopupLeaderboardView>();
    }

private:
    TempDir _dir;
    std::unique_ptr<App> _app;
    GameObject* _button = nullptr;
    Vector2 _at;
};

} // namespace

void* operator new(std::size_t size)
{
    if (t_counting) {
        ++t_allocations;
    }
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
// The replaced pair allocates with malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

// Built once for the process: the program starts once, and the board takes a while.
BoardApp& App()
{
    static BoardApp app;
    return app;
}

static void BM_OpenLeaderboardOf100000TapToRows(benchmark::State& state)
{
    BoardApp& app = App();
    int rows = 0;
    for (auto _ : state) {
        PopupLeaderboardView* view = app.TapToRows();
        state.PauseTiming();
        rows = view->scroller->Count();
        if (rows == 0) {
            state.SkipWithError("the board showed no rows");
        }
        app.Close();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_OpenLeaderboardOf100000TapToRows)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// One frame of the open popup's list scrolled on by the argument in reference units: 0
// stands still, 1 moves the rows in view, 131 (about a row) also fills a row coming in.
static void BM_ScrollLeaderboardFrame(benchmark::State& state)
{
    BoardApp& app = App();
    PopupLeaderboardView* view = app.TapToRows();
    app.HideButton();
    const float step = static_cast<float>(state.range(0));
    ScrollRect* scroll = view->scroller->scrollRect.Get();
    const float end = view->scroller->Count() * 136.0f - scroll->ViewLength();
    float position = 0;
    std::int64_t frames = 0;
    t_allocations = 0;
    for (auto _ : state) {
        position += step;
        if (position > end) {
            position = 0;
        }
        t_counting = true;
        scroll->SetScrollPosition(position);
        FrameLoop::RunFrame();
        t_counting = false;
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(t_allocations) / static_cast<double>(frames);
    app.Close();
    app.ShowButton();
}
BENCHMARK(BM_ScrollLeaderboardFrame)->Arg(0)->Arg(1)->Arg(131);

// The same frames with no popup open: what the rest of the program allocates anyway.
static void BM_FrameWithoutPopup(benchmark::State& state)
{
    App();
    std::int64_t frames = 0;
    t_allocations = 0;
    for (auto _ : state) {
        t_counting = true;
        FrameLoop::RunFrame();
        t_counting = false;
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(t_allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_FrameWithoutPopup);
