/*
 * Collects the presses and match trials of a session in one tally per channel, then turns them
 * into percentages that drive the pass, level and title decisions. Answer and GiveQuest only
 * count; GenerateScore computes the score from those counts once. The decisions read that stored
 * score, so they need GenerateScore first: until then both channels are worth 0 and every
 * percentage is NaN.
 */
#include "engine/ExamResult.h"

#include <algorithm>

#include "engine/NBackSettings.h"
#include "localisation/LocalizeManager.h"

CountScore* ExamResult::Count(EnumQuestType questType)
{
    switch (questType) {
    case EnumQuestType::Sound: return &_soundCount;
    case EnumQuestType::Position: return &_positionCount;
    }
    return nullptr;
}

void ExamResult::Answer(EnumQuestType questType, EnumQuestResult questResult)
{
    // A value outside the two channels has no tally, and the answer is dropped.
    CountScore* count = Count(questType);
    if (!count) {
        return;
    }
    switch (questResult) {
    case EnumQuestResult::Correct: count->SetCorrect(1); break;
    case EnumQuestResult::Miss: count->SetMiss(1); break;
    case EnumQuestResult::Wrong: count->SetIncorrect(1); break;
    case EnumQuestResult::Answered: break;
    }
}

void ExamResult::GiveQuest(EnumQuestType enumQuestType)
{
    if (CountScore* count = Count(enumQuestType)) {
        count->SetTotal(1);
    }
}

void ExamResult::GenerateScore()
{
    // The configured duration, not the played one, which whole trials may shorten.
    const int nLevel = NBackSettings::NLevel();
    const auto duration = static_cast<float>(NBackSettings::Duration());
    // Level and duration scale points and worth alike, so they cancel out of the percentage: 9
    // hits, 1 unanswered match and 2 false alarms give (9 - 1) / 10, about 80, at any N.
    const ExamScore sound(_soundCount, nLevel, duration);
    const ExamScore position(_positionCount, nLevel, duration);
    _examScore = ExamScoreTotal(sound, position);
}

bool ExamResult::IsPassed() const
{
    // A strong channel cannot carry a weak one: 100 and 60 over equally many matches average 80,
    // yet 60 is below 65 and fails. A channel with no decided match is NaN and fails the session
    // too.
    return _examScore.Percentage() >= PercentagePassedByTotalScore &&
        _examScore.Sound.Percentage() >= PercentagePassedByType &&
        _examScore.Position.Percentage() >= PercentagePassedByType;
}

bool ExamResult::ShouldLevelUp() const
{
    const int maximum = NBackSettings::NLevelMaximum();
    if (NBackSettings::NLevel() >= maximum) {
        return false;
    }
    return IsPassed();
}

bool ExamResult::ShouldLevelDown() const
{
    // An unreadable minimum reads as 0; N never goes below 1 all the same.
    const int minimum = std::max(NBackSettings::NLevelMinimum(), 1);
    if (NBackSettings::NLevel() <= minimum) {
        return false;
    }
    // With no decided match on either channel the percentage is NaN, this compares false, and the
    // level stays.
    return _examScore.Percentage() < PercentageFailedByTotalScore;
}

std::string ExamResult::GetResultTitle() const
{
    // Bands compare as "greater than", so NaN falls through to the last.
    const float x = _examScore.Percentage();
    EnumLocalizeName id = EnumLocalizeName::RESULT_MESSAGE_NEVER_GIVE_UP;
    if (x > 80) {
        id = EnumLocalizeName::RESULT_MESSAGE_AWESOME;
    } else if (x > 70) {
        id = EnumLocalizeName::RESULT_MESSAGE_GREAT;
    } else if (x > 50) {
        id = EnumLocalizeName::RESULT_MESSAGE_GOOD;
    } else if (x > 20) {
        id = EnumLocalizeName::RESULT_LEVEL_NICETRY;
    }
    return LocalizeManager::GetText(id);
}
