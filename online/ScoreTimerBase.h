#pragma once

#include <chrono>
#include <string>

#include "data/DateTime.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class FieldReader;
class Text;

// A countdown to one of the leaderboard's reset instants. The time left is always the
// target less the server's time now (the last check moved on by the engine time since
// it), so it keeps running while hidden and stops at zero.
class ScoreTimerBase : public Component {
public:
    Handle<Text> timerText;

    DateTime dateTimeCurrent;
    DateTime dateTimeDaily;
    std::chrono::seconds difference{0};
    double differenceSeconds = 0;

    // Writes the label from `difference`.
    void ShowTime();
    // The label for a time left, after the "resets in" text.
    static std::string Label(const std::string& resetIn, std::chrono::seconds left);

    void ReadFields(FieldReader& fields);

protected:
    virtual DateTime TargetInstant() const = 0;

    void Start() override;
    void Update() override;

private:
    void CountDown();

    bool _shown = false;
    DateTime _startedAt;
    double _startedAtEngine = 0;
};
