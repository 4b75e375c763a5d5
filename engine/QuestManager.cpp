/*
 * Generates the trials of a session and judges presses on them. GetNextQuest looks up the trial N
 * back, draws a candidate per channel, may replace it with a repeat, and appends the result to the
 * history. The judging methods compare that same pair of trials until the next draw, and Init
 * empties the history between sessions.
 */
#include "engine/QuestManager.h"

#include <memory>

#include "engine/NBackSettings.h"
#include "engine/Quest.h"
#include "platform/core/Random.h"

namespace {

constexpr int CELLS = 9;

} // namespace

QuestManager::QuestManager() : QuestManager(Random::Entropy(), Random::Entropy(), &Random::Value) {}

QuestManager::QuestManager(std::uint32_t soundSeed, std::uint32_t positionSeed, UniformSource uniformSource)
    : soundRandom(soundSeed), positionRandom(positionSeed), uniform(std::move(uniformSource))
{}

QuestPtr QuestManager::GetTargetQuest() const
{
    // Counts back from the trial about to be appended, so it must run before the push: with N = 2
    // and 3 trials stored it picks index 1, and with 1 stored it gives -1, hence null.
    const auto back = static_cast<std::ptrdiff_t>(quests.size()) - NBackSettings::NLevel();
    return back >= 0 ? quests[static_cast<std::size_t>(back)] : nullptr;
}

QuestPtr QuestManager::GetNextQuest()
{
    answerSet = 0;

    // Every trial advances both steps, also the trials that have nothing to repeat.
    soundPercentIndex = (soundPercentIndex + 1) % static_cast<std::int32_t>(soundPercent.size());
    positionPercentIndex = (positionPercentIndex + 1) % static_cast<std::int32_t>(positionPercent.size());

    // Both candidates are drawn even when a forced repeat replaces them, so the
    // sequences do not depend on the forces.
    int sound = soundRandom.Next(0, CELLS);
    int position = positionRandom.Next(0, CELLS);

    targetQuest = GetTargetQuest();
    if (targetQuest) {
        if (uniform() < soundPercent[static_cast<std::size_t>(soundPercentIndex)]) {
            sound = targetQuest->SoundIndex();
            // The next draw raises this to 0, so the chances restart at the first step. While a
            // target exists, a forced repeat thus comes at the latest on the fourth draw after the
            // previous one.
            soundPercentIndex = -1;
        }
        if (uniform() < positionPercent[static_cast<std::size_t>(positionPercentIndex)]) {
            position = targetQuest->PositionIndex();
            positionPercentIndex = -1;
        }
    }

    // An unforced candidate can still equal the target by chance and then counts as a repeat,
    // since judging compares only the indices.
    auto quest = std::make_shared<const Quest>(position, sound);
    latestQuest = quest;
    quests.push_back(quest);
    return quest;
}

void QuestManager::Init()
{
    quests.clear();
    latestQuest = nullptr;
    targetQuest = nullptr;
    answerSet = 0;
}

EnumQuestResult QuestManager::AnswerResult(EnumQuestType questType)
{
    if (answerSet & Bit(questType)) {
        return EnumQuestResult::Answered;
    }
    // Marked before judging, so a Miss also uses up the channel's one counted press in this trial.
    answerSet |= Bit(questType);
    if (!targetQuest) {
        return EnumQuestResult::Miss;
    }
    // A target implies a latest trial: GetNextQuest sets the latest one whenever it finds a
    // target, and Init clears both.
    return targetQuest->IsCorrect(questType, *latestQuest) ? EnumQuestResult::Correct : EnumQuestResult::Miss;
}

bool QuestManager::IsForgetAnswer(EnumQuestType questType) const
{
    return NeedAnswer(questType) && !(answerSet & Bit(questType));
}

bool QuestManager::NeedAnswer(EnumQuestType questType) const
{
    return targetQuest && latestQuest && targetQuest->IsCorrect(questType, *latestQuest);
}
