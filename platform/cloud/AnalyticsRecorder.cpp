/*
 * Copies each logged event into a list through a sink that is attached for the object's lifetime;
 * the mutex is needed because events may be logged on one thread while another reads the list.
 */
#include "platform/cloud/AnalyticsRecorder.h"

#include "platform/cloud/AnalyticsKit.h"

AnalyticsRecorder::AnalyticsRecorder()
{
    _sink = AnalyticsKit::AddSink([this](const AnalyticsEvent& e) {
        std::lock_guard lock(_mutex);
        _events.push_back(e);
    });
}

AnalyticsRecorder::~AnalyticsRecorder() { AnalyticsKit::RemoveSink(_sink); }

std::vector<AnalyticsEvent> AnalyticsRecorder::Events() const
{
    std::lock_guard lock(_mutex);
    return _events;
}

std::vector<std::string> AnalyticsRecorder::Names() const
{
    std::lock_guard lock(_mutex);
    std::vector<std::string> names;
    for (const auto& e : _events) {
        names.push_back(e.name);
    }
    return names;
}

void AnalyticsRecorder::Clear()
{
    std::lock_guard lock(_mutex);
    _events.clear();
}
