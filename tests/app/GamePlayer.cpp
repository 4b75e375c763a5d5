/*
 * This plays the program without a window, as a person would: it watches the grid for a cell that
 * starts to light, works out which letter clip is sounding, and taps. NextTrial is the base of it.
 * It steps frames, compares each cell's colour with the frame before, and has Heard match a
 * stretch of the mixer's output against the clips. Play repeats that, compares each trial with the
 * one N back and keeps the tallies. ShowGame must come before NextTrial, as it sizes the record of
 * cell colours.
 */
#include "tests/app/GamePlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <tuple>

#include "app/InputDriver.h"
#include "data/TableSetting.h"
#include "frame/ScreenManager.h"
#include "frame/SoundManager.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/EngineTime.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/InputEvent.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "session/AnswerButton.h"
#include "session/CellView.h"
#include "session/MainView.h"
#include "session/QuestionView.h"

namespace game {

namespace {

constexpr int WINDOW = 1024;
// A clip is looked for at starting points 0 to 4095, so listen within a few frames of a sound's
// start. Later than that it is reported as not heard.
constexpr int MAX_OFFSET = 4096;

// The differences in red, green and blue are added up and alpha is left out, so the result runs
// from 0 to 3 for colours in range.
float Distance(const Color& a, const Color& b)
{
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

// Where in the clip the rendered stretch begins, if it is the clip from some point near
// its start at the source's gain and pitch, as the mixer reads it; -1 otherwise.
int Matches(const std::vector<float>& mix, const AudioClip& clip, float gain, float pitch)
{
    double energy = 0;
    for (int i = 0; i < WINDOW; ++i) {
        // Only the first of each pair of samples is compared, which takes the mix as two
        // interleaved channels.
        energy += mix[2 * i] * mix[2 * i];
    }
    // Near silence counts as nothing heard.
    if (energy < 1e-6) {
        return -1;
    }
    const auto& s = clip.Samples();
    const std::int64_t frames = clip.Frames();
    for (int offset = 0; offset < MAX_OFFSET; ++offset) {
        double error = 0;
        bool ok = true;
        for (int i = 0; i < WINDOW && ok; ++i) {
            // With a pitch other than 1 the position falls between samples. At offset 10 and pitch
            // 1.5, the fourth output sample sits at 14.5, halfway between samples 14 and 15. Past
            // the clip's end silence is expected.
            const double pos = offset + i * static_cast<double>(pitch);
            const auto k = static_cast<std::int64_t>(pos);
            float expected = 0;
            if (k < frames) {
                const float a = s[k * clip.Channels()];
                const float b = k + 1 < frames ? s[(k + 1) * clip.Channels()] : 0.0f;
                expected = (a + (b - a) * static_cast<float>(pos - static_cast<double>(k))) * gain;
            }
            const double d = mix[2 * i] - expected;
            error += d * d;
            // The squared error may reach a thousandth of the stretch's energy. It only grows, so
            // a wrong offset is dropped as soon as it passes that.
            ok = error < energy * 1e-3;
        }
        if (ok) {
            return offset;
        }
    }
    return -1;
}

} // namespace

// Gives LetterEn0 to LetterEn8 and then LetterJp0 to LetterJp8. The single digit at the end is
// what Seen::Letter reads back.
std::vector<std::string> Letters()
{
    std::vector<std::string> names;
    for (const char* voice : {"En", "Jp"}) {
        for (int i = 0; i < 9; ++i) {
            names.push_back(std::string("Letter") + voice + std::to_string(i));
        }
    }
    return names;
}

void Key(::Key key) { InputDriver::Press(key); }

std::string Heard(AudioSource* source, const std::vector<std::string>& candidates, int* offset)
{
    if (!source) {
        return "";
    }
    std::vector<std::pair<AudioSource*, float>> muted;
    for (AudioSource* other : GameObject::FindObjectsOfType<AudioSource>(true)) {
        if (other != source) {
            muted.emplace_back(other, other->volume());
            other->SetVolume(0);
        }
    }
    std::vector<float> mix(static_cast<std::size_t>(WINDOW) * AudioMixer::CHANNELS);
    AudioMixer::Main().Render(mix.data(), WINDOW);
    // The volumes go back before any matching, so the game carries on with the ones it had.
    for (auto& [other, volume] : muted) {
        other->SetVolume(volume);
    }
    for (const auto& name : candidates) {
        auto clip = AudioClips::Find(name);
        // The expected gain is the source's volume times the master volume. A clip that can't be
        // found is passed over, and the first name that matches wins.
        const int at =
            clip ? Matches(mix, *clip, source->volume() * AudioMixer::Main().MasterVolume(), source->pitch()) : -1;
        if (at >= 0) {
            if (offset) {
                *offset = at;
            }
            return name;
        }
    }
    return "";
}

std::string HeardSfx()
{
    return Heard(SoundManager::Instance()->sfxAudio.Get(), {"SfxCorrect", "SfxWrong", "SfxTimer", "SfxSwipe"});
}

// Taps are made only on matches, so falseAlarms stays 0 in the tallies this returns.
Played Play(Player& player, int n, int trials, bool answer, const std::function<void(int)>& afterTrial)
{
    Played played;
    for (int k = 1; k <= trials; ++k) {
        const Seen seen = player.NextTrial();
        EXPECT_GE(seen.cell, 0) << "trial " << k;
        EXPECT_EQ(seen.clip.rfind("LetterEn", 0), 0u) << "trial " << k << " sounded " << seen.clip;
        played.trials.push_back(seen);
        if (k > n) {
            // The list counts from 0 and trials from 1: for trial 3 at N = 2 this is index 0,
            // which is trial 1.
            const Seen& back = played.trials[static_cast<std::size_t>(k - 1 - n)];
            const bool last = k == trials;
            // Position and sound are judged apart, so one trial can add to both tallies.
            for (auto [match, path, tally] : {std::tuple{seen.cell == back.cell, game::POSITION, &played.position},
                     std::tuple{seen.Letter() == back.Letter(), game::SOUND, &played.sound}}) {
                if (!match) {
                    continue;
                }
                if (answer) {
                    EXPECT_TRUE(player.App().Tap(path));
                    ++tally->hits;
                } else if (!last) {
                    // The last trial's unanswered match is never judged.
                    ++tally->unanswered;
                }
            }
        }
        if (afterTrial) {
            afterTrial(k);
        }
    }
    return played;
}

Player::Player(
    const std::string& seed, const std::function<void(PackagedOverlay&)>& before, const std::string& seedJson)
{
    ::setenv("BRIMVALE_SESSION_TRIAL_SEED", seed.c_str(), 1);
    // The order matters: the seed is in the environment and the test's templates are in the
    // overlay before the app is built.
    _overlay = std::make_unique<PackagedOverlay>();
    if (before) {
        before(*_overlay);
    }
    _app = seedJson.empty() ? std::make_unique<HeadlessApp>() : std::make_unique<HeadlessApp>(seedJson, AppOptions{});
    EXPECT_TRUE(_app->RunToFirstScreen());
    _app->RunFor(0.2);
}

Player::~Player()
{
    // The app goes first, so the seed stays set for as long as the program runs. The overlay,
    // declared before the app, outlasts it too.
    _app.reset();
    ::unsetenv("BRIMVALE_SESSION_TRIAL_SEED");
}

void Player::Settings(int nLevel, int duration, const std::string& interval, const std::string& language)
{
    // The values are stored as text. Set them before ShowGame, so the first run starts with them.
    TableSetting::Update(TableSetting::NLEVEL, std::to_string(nLevel));
    TableSetting::Update(TableSetting::DURATION, std::to_string(duration));
    TableSetting::Update(TableSetting::INTERVAL, interval);
    TableSetting::Update(TableSetting::LANGUAGE, language);
}

void Player::ShowGame()
{
    ASSERT_NE(ScreenManager::Instance()->ShowScreen(ScreenName::Main), nullptr);
    // Zero means fully lit, and a cell can't come nearer than that. The first frame NextTrial
    // looks at therefore only records the real distances and can't be taken for a trial.
    _lit.assign(9, 0);
    _app->RunFrames(1);
}

MainView* Player::View() const
{
    auto* screen = _app->Find(SCREEN);
    return screen ? screen->GetComponent<MainView>() : nullptr;
}

AnswerButton* Player::Button(const std::string& path) const
{
    auto* o = _app->Find(path);
    return o ? o->GetComponent<AnswerButton>() : nullptr;
}

bool Player::Interactable(const std::string& path) const
{
    auto* o = _app->Find(path);
    auto* b = o ? o->GetComponent<::Button>() : nullptr;
    return b && b->IsInteractable();
}

Seen Player::NextTrial(int maxFrames)
{
    auto* view = _app->Find(AREA + "/Grid")->GetComponent<QuestionView>();
    for (int frame = 0; frame < maxFrames; ++frame) {
        _app->RunFrames(1);
        for (int i = 0; i < 9; ++i) {
            CellView* cell = view->cells[static_cast<std::size_t>(i)].Get();
            // How far the cell is from its lit colour: this falls while it lights and rises while
            // it fades back.
            const float toLit =
                Distance(cell->GetComponent<Graphic>()->GetColor(), Color::FromColor32(cell->_targetColor));
            const float before = _lit[static_cast<std::size_t>(i)];
            _lit[static_cast<std::size_t>(i)] = toLit;
            // Resting, or fading back, until this frame: the trial's first frame on screen.
            const float rest = Distance(Color::FromColor32(cell->_originColor), Color::FromColor32(cell->_targetColor));
            // The second test keeps one fade from counting twice. With a resting distance of 1.0,
            // a step from 1.0 to 0.8 is a new trial, but the next from 0.8 to 0.6 is not.
            if (toLit < before - 1e-4f && before >= rest - 1e-4f) {
                Seen seen;
                seen.cell = i;
                // One frame is taken off, so a trial seen at 1.517 s is dated 1.5 s.
                seen.time = EngineTime::Time() - EngineTime::DeltaTime();
                // Listening happens before another frame runs, while the letter is still near its
                // clip's start.
                seen.clip = Heard(view->source.Get(), Letters(), &seen.letterOffset);
                return seen;
            }
        }
    }
    return {};
}

unsigned Player::BackgroundRgb(AnswerButton* button)
{
    const Color32 c = button->answerBgImg->GetColor().ToColor32();
    // Red 34, green 160 and blue 107 give 0x22A06B.
    return (unsigned(c.r) << 16) | (unsigned(c.g) << 8) | c.b;
}

float Player::BackgroundAlpha(AnswerButton* button) { return button->answerBgImg->GetColor().a; }

void Player::AppPause()
{
    InputDriver::Pause();
    _app->RunFrames(1);
}

void Player::AppResume()
{
    InputDriver::Resume();
    // This frame counts towards any delay that a test measures from the return.
    _app->RunFrames(1);
}

bool Player::OnResultScreen() const
{
    auto* screen = ScreenManager::Instance()->CurrentScreen();
    return screen && screen->Name() == "ScreenResultView";
}

} // namespace game
