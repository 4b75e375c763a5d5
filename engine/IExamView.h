#pragma once

#include <memory>

#include "engine/EnumQuestResult.h"
#include "engine/EnumQuestType.h"
#include "engine/ExamResult.h"
#include "engine/IQuest.h"

// Everything the player sees of a session goes out through here.
class IExamView {
public:
    virtual ~IExamView() = default;
    virtual void OnReceiveQuest(QuestPtr quest) = 0;
    // Correct or Miss for a press, Wrong for an unanswered match.
    virtual void OnQuestResult(EnumQuestType questType, EnumQuestResult questResult) = 0;
    // The session is over and scored.
    virtual void OnReceiveExamResult(std::shared_ptr<ExamResult> tExamResult) = 0;
};
