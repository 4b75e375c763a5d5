/*
 * Holds one trial as two indices fixed at construction, so the history, the judge and the view can
 * share the same object without seeing it change.
 */
#pragma once

#include <cstdint>

#include "engine/IQuest.h"

class Quest final : public IQuest {
public:
    // Position first.
    Quest(int positionIndex, int soundIndex) : _positionIndex(positionIndex), _soundIndex(soundIndex) {}

    int PositionIndex() const override { return _positionIndex; }
    int SoundIndex() const override { return _soundIndex; }
    bool IsCorrect(EnumQuestType questType, const IQuest& latestQuest) const override;

private:
    const std::int32_t _positionIndex;
    const std::int32_t _soundIndex;
};
