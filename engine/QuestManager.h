#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/IQuestManager.h"
#include "platform/core/SeededRandom.h"

class QuestManager final : public IQuestManager {
public:
    using UniformSource = std::function<float()>;

    // Seeds both generators from fresh entropy and takes the shared uniform value from
    // the engine's global generator.
    QuestManager();
    // Known seeds and a chosen uniform source (a float in [0, 1]), for a known sequence.
    QuestManager(std::uint32_t soundSeed, std::uint32_t positionSeed, UniformSource uniform);

    QuestPtr GetNextQuest() override;
    void Init() override;
    EnumQuestResult AnswerResult(EnumQuestType questType) override;
    bool IsForgetAnswer(EnumQuestType questType) const override;
    bool NeedAnswer(EnumQuestType questType) const override;

    // The trial N back from the next one to be appended, or null.
    QuestPtr GetTargetQuest() const;

private:
    static std::uint32_t Bit(EnumQuestType questType) { return 1u << (static_cast<std::uint32_t>(questType) & 31u); }

    std::vector<QuestPtr> quests;
    QuestPtr latestQuest;
    QuestPtr targetQuest;
    // The channels pressed in the current trial, one bit each, so a press allocates nothing.
    std::uint32_t answerSet = 0;
    // The last step is above 1, so it always forces a repeat.
    std::array<float, 4> soundPercent{0.13f, 0.13f, 0.26f, 1.1f};
    std::array<float, 4> positionPercent{0.13f, 0.26f, 0.13f, 1.1f};
    std::int32_t soundPercentIndex = -1;
    std::int32_t positionPercentIndex = -1;
    SeededRandom soundRandom;
    SeededRandom positionRandom;
    UniformSource uniform;
};
