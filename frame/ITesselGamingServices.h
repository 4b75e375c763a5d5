#pragma once

#include "frame/IRepository.h"
#include "platform/core/Task.h"

// Waits for the engine's cloud-services start-up.
class ITesselGamingServices : public virtual IRepository {
public:
    // False until a start-up has succeeded.
    virtual bool IsInitialize() = 0;
    // Fails with the start-up's own error.
    virtual Task<void> Initialize() = 0;
};
