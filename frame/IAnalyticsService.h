#pragma once

#include <string>

#include "frame/IRepository.h"

// Where a folder below the online services reports what the player does; the online
// services register it, so the reporting folder need not know them.
class IAnalyticsService : public virtual IRepository {
public:
    virtual void SendEvent(const std::string& eventName) = 0;
};
