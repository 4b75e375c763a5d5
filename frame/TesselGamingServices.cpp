/*
 * Keeps one start-up running at a time; once it has ended, another call starts anew.
 */
#include "frame/TesselGamingServices.h"

#include "platform/cloud/CloudAppKit.h"

Task<void> TesselGamingServices::Initialize()
{
    if (_running.IsValid() && !_running.IsCompleted()) {
        return _running;
    }
    _running = Run(_isInitialize);
    return _running;
}

Task<void> TesselGamingServices::Run(std::shared_ptr<bool> isInitialize)
{
    // A failure throws here, so the flag is not set.
    co_await CloudAppKit::InitializeAsync();
    *isInitialize = true;
}
