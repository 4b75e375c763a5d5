#include "online/FirebaseManagerInit.h"

#include "platform/cloud/CloudAppKit.h"
#include "platform/core/Log.h"

void FirebaseManagerInit::Start()
{
    // The answer arrives on the kit's thread; it only writes a log line, which is safe there.
    CloudAppKit::CheckAndFixDependenciesAsync([](DependencyStatus status) {
        if (status != DependencyStatus::Available) {
            Log::Error("Could not resolve all cloud dependencies: " + EnumToName(status));
        }
    });
}
