/*
 * These tests play whole sessions on the real game screen and check what the player sees, hears
 * and has stored at the end. Most start a Player, store settings, show the game and step from
 * trial to trial, either through Play, whose tallies the result must match, or by hand where a
 * single press matters. The rest of the checks cover timing, when the buttons open, the colour and
 * sound of each verdict, the keys, the letter voices, and pictures in three languages. Matches
 * depend on the Player's fixed seed, so loops that need one go on until it turns up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <tuple>

#include "data/SQLiteDefault.h"
#include "data/TableScore.h"
#include "data/TableSession.h"
#include "data/TableSetting.h"
#include "engine/ExamResult.h"
#include "frame/ScreenManager.h"
#include "localisation/LocalizeManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/cloud/AnalyticsRecorder.h"
#include "platform/core/EngineTime.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"
#include "session/AnswerButton.h"
#include "session/CellView.h"
#include "session/MainView.h"
#include "session/QuestionView.h"
#include "session/ResultView.h"
#include "tests/app/GamePlayer.h"
#include "tests/support/ShotCheck.h"

using game::Play;
using game::Played;
using game::Player;
using game::Seen;
using game::Tally;

namespace {

// The score's names need care: Miss holds the false alarms and Incorrect the matches left
// unanswered, while Total counts the matches. So 3 hits, 1 false alarm and 2 unanswered give
// Correct 3, Miss 1, Incorrect 2 and Total 5.
void ExpectFigures(const ExamScore& score, const Tally& tally)
{
    EXPECT_FLOAT_EQ(score.Correct, static_cast<float>(tally.hits));
    EXPECT_FLOAT_EQ(score.Miss, static_cast<float>(tally.falseAlarms));
    EXPECT_FLOAT_EQ(score.Incorrect, static_cast<float>(tally.unanswered));
    EXPECT_FLOAT_EQ(score.Total, static_cast<float>(tally.hits + tally.unanswered));
}

std::shared_ptr<ExamResult> ShownResult(Player& player)
{
    // Ten seconds of frames, enough for the last interval and the wait before the result opens.
    EXPECT_TRUE(player.App().RunUntil([&] { return player.OnResultScreen(); }, 600));
    auto* view = ScreenManager::Instance()->CurrentScreen()->GetComponent<ResultView>();
    return view ? view->Result() : nullptr;
}

std::vector<TableScore> ScoreRows() { return SQLiteDefault::db()->Query<TableScore>("SELECT * FROM ScoreTable"); }

} // namespace

TEST(GameSession, APassedSessionEndsOnTheResultScreenWithItsFiguresAndItsScoreRow)
{
    Player player;
    player.Settings(2, 20, "2");
    player.ShowGame();
    const double start = EngineTime::Time();
    // A 20 s session at 2 s a trial has ten trials, so this plays it to the last one. Answers can
    // begin with trial 3.
    const Played played = Play(player, 2, 10, true);
    // Without a match in each channel the figures below would agree at zero and prove little.
    ASSERT_GT(played.position.hits, 0);
    ASSERT_GT(played.sound.hits, 0);

    auto result = ShownResult(player);
    ASSERT_NE(result, nullptr);
    // Ten trials two seconds apart, the finish one interval later and its 1.5 s wait.
    EXPECT_NEAR(EngineTime::Time() - start, 23.5, 0.5);
    const ExamScoreTotal total = result->Score();
    ExpectFigures(total.Position, played.position);
    ExpectFigures(total.Sound, played.sound);
    EXPECT_TRUE(result->IsPassed());

    auto rows = ScoreRows();
    ASSERT_EQ(rows.size(), 1u);
    const TableScore& row = rows[0];
    EXPECT_FLOAT_EQ(row.Score, total.Score());
    EXPECT_FLOAT_EQ(row.Percentage, total.Percentage());
    // Play answered the matches and pressed nothing else, so the channel's figure, its correct
    // count and its total are the same number, and its misses are 0.
    EXPECT_FLOAT_EQ(row.Sound, played.sound.hits);
    EXPECT_FLOAT_EQ(row.SoundCorrect, played.sound.hits);
    EXPECT_FLOAT_EQ(row.SoundMiss, 0);
    EXPECT_FLOAT_EQ(row.SoundTotal, played.sound.hits);
    EXPECT_FLOAT_EQ(row.SoundPercentage, total.Sound.Percentage());
    EXPECT_FLOAT_EQ(row.Position, played.position.hits);
    EXPECT_FLOAT_EQ(row.PositionCorrect, played.position.hits);
    EXPECT_FLOAT_EQ(row.PositionMiss, 0);
    EXPECT_FLOAT_EQ(row.PositionTotal, played.position.hits);
    EXPECT_FLOAT_EQ(row.PositionPercentage, total.Position.Percentage());
    EXPECT_EQ(row.NLevel, 2);
    EXPECT_FLOAT_EQ(row.Duration, 20);
    EXPECT_FLOAT_EQ(row.Interval, 2);
    EXPECT_NE(row.CreatedAtDate, DateTime());
    // The day's session count is looked up under the score row's own date, and this one session
    // must make it 1.
    EXPECT_EQ(TableSession::Read(PeriodType::Daily, row.CreatedAtDate).Session, 1);
}

TEST(GameSession, AFailedSessionCountsTheDayButStoresNoScoreRow)
{
    Player player;
    player.Settings(2, 20, "2");
    player.ShowGame();
    // Nothing is pressed, so both channels have no hits. A match on the tenth trial is left out of
    // the tallies, because the session ends without judging it.
    const Played played = Play(player, 2, 10, false);

    auto result = ShownResult(player);
    ASSERT_NE(result, nullptr);
    ExpectFigures(result->Score().Position, played.position);
    ExpectFigures(result->Score().Sound, played.sound);
    EXPECT_FALSE(result->IsPassed());
    EXPECT_TRUE(ScoreRows().empty());
    // A session counts for the day whether passed or not. If no row was stored, at throws and the
    // test fails.
    EXPECT_EQ(SQLiteDefault::db()->Query<TableSession>("SELECT * FROM SessionTable").at(0).Session, 1);
}

TEST(GameSession, EachLetterStartsInTheFrameItsCellLightsAtWholeIntervals)
{
    Player player;
    player.Settings(2, 30, "1.5");
    player.ShowGame();
    const double start = EngineTime::Time();
    // The samples the mixer puts out in one frame at 60 frames a second. A rate of 48000, for
    // instance, would give 800.
    const int frameSamples = AudioMixer::DEFAULT_SAMPLE_RATE / 60;
    for (int k = 1; k <= 8; ++k) {
        const Seen seen = player.NextTrial();
        ASSERT_GE(seen.cell, 0);
        // Half a frame of slack, measured from the start each time, so small errors can't add up:
        // trial 8 must begin at 12 s, not merely 1.5 s after trial 7.
        EXPECT_NEAR(seen.time - start, k * 1.5, 0.5 / 60) << "trial " << k;
        // One frame's worth of sound has gone out by the cell's first lit frame: the
        // letter began in the frame whose tween lit the cell.
        EXPECT_EQ(seen.letterOffset, frameSamples) << "trial " << k;
    }
    // The bar runs down over the played duration: 30 s, 8 trials in.
    auto* bar = player.App().Find(game::AREA + "/Progress")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(bar->MaxValue(), 30);
    // Eight trials at 1.5 s are 12 s, so the bar stands near 18.
    EXPECT_NEAR(bar->Value(), 30 - (EngineTime::Time() - start), 0.1);
}

TEST(GameSession, AtHalfASecondTheFadesAreInstant)
{
    Player player;
    player.Settings(1, 60, "0.5");
    player.ShowGame();
    Seen before = player.NextTrial();
    const auto colourOf = [&](int index) {
        auto* cell = player.App().Find(game::AREA + "/Grid/Cell" + std::to_string(index))->GetComponent<CellView>();
        return cell->GetComponent<Graphic>()->GetColor().ToColor32();
    };
    // A cell holds its light for 0.4 s and is back at rest the frame after.
    player.App().RunFor(0.3);
    EXPECT_EQ(colourOf(before.cell), (Color32{59, 130, 246, 255}));
    // With the 0.3 s before it and the frame after it, this comes to about 0.42 s, still short of
    // the next trial at 0.5 s. The colour read is thus the cell at rest and not one lit again.
    player.App().RunFor(0.1);
    player.App().RunFrames(1);
    EXPECT_EQ(colourOf(before.cell), (Color32{217, 225, 234, 255}));

    bool flashed = false;
    // At N = 1 a match is simply the same cell twice running. Forty trials take 20 s of the 60 s
    // session, so the run can't end before the search does.
    for (int k = 2; k <= 40 && !flashed; ++k) {
        const Seen seen = player.NextTrial();
        ASSERT_GE(seen.cell, 0);
        if (seen.cell == before.cell) {
            ASSERT_TRUE(player.App().Tap(game::POSITION));
            // The hit's colour is read straight after the tap, before another frame runs, because
            // at this interval the next frame already clears it.
            EXPECT_EQ(Player::BackgroundRgb(player.Button(game::POSITION)), 0x22A06Bu);
            // Gone in the first frame it could fade.
            player.App().RunFrames(1);
            EXPECT_FLOAT_EQ(Player::BackgroundAlpha(player.Button(game::POSITION)), 0);
            flashed = true;
        }
        before = seen;
    }
    EXPECT_TRUE(flashed);
}

// The buttons wait for the first trial that has one N back.
class AnswerButtonsWait : public testing::TestWithParam<int> {};

// With N = 2, trials 1 and 2 have nothing to be compared with, so the buttons stay shut. Trial 3
// opens them.
TEST_P(AnswerButtonsWait, UntilTrialNPlusOne)
{
    const int n = GetParam();
    Player player;
    player.Settings(n, 30, "2");
    player.ShowGame();
    for (int k = 1; k <= n; ++k) {
        ASSERT_GE(player.NextTrial().cell, 0);
        EXPECT_FALSE(player.Interactable(game::POSITION)) << "trial " << k;
        EXPECT_FALSE(player.Interactable(game::SOUND)) << "trial " << k;
        // A press reaches nothing: no verdict, no sound, no flash.
        ASSERT_TRUE(player.App().Tap(game::POSITION));
        EXPECT_EQ(game::HeardSfx(), "");
        EXPECT_FLOAT_EQ(Player::BackgroundAlpha(player.Button(game::POSITION)), 0);
    }
    ASSERT_GE(player.NextTrial().cell, 0);
    // The buttons are given 0.2 s from the start of the trial to open.
    player.App().RunFor(0.2);
    EXPECT_TRUE(player.Interactable(game::POSITION));
    EXPECT_TRUE(player.Interactable(game::SOUND));
}

INSTANTIATE_TEST_SUITE_P(Levels, AnswerButtonsWait, testing::Values(1, 2, 3));

// A hit, a false alarm and a missed match, with "enable_correction" on and off.
class AnswerFeedback : public testing::TestWithParam<std::pair<const char*, unsigned>> {};

// Each verdict has to be seen once, in a fixed order of need: the hit and the false alarm come
// from presses, and the missed match is set up last. Until then matches are answered, so that no
// verdict for a missed one gets in the way of the next check.
TEST_P(AnswerFeedback, ShowsEachVerdictInItsColourAndSound)
{
    auto [correction, missedRgb] = GetParam();
    Player player;
    player.Settings(2, 60, "2");
    TableSetting::Update(TableSetting::ENABLE_CORRECTION, correction);
    player.ShowGame();
    std::vector<Seen> trials;
    bool hit = false, falseAlarm = false, missed = false;
    // The channel left unanswered on the trial before, if any.
    std::string pending;
    for (int k = 1; k <= 30 && !(hit && falseAlarm && missed); ++k) {
        trials.push_back(player.NextTrial());
        const Seen& seen = trials.back();
        // A missed match is judged when the next trial begins, so its colour and sound are read
        // here, before anything else is pressed. By now the other two verdicts have been seen, so
        // the loop ends after this pass.
        if (!pending.empty()) {
            AnswerButton* button = player.Button(pending);
            EXPECT_EQ(Player::BackgroundRgb(button), missedRgb);
            EXPECT_GT(Player::BackgroundAlpha(button), 0.9f);
            EXPECT_EQ(game::HeardSfx(), "SfxTimer");
            missed = true;
            pending.clear();
            player.App().RunFor(1.0);
            continue;
        }
        if (k <= 2) {
            continue;
        }
        // The newest trial is the last in the list, so two back is size minus 3: with five trials
        // that is index 2, trial 3.
        const Seen& back = trials[trials.size() - 3];
        const bool positionMatch = seen.cell == back.cell;
        const bool soundMatch = seen.Letter() == back.Letter();
        if (positionMatch && !hit) {
            ASSERT_TRUE(player.App().Tap(game::POSITION));
            EXPECT_EQ(Player::BackgroundRgb(player.Button(game::POSITION)), 0x22A06Bu);
            EXPECT_FLOAT_EQ(Player::BackgroundAlpha(player.Button(game::POSITION)), 1);
            EXPECT_EQ(game::HeardSfx(), "SfxCorrect");
            hit = true;
            // The same trial may match on sound too. It is answered, or the next trial would show
            // a missed verdict.
            if (soundMatch) {
                ASSERT_TRUE(player.App().Tap(game::SOUND));
            }
        } else if (!soundMatch && !falseAlarm) {
            // The letter differs from the one two back, so this press is wrong on purpose.
            ASSERT_TRUE(player.App().Tap(game::SOUND));
            EXPECT_EQ(Player::BackgroundRgb(player.Button(game::SOUND)), 0xE5484Du);
            EXPECT_EQ(game::HeardSfx(), "SfxWrong");
            falseAlarm = true;
            // A position match in the same trial still gets its answer, for the same reason as
            // above.
            if (positionMatch) {
                ASSERT_TRUE(player.App().Tap(game::POSITION));
            }
        } else if (hit && falseAlarm && (positionMatch != soundMatch)) {
            // One channel matches and nobody presses it.
            pending = positionMatch ? game::POSITION : game::SOUND;
        } else {
            if (positionMatch) {
                ASSERT_TRUE(player.App().Tap(game::POSITION));
            }
            if (soundMatch) {
                ASSERT_TRUE(player.App().Tap(game::SOUND));
            }
        }
    }
    EXPECT_TRUE(hit && falseAlarm && missed);
}

// The setting changes just the colour of a missed match: 0xE9A23B when on and 0x9CA3AF when off.
// The colours for a hit and a false alarm are the same in both runs, and each run is named after
// its setting.
INSTANTIATE_TEST_SUITE_P(Correction, AnswerFeedback,
    testing::Values(std::pair{"True", 0xE9A23Bu}, std::pair{"False", 0x9CA3AFu}),
    [](const auto& info) { return std::string(info.param.first); });

TEST(GameSession, TheAnswerKeysPressTheButtonsAsATapDoes)
{
    Player player;
    player.Settings(1, 60, "2");
    player.ShowGame();
    // The first trial has none before it at N = 1, so it is kept only to compare the second with.
    Seen before = player.NextTrial();
    bool hit = false, falseAlarm = false;
    for (int k = 2; k <= 20 && !(hit && falseAlarm); ++k) {
        const Seen seen = player.NextTrial();
        // From trial 2 the buttons open, but a key pressed in the very first frame might find them
        // still shut.
        player.App().RunFor(0.2);
        if (seen.cell == before.cell && !hit) {
            // A stands for the position button and L for the sound button. The three frames
            // afterwards let the press go through the queue, and are few enough for HeardSfx to
            // find the effect near its start.
            game::Key(Key::A);
            player.App().RunFrames(3);
            EXPECT_EQ(Player::BackgroundRgb(player.Button(game::POSITION)), 0x22A06Bu);
            EXPECT_EQ(game::HeardSfx(), "SfxCorrect");
            // At most one key is pressed per trial, so the effect heard belongs to that key.
            hit = true;
        } else if (seen.Letter() != before.Letter() && !falseAlarm) {
            game::Key(Key::L);
            player.App().RunFrames(3);
            EXPECT_EQ(Player::BackgroundRgb(player.Button(game::SOUND)), 0xE5484Du);
            EXPECT_EQ(game::HeardSfx(), "SfxWrong");
            falseAlarm = true;
        }
        before = seen;
    }
    EXPECT_TRUE(hit && falseAlarm);

    // Under the pause popup a key does nothing.
    ASSERT_TRUE(player.App().Tap(game::PAUSE));
    player.App().RunFor(0.3);
    game::Key(Key::A);
    player.App().RunFrames(3);
    EXPECT_EQ(game::HeardSfx(), "");
    EXPECT_TRUE(player.App().IsActive(game::POPUP));
}

TEST(GameSession, AnswerKeysHeldDownThroughTheEndNeverPressTheResultScreen)
{
    // The player goes on pressing as the session ends and the result opens, where other
    // buttons lie under the answer buttons' places.
    AnalyticsRecorder analytics;
    Player player;
    player.Settings(2, 10, "1");
    player.ShowGame();
    // A key in every frame, so one comes in the very frame the screens change.
    int framesOnResult = 0;
    // Up to 40 s of frames. A 10 s session at 1 s a trial needs about 12.5 s with its last
    // interval and the wait, so the limit matters only if it never ends. The loop stops after 60
    // frames on the result screen, with keys still coming in on each of them.
    for (int i = 0; i < 2400 && framesOnResult < 60; ++i) {
        game::Key(i % 2 ? Key::L : Key::A);
        player.App().RunFrames(1);
        framesOnResult += player.OnResultScreen() ? 1 : 0;
    }
    // Three more seconds let a screen change started by a late key show itself.
    player.App().RunFor(3);
    ASSERT_EQ(framesOnResult, 60) << "the session never ended";
    EXPECT_TRUE(player.OnResultScreen());
    // A key that reached the result screen could raise the level, try again or start another game.
    // The stored level, the absence of tryAgain events and the single play_n event rule these out.
    // Both events are matched by the beginning of their names.
    EXPECT_EQ(TableSetting::Read(TableSetting::NLEVEL, "").Value, "2");
    const auto names = analytics.Names();
    EXPECT_EQ(
        std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.rfind("tryAgain", 0) == 0; }), 0);
    EXPECT_EQ(
        std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.rfind("play_n", 0) == 0; }), 1);
}

// The voice follows the setting "language"; Chinese players hear the English one.
class LetterVoice : public testing::TestWithParam<std::pair<const char*, const char*>> {};

// The clip's name must begin with the expected voice. The digit after it depends on the seed and
// is not checked.
TEST_P(LetterVoice, FollowsTheLanguageSetting)
{
    auto [language, voice] = GetParam();
    Player player;
    player.Settings(2, 30, "2", language);
    player.ShowGame();
    for (int k = 0; k < 3; ++k) {
        const Seen seen = player.NextTrial();
        EXPECT_EQ(seen.clip.rfind(voice, 0), 0u) << seen.clip;
    }
}

// A language the game doesn't know, here "Klingon", gets the Japanese voice, not the English one.
INSTANTIATE_TEST_SUITE_P(Languages, LetterVoice,
    testing::Values(std::pair{"En", "LetterEn"}, std::pair{"Jp", "LetterJp"}, std::pair{"Cn", "LetterEn"},
        std::pair{"Klingon", "LetterJp"}),
    [](const auto& info) { return std::string(info.param.first); });

// Pictures for review, in each interface language.
class GameScreenShots : public testing::TestWithParam<std::pair<EnumLanguageSetting, const char*>> {};

TEST_P(GameScreenShots, MidSessionAndPaused)
{
    auto [language, name] = GetParam();
    Player player;
    // The language is changed before the game screen is shown, so the screen opens in it.
    LocalizeManager::ChangeSetting(language);
    player.Settings(2, 30, "2");
    player.ShowGame();
    // Mid-session, just after a hit on position.
    std::vector<Seen> trials;
    // Stops at the first trial whose cell matches the one two back, so that the tap below is a
    // hit. Fourteen trials at 2 s take 28 s, still inside the 30 s session.
    for (int k = 1; k <= 14; ++k) {
        trials.push_back(player.NextTrial());
        if (k > 2 && trials.back().cell == trials[trials.size() - 3].cell) {
            break;
        }
    }
    ASSERT_TRUE(player.App().Tap(game::POSITION));
    // The picture is taken a few frames after the tap, early enough for both the cell and the
    // answer's background to show their colours.
    player.App().RunFrames(4);
    // The lit cell and the hit's feedback are what the picture is for.
    const Pixels game = ShotCheck::Take(player.App(), std::string("game_") + name + ".png");
    EXPECT_TRUE(ShotCheck::NotBlank(game));
    EXPECT_TRUE(ShotCheck::ReadsInLanguage(*player.App().Find(game::SCREEN)));
    const auto lit = static_cast<std::size_t>(trials.back().cell);
    EXPECT_TRUE(ShotCheck::ShowsColourOf(game, *player.View()->questionView->cells[lit]->GameObject()));
    EXPECT_TRUE(ShotCheck::ShowsColourOf(game, *player.Button(game::POSITION)->answerBgImg->GameObject()));

    ASSERT_TRUE(player.App().Tap(game::PAUSE));
    // Half a second for the popup to settle before its picture.
    player.App().RunFor(0.5);
    ASSERT_TRUE(player.App().IsActive(game::POPUP));
    const Pixels pause = ShotCheck::Take(player.App(), std::string("pause_") + name + ".png");
    EXPECT_TRUE(ShotCheck::NotBlank(pause));
    EXPECT_TRUE(ShotCheck::ReadsInLanguage(*player.App().Find(game::POPUP)));
    // The panel, the title and the continue label must each show their colour, so a popup that
    // opened without them fails even if the picture is not blank.
    for (const char* part : {"/Panel", "/Title", "/ContinueButton/Label"}) {
        EXPECT_TRUE(ShotCheck::ShowsColourOf(pause, *player.App().Find(game::POPUP + part)));
    }
}

// The short name goes into both the picture files, such as game_en.png and pause_en.png, and the
// test's own name.
INSTANTIATE_TEST_SUITE_P(Languages, GameScreenShots,
    testing::Values(std::pair{EnumLanguageSetting::English, "en"}, std::pair{EnumLanguageSetting::Japanese, "ja"},
        std::pair{EnumLanguageSetting::Chinese, "zh"}),
    [](const auto& info) { return std::string(info.param.second); });
