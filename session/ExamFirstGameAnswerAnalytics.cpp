/*
 * Reports correct answers as one common event and one for the kind of answer. The Complete1 flag
 * is read once, on construction, and the send methods do not look at SendAnalytics, so the caller
 * has to check it before using them.
 */
#include "session/ExamFirstGameAnswerAnalytics.h"

#include "data/KeyName.h"
#include "data/TableKeyValue.h"
#include "online/Analytics.h"

ExamFirstGameAnswerAnalytics::ExamFirstGameAnswerAnalytics()
{
    const std::string done = TableKeyValue::Read(KeyName::Complete1, "").Value;
    SendAnalytics = done.empty() || done == "False";
}

void ExamFirstGameAnswerAnalytics::SendPosition(EnumQuestResult result)
{
    if (result == EnumQuestResult::Correct) {
        Analytics::SendEvent("answerCorrect_game1");
        Analytics::SendEvent("answerCorrect_game1_position");
    }
}

void ExamFirstGameAnswerAnalytics::SendSound(EnumQuestResult result)
{
    if (result == EnumQuestResult::Correct) {
        Analytics::SendEvent("answerCorrect_game1");
        Analytics::SendEvent("answerCorrect_game1_sound");
    }
}
