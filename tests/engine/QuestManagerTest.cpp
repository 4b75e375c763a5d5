#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/Quest.h"
#include "engine/QuestManager.h"
#include "platform/core/SeededRandom.h"
#include "tests/engine/EngineStore.h"

namespace {

constexpr std::uint32_t SOUND_SEED = 1234;
constexpr std::uint32_t POSITION_SEED = 2027;

// Scripted shared values: the first of each trial decides the sound, the second the position.
struct Uniform {
    float sound;
    float position;
    int draws = 0;
    float operator()() { return draws++ % 2 == 0 ? sound : position; }
};

QuestManager MakeManager(Uniform& uniform)
{
    return QuestManager(SOUND_SEED, POSITION_SEED, [&uniform] { return uniform(); });
}

struct StepCase {
    std::string n;
    float soundValue;
    float positionValue;
    std::set<int> soundForced; // trials, counted from 1
    std::set<int> positionForced;
};

} // namespace

// Candidates come from the two seeded generators, one draw each per trial; a forced
// trial repeats the trial N back instead. The scripted shared value picks which steps
// force: 1.0 only the certain last step, 0.2 also the 0.26 steps, 0 every step.
TEST(QuestManager, ForcedRepeatsFollowTheSteppedTablesPerChannel)
{
    EngineStore store;
    const std::set<int> all{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const std::vector<StepCase> cases{
        {"1", 1.0f, 1.0f, {4, 8, 12}, {4, 8, 12}},
        {"2", 1.0f, 1.0f, {4, 8, 12}, {4, 8, 12}},
        {"3", 1.0f, 1.0f, {4, 8, 12}, {4, 8, 12}},
        {"1", 0.2f, 0.2f, {3, 6, 9, 12, 15}, {2, 4, 6, 8, 10, 12, 14}},
        {"2", 0.2f, 0.2f, {3, 6, 9, 12, 15}, {4, 6, 8, 10, 12, 14}},
        {"3", 0.2f, 0.2f, {4, 7, 10, 13}, {4, 6, 8, 10, 12, 14}},
        // A force needs the value strictly below the entry.
        {"2", 0.13f, 0.13f, {3, 6, 9, 12, 15}, {4, 6, 8, 10, 12, 14}},
        {"2", 0.26f, 0.26f, {4, 8, 12}, {4, 8, 12}},
        // The first value of a trial goes to the sound, the second to the position.
        {"2", 1.0f, 0.0f, {4, 8, 12}, all},
        {"2", 0.0f, 1.0f, all, {4, 8, 12}},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "N " << c.n << ", values " << c.soundValue << "/" << c.positionValue);
        store.Store(TableSetting::NLEVEL, c.n);
        const int n = std::stoi(c.n);
        Uniform uniform{c.soundValue, c.positionValue};
        QuestManager manager = MakeManager(uniform);
        SeededRandom sounds(SOUND_SEED);
        SeededRandom positions(POSITION_SEED);

        std::vector<QuestPtr> trials;
        int forcedAwayFromCandidate = 0;
        for (int k = 1; k <= 15; ++k) {
            const int sound = sounds.Next(0, 9);
            const int position = positions.Next(0, 9);
            const int drawsBefore = uniform.draws;
            QuestPtr quest = manager.GetNextQuest();
            // Shared values only once a trial N back exists, two per trial.
            EXPECT_EQ(uniform.draws - drawsBefore, k > n ? 2 : 0) << "trial " << k;

            const QuestPtr target = k > n ? trials[static_cast<std::size_t>(k - n - 1)] : nullptr;
            if (c.soundForced.count(k)) {
                ASSERT_TRUE(target);
                EXPECT_EQ(quest->SoundIndex(), target->SoundIndex()) << "trial " << k;
                forcedAwayFromCandidate += sound != target->SoundIndex();
            } else {
                EXPECT_EQ(quest->SoundIndex(), sound) << "trial " << k;
            }
            if (c.positionForced.count(k)) {
                ASSERT_TRUE(target);
                EXPECT_EQ(quest->PositionIndex(), target->PositionIndex()) << "trial " << k;
                forcedAwayFromCandidate += position != target->PositionIndex();
            } else {
                EXPECT_EQ(quest->PositionIndex(), position) << "trial " << k;
            }
            EXPECT_GE(quest->SoundIndex(), 0);
            EXPECT_LE(quest->SoundIndex(), 8);
            EXPECT_GE(quest->PositionIndex(), 0);
            EXPECT_LE(quest->PositionIndex(), 8);
            trials.push_back(quest);
        }
        // The seeds give forced trials whose own draw differed, so the checks above bite.
        EXPECT_GT(forcedAwayFromCandidate, 0);
    }
}

TEST(QuestManager, ANewSessionForgetsTheTrialsButContinuesTheSteps)
{
    EngineStore store;
    store.Store(TableSetting::NLEVEL, "1");
    Uniform uniform{1.0f, 1.0f};
    QuestManager manager = MakeManager(uniform);
    for (int k = 0; k < 3; ++k) {
        manager.GetNextQuest();
    }
    // Both steps are at 2 now; the new first trial takes step 3 without a target.
    manager.Init();
    EXPECT_FALSE(manager.GetTargetQuest());
    QuestPtr first = manager.GetNextQuest();
    EXPECT_EQ(uniform.draws, 2 * 2);

    // So the certain step comes back at trial 5 of the new session, not trial 4.
    std::vector<QuestPtr> trials{first};
    SeededRandom sounds(SOUND_SEED);
    for (int k = 0; k < 4; ++k) {
        sounds.Next(0, 9);
    }
    for (int k = 2; k <= 5; ++k) {
        const int candidate = sounds.Next(0, 9);
        QuestPtr quest = manager.GetNextQuest();
        EXPECT_EQ(quest->SoundIndex(), k == 5 ? trials.back()->SoundIndex() : candidate) << "trial " << k;
        trials.push_back(quest);
    }
}

