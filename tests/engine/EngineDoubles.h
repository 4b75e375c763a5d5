/*
 * Doubles for the timer view and the loading service that note the engine time of the calls they
 * get, and helpers that drive a virtual clock. A test calls StartClock first, registers the
 * loading double, starts the code under test and then advances with RunTo. RunTo takes an absolute
 * time, not a length: at 3.0, RunTo(7.0) runs 4 seconds. The recorded lists are read afterwards.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/IExamView.h"
#include "engine/INBackTimerView.h"
#include "frame/ILoadingService.h"
#include "frame/RepositoryImpl.h"
#include "frame/ServiceManager.h"
#include "platform/core/EngineTime.h"
#include "platform/core/FrameLoop.h"

// What happened, when, in engine seconds.
struct Event {
    std::string what;
    double time;
};

inline std::vector<std::string> Names(const std::vector<Event>& events)
{
    std::vector<std::string> names;
    for (const auto& e : events) {
        names.push_back(e.what);
    }
    return names;
}

class RecordingTimerView final : public INBackTimerView {
public:
    void Initialize(float duration) override
    {
        initialized = duration;
        events.push_back({"initialize", EngineTime::Time()});
    }
    void StartTimer() override { events.push_back({"start", EngineTime::Time()}); }
    void StopTimer() override { events.push_back({"stop", EngineTime::Time()}); }

    // Stays at -1 until Initialize is called, so a duration of 0 can be told from no call.
    float initialized = -1;
    std::vector<Event> events;
};

class RecordingLoading final : public RepositoryImpl, public ILoadingService {
public:
    void Initialize(RectTransform*) override {}
    void ShowType1Loading() override { shows.push_back(EngineTime::Time()); }
    void Hide() override {}

    std::vector<double> shows;
};

// Returns the registered object itself, so a test can read its shows later.
inline std::shared_ptr<RecordingLoading> RegisterLoading()
{
    auto loading = std::make_shared<RecordingLoading>();
    ServiceManager::Register<ILoadingService>(loading);
    return loading;
}

// Starts every test at engine time 0 on a virtual clock of 60 frames a second.
inline void StartClock()
{
    FrameLoop::UseVirtualClock(60);
    FrameLoop::RunFrame();
}

// Runs frames up to the given engine time.
inline void RunTo(double time) { FrameLoop::RunFor(time - EngineTime::Time()); }
