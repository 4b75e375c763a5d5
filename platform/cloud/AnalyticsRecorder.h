#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/cloud/AnalyticsEvent.h"

// Keeps every analytics event logged while it lives, for tests to read.
class AnalyticsRecorder {
public:
    AnalyticsRecorder();
    ~AnalyticsRecorder();
    AnalyticsRecorder(const AnalyticsRecorder&) = delete;
    AnalyticsRecorder& operator=(const AnalyticsRecorder&) = delete;

    std::vector<AnalyticsEvent> Events() const;
    std::vector<std::string> Names() const;
    void Clear();

private:
    mutable std::mutex _mutex;
    std::vector<AnalyticsEvent> _events;
    int _sink;
};
