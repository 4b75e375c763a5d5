#pragma once

#include <functional>

#include "platform/cloud/DependencyStatus.h"
#include "platform/core/Task.h"

// The cloud application kit: its start-up and its check of the platform services it
// depends on. On the desktop there is nothing to start or repair; the configuration
// ("cloud.initFails", "cloud.dependencyStatus") can make either report trouble, so the
// failure paths can be tried.
class CloudAppKit {
public:
    // Finishes at once; fails when the configuration says the start-up fails.
    static Task<void> InitializeAsync();
    // The answer comes on a worker thread, as the kit gives it.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onAnswer);
};
