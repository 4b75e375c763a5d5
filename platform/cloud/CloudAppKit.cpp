#include "platform/cloud/CloudAppKit.h"

#include <stdexcept>

#include "platform/core/AppConfig.h"
#include "platform/core/BackgroundQueue.h"
#include "platform/core/TaskCompletionSource.h"

namespace {

DependencyStatus ConfiguredStatus()
{
    auto name = AppConfig::GetString("cloud.dependencyStatus", "Available");
    for (auto s : {DependencyStatus::Available, DependencyStatus::UnavailableDisabled, DependencyStatus::UnavailableMissing,
             DependencyStatus::UnavailableUpdateRequired, DependencyStatus::UnavailableOther}) {
        if (DependencyStatusName(s) == name) {
            return s;
        }
    }
    throw std::runtime_error("unknown cloud dependency status \"" + name + "\" in " +
        AppConfig::EnvironmentName("cloud.dependencyStatus") + " or " + AppConfig::FilePath().string());
}

} // namespace

std::string DependencyStatusName(DependencyStatus status)
{
    switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

Task<void> CloudAppKit::InitializeAsync()
{
    TaskCompletionSource<void> done;
    if (AppConfig::GetBool("cloud.initFails", false)) {
        done.SetException(std::make_exception_ptr(std::runtime_error("the cloud services could not be initialised")));
    } else {
        done.SetResult();
    }
    return done.GetTask();
}

void CloudAppKit::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onAnswer)
{
    auto status = ConfiguredStatus();
    BackgroundQueue::Shared().Post([onAnswer = std::move(onAnswer), status] { onAnswer(status); });
}
