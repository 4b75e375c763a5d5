/*
 * Compares two trials on one channel by their indices alone, whatever the other channel holds.
 */
#include "engine/Quest.h"

#include <stdexcept>

bool Quest::IsCorrect(EnumQuestType questType, const IQuest& latestQuest) const
{
    switch (questType) {
    case EnumQuestType::Sound: return _soundIndex == latestQuest.SoundIndex();
    case EnumQuestType::Position: return _positionIndex == latestQuest.PositionIndex();
    }
    throw std::out_of_range("questType");
}
