/*
 * Draws runs of trials under different values of a seed environment variable and compares them,
 * then checks how the pause view writes an interval. A draw sets or clears the variable before it
 * builds its quest manager, so two draws in one test do not share a manager, and the seed in force
 * is the one just given.
 */
#include "tests/data/StoreFixture.h"

#include <cstdlib>
#include <vector>

#include "engine/QuestManager.h"
#include "session/MainView.h"
#include "session/PauseView.h"

namespace {

class TrialSeed : public StoreFixture {
protected:
    TrialSeed()
    {
        SQLiteDefault::Initialize();
        TableSetting::Update(TableSetting::NLEVEL, "2");
    }
    // The variable belongs to the process, so it is cleared here or a later test would inherit the
    // last seed.
    ~TrialSeed() override { ::unsetenv("BRIMVALE_SESSION_TRIAL_SEED"); }

    static std::vector<int> Draw(const char* seed)
    {
        if (seed) {
            ::setenv("BRIMVALE_SESSION_TRIAL_SEED", seed, 1);
        } else {
            ::unsetenv("BRIMVALE_SESSION_TRIAL_SEED");
        }
        auto quests = MainView::MakeQuestManager();
        quests->Init();
        std::vector<int> drawn;
        for (int i = 0; i < 40; ++i) {
            auto quest = quests->GetNextQuest();
            // One number holds both picks: position 2 with sound 3 gives 21. Pairs stay distinct
            // while the sound index is below 9.
            drawn.push_back(quest->PositionIndex() * 9 + quest->SoundIndex());
        }
        return drawn;
    }
};

} // namespace

TEST_F(TrialSeed, AFixedSeedRepeatsTheTrialsAndFreshSeedsDoNot)
{
    EXPECT_EQ(Draw("42"), Draw("42"));
    EXPECT_NE(Draw("42"), Draw("43"));
    EXPECT_NE(Draw(nullptr), Draw(nullptr));
}

TEST_F(TrialSeed, ASeedThatIsNoWholeNumberIsReportedAndFreshSeedsAreDrawn)
{
    // Fresh seeds: two draws under the same bad seed differ, as a fixed seed's would not.
    for (const char* bad : {"1.5", "-", "99999999999"}) {
        EXPECT_NE(Draw(bad), Draw(bad)) << bad;
    }
    // Three bad values drawn twice each make six managers, so one report per manager.
    EXPECT_EQ(log.Count("BRIMVALE_SESSION_TRIAL_SEED"), 6);
}

TEST(PauseIntervalText, OneDecimalWithAPoint)
{
    EXPECT_EQ(PauseView::IntervalText(1.5f), "1.5");
    EXPECT_EQ(PauseView::IntervalText(2.0f), "2.0");
    EXPECT_EQ(PauseView::IntervalText(1.3f), "1.3");
}
