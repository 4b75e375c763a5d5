#pragma once

#include <string>

#include "frame/IAnalyticsService.h"
#include "frame/RepositoryImpl.h"

// Hands a lower folder's events to Analytics, the game's one way of reporting.
class AnalyticsService : public RepositoryImpl, public IAnalyticsService {
public:
    void SendEvent(const std::string& eventName) override;
};
