#pragma once

#include "engine/EnumQuestResult.h"
#include "engine/EnumQuestType.h"
#include "engine/IQuest.h"

// The generator and judge of one game screen.
class IQuestManager {
public:
    virtual ~IQuestManager() = default;
    // Draws the next trial and makes it the current one.
    virtual QuestPtr GetNextQuest() = 0;
    // Starts a new session; the repeat steps and generators carry on.
    virtual void Init() = 0;
    virtual EnumQuestResult AnswerResult(EnumQuestType questType) = 0;
    // The current trial repeats on the channel and nobody pressed it.
    virtual bool IsForgetAnswer(EnumQuestType questType) const = 0;
    // The current trial repeats the trial N back on the channel.
    virtual bool NeedAnswer(EnumQuestType questType) const = 0;
};
