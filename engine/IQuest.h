#pragma once

#include <memory>

#include "engine/EnumQuestType.h"

// One trial: a grid cell and a spoken letter.
class IQuest {
public:
    virtual ~IQuest() = default;
    virtual int PositionIndex() const = 0;
    virtual int SoundIndex() const = 0;
    // Whether this trial and `latestQuest` agree on the channel; any other channel
    // value throws std::out_of_range naming "questType".
    virtual bool IsCorrect(EnumQuestType questType, const IQuest& latestQuest) const = 0;
};

using QuestPtr = std::shared_ptr<const IQuest>;