TEST(QuestManager, LevelIsReadAtEveryDrawAndALevelBelowOnePlaysAsOne)
{
    EngineStore store;
    for (const char* stored : {"0", "", "abc", "-3"}) {
        SCOPED_TRACE(std::string("stored level \"") + stored + "\"");
        store.Store(TableSetting::NLEVEL, stored);
        Uniform always{0.0f, 0.0f};
        QuestManager manager = MakeManager(always);
        QuestPtr previous = manager.GetNextQuest();
        for (int k = 2; k <= 6; ++k) {
            QuestPtr quest = manager.GetNextQuest();
            EXPECT_EQ(manager.GetTargetQuest(), quest);
            EXPECT_EQ(quest->SoundIndex(), previous->SoundIndex());
            EXPECT_EQ(quest->PositionIndex(), previous->PositionIndex());
            previous = quest;
        }
    }

    store.Store(TableSetting::NLEVEL, "1");
    Uniform always{0.0f, 0.0f};
    QuestManager manager = MakeManager(always);
    std::vector<QuestPtr> trials;
    for (int k = 0; k < 3; ++k) {
        trials.push_back(manager.GetNextQuest());
    }
    store.Store(TableSetting::NLEVEL, "3");
    QuestPtr fourth = manager.GetNextQuest();
    EXPECT_EQ(fourth->SoundIndex(), trials[0]->SoundIndex());
    EXPECT_EQ(fourth->PositionIndex(), trials[0]->PositionIndex());
}

namespace {

// N = 1 with trial 2 a repeat on both channels and trial 3 a repeat on neither.
class Judging : public ::testing::Test {
protected:
    void SetUp() override { store.Store(TableSetting::NLEVEL, "1"); }

    EngineStore store;
    Uniform uniform{0.0f, 0.0f};
    QuestManager manager = MakeManager(uniform);
};

} // namespace

TEST_F(Judging, PressesWithoutATrialNBackAreMisses)
{
    manager.GetNextQuest();
    EXPECT_EQ(manager.AnswerResult(EnumQuestType::Sound), EnumQuestResult::Miss);
    EXPECT_EQ(manager.AnswerResult(EnumQuestType::Sound), EnumQuestResult::Answered);
    EXPECT_EQ(manager.AnswerResult(EnumQuestType::Position), EnumQuestResult::Miss);
    EXPECT_FALSE(manager.IsForgetAnswer(EnumQuestType::Sound));
    EXPECT_FALSE(manager.NeedAnswer(EnumQuestType::Position));
}

TEST_F(Judging, EachChannelIsJudgedOncePerTrialAndIndependently)
{
    manager.GetNextQuest();
    manager.GetNextQuest(); // forced on both channels
    EXPECT_TRUE(manager.NeedAnswer(EnumQuestType::Sound));
    EXPECT_TRUE(manager.IsForgetAnswer(EnumQuestType::Sound));
    EXPECT_TRUE(manager.IsForgetAnswer(EnumQuestType::Position));

    EXPECT_EQ(manager.AnswerResult(EnumQuestType::Sound), EnumQuestResult::Correct);
    EXPECT_FALSE(manager.IsForgetAnswer(EnumQuestType::Sound));
    EXPECT_TRUE(manager.IsForgetAnswer(EnumQuestType::Position));
    EXPECT_EQ(manager.AnswerResult(EnumQuestType::Sound), EnumQuestResult::Answered);
    EXPECT_EQ(manager.AnswerResult(EnumQuestType::Position), EnumQuestResult::Correct);
    EXPECT_FALSE(manager.IsForgetAnswer(EnumQuestType::Position));

    // The next trial takes presses afresh.
    manager.GetNextQuest();
    EXPECT_EQ(manager.AnswerResult(EnumQuestType::Sound), EnumQuestResult::Correct);
}

TEST_F(Judging, APressOnATrialThatDoesNotRepeatIsAMissAndLeavesNothingToForget)
{
    uniform = Uniform{1.0f, 1.0f};
    QuestPtr first = manager.GetNextQuest();
    QuestPtr second = manager.GetNextQuest();
    // Step 1 forces nothing at 1.0; the seeds draw different letters and cells here.
    ASSERT_NE(second->SoundIndex(), first->SoundIndex());
    ASSERT_NE(second->PositionIndex(), first->PositionIndex());
    EXPECT_FALSE(manager.NeedAnswer(EnumQuestType::Sound));
    EXPECT_FALSE(manager.IsForgetAnswer(EnumQuestType::Sound));
    EXPECT_EQ(manager.AnswerResult(EnumQuestType::Sound), EnumQuestResult::Miss);
    EXPECT_EQ(manager.AnswerResult(EnumQuestType::Position), EnumQuestResult::Miss);
    EXPECT_FALSE(manager.IsForgetAnswer(EnumQuestType::Position));
}

TEST(Quest, ComparesTheChosenChannelAndRejectsAnyOther)
{
    const Quest a(3, 7);
    EXPECT_TRUE(a.IsCorrect(EnumQuestType::Position, Quest(3, 1)));
    EXPECT_FALSE(a.IsCorrect(EnumQuestType::Sound, Quest(3, 1)));
    EXPECT_TRUE(a.IsCorrect(EnumQuestType::Sound, Quest(0, 7)));
    try {
        a.IsCorrect(static_cast<EnumQuestType>(2), Quest(3, 7));
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("questType"), std::string::npos);
    }
}
