/*
 * Answers for the cloud kit's start-up and dependency check from the configuration alone, the
 * first as a task that is already finished, the second through a callback on the shared background
 * queue.
 */
#include "platform/cloud/CloudAppKit.h"

#include <stdexcept>

#include "platform/core/AppConfig.h"
#include "platform/core/BackgroundQueue.h"
#include "platform/core/TaskCompletionSource.h"

namespace {

DependencyStatus ConfiguredStatus()
{
    auto name = AppConfig::GetString("cloud.dependencyStatus", "Available");
    if (auto status = EnumFromName<DependencyStatus>(name)) {
        return *status;
    }
    throw std::runtime_error("unknown cloud dependency status \"" + name + "\" in " +
        AppConfig::EnvironmentName("cloud.dependencyStatus") + " or " + AppConfig::FilePath().string());
}

} // namespace

Task<void> CloudAppKit::InitializeAsync()
{
    TaskCompletionSource<void> done;
    if (AppConfig::GetBool("cloud.initFails", false)) {
        // The failure travels inside the task, so the caller meets it when awaiting the task and
        // not as a throw from this call.
        done.SetException(std::make_exception_ptr(std::runtime_error("the cloud services could not be initialised")));
    } else {
        done.SetResult();
    }
    return done.GetTask();
}

void CloudAppKit::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onAnswer)
{
    // Read before posting, so an unknown status name throws to the caller and not on a worker.
    auto status = ConfiguredStatus();
    // Only a hand-over: at the start it waits behind the store's jobs rather than cost a thread.
    BackgroundQueue::Shared().PostQuick([onAnswer = std::move(onAnswer), status] { onAnswer(status); });
}
