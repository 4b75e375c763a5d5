// The widgets' per-frame work: building an outline's mesh, and scrolling a long list
// whose rows are recycled as they leave the view.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/core/FrameLoop.h"
#include "platform/core/Paths.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RecyclingList.h"
#include "platform/ui/RoundedOutlineMesh.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiComponents.h"

// The argument sets how finely each corner is divided, so the three runs show how the cost grows
// with corner detail while size and outline stay the same.
static void BM_OutlineMesh(benchmark::State& state)
{
    const RoundedOutlineMesh::Settings settings{
        .outlineWidth = 8, .cornerRadius = 40, .cornerSegments = static_cast<int>(state.range(0)), .fillCenter = true};
    // Declared outside the loop so that storage grown in one iteration can serve the next.
    std::vector<RoundedOutlineMesh::Point> points;
    std::vector<int> indices;
    for (auto _ : state) {
        RoundedOutlineMesh::Build(settings, 0, 0, 600, 200, points, indices);
        benchmark::DoNotOptimize(points.data());
    }
}
BENCHMARK(BM_OutlineMesh)->Arg(1)->Arg(8)->Arg(20);

// One frame of a 10,000-row list scrolled by one row: one row leaves, one comes in.
static void BM_ScrollLongList(benchmark::State& state)
{
    const auto folder = std::filesystem::temp_directory_path() / "brimvale-widget-bench";
    std::filesystem::create_directories(folder / "Prefabs");
    // The stream is a temporary, closed at the end of this statement, so the prefab is complete on
    // disk before the list is generated from it. The folder must exist first, as a file stream
    // doesn't create one.
    std::ofstream(folder / "Prefabs" / "Row.json")
        << R"({"name": "Row", "rect": {"sizeDelta": [800, 100]}, "components": [{"type": "RecyclingListRow"}]})";
    Paths::SetPackagedDataPath(folder);
    FrameLoop::UseVirtualClock();
    UiComponents::Register();
    Screen::SetSize(1080, 1920);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* view = GameObject::Create("List", canvas);
    view->Transform()->SetSizeDelta({800, 1000});
    auto* scroll = view->AddComponent<ScrollRect>();
    RectTransform* content = GameObject::Create("Content", view)->Transform();
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    scroll->content = content;
    auto* list = view->AddComponent<RecyclingList>();
    list->scrollRect = scroll;
    // Counts row bindings, including those made while the list is generated. The counter below
    // divides it by the iterations, so a steady scroll should come out near one per frame.
    int binds = 0;
    list->Generate(10000, "Prefabs/Row", [&binds](int, RecyclingListRow*) { ++binds; });
    float position = 0;
    for (auto _ : state) {
        position += 100;
        // At 100 units a row the list is 1,000,000 long, and the view covers 1000 of it. Going
        // back to 0 after 990,000 keeps the scroll short of the end, at the price of one long jump
        // in about 9,900 frames.
        if (position > 990000) {
            position = 0;
        }
        // Set before the frame runs, so that the frame's update already works from the new
        // position.
        scroll->SetScrollPosition(position);
        FrameLoop::RunFrame();
    }
    state.counters["binds"] = benchmark::Counter(binds, benchmark::Counter::kAvgIterations);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ScrollLongList);
