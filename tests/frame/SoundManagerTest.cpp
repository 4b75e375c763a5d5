/*
 * Checks the volume, pitch and clip that the sound manager sets on its effects source and its
 * music source. The tests write to the settings table first, then read the sources after a frame
 * or a play call. The stored volume is applied when the manager starts, and a changed on/off
 * switch shows after the next play call. One test renders the mixer to measure how sounds add up,
 * and another follows the manager through a scene load.
 */
#include <gtest/gtest.h>

#include <vector>

#include "frame/SoundManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/scene/SceneManager.h"
#include "tests/data/StoreFixture.h"
#include "tests/platform/audio/SynthClips.h"

namespace {

class SoundManagerTest : public StoreFixture {
protected:
    // Done in the constructor so that the database is initialised before a test body touches the
    // settings.
    SoundManagerTest() { SQLiteDefault::Initialize(); }

    // The manager as the main scene would hold it, started.
    static SoundManager* Started()
    {
        auto* manager = SoundManager::Instance();
        // Until a frame has run, the component exists but has not started.
        FrameLoop::RunFrame();
        return manager;
    }
};

TEST_F(SoundManagerTest, TheStoredVolumeReachesBothSources)
{
    struct Case {
        const char* stored; // nullptr: no row
        float expected;
    };
    // Text that is not a number and a missing row both mean full volume, while a stored 0 stays 0
    // and is not mistaken for a missing value.
    for (const Case& c : {Case{"0.5", 0.5f}, Case{"abc", 1.0f}, Case{nullptr, 1.0f}, Case{"0", 0.0f}}) {
        if (c.stored) {
            TableSetting::Update(TableSetting::SFX_VOLUME, c.stored);
        } else {
            // This delete goes past the table class, so its cache has to be cleared too, or the
            // value of an earlier case could still be read.
            SQLiteDefault::db()->Execute("delete from SettingTable where Name='sfx_volume'");
            TableSetting::ClearCache();
        }
        auto* manager = GameObject::Create("Sound")->AddComponent<SoundManager>();
        FrameLoop::RunFrame();
        EXPECT_FLOAT_EQ(manager->sfxAudio->volume(), c.expected) << (c.stored ? c.stored : "no row");
        EXPECT_FLOAT_EQ(manager->bgmAudio->volume(), c.expected) << (c.stored ? c.stored : "no row");
        // Each case needs a manager that starts after its own setting was written, so the old one
        // is removed first.
        GameObject::Destroy(manager->GameObject());
        FrameLoop::RunFrame();
    }
}

TEST_F(SoundManagerTest, EffectsSwitchedOffSilenceBothSourcesUntilSwitchedOn)
{
    TableSetting::Update(TableSetting::SFX_VOLUME, "0.8");
    TableSetting::Update(TableSetting::ENABLE_SFX, "False");
    auto* manager = Started();
    EXPECT_FLOAT_EQ(manager->sfxAudio->volume(), 0);
    EXPECT_FLOAT_EQ(manager->bgmAudio->volume(), 0);
    // Playing something while effects are off must not bring the volume back.
    manager->PlayBgmOneShot("Result_Win");
    EXPECT_FLOAT_EQ(manager->bgmAudio->volume(), 0);

    TableSetting::Update(TableSetting::ENABLE_SFX, "True");
    // The call goes to the effects source only, yet the music source gets its 0.8 back as well.
    manager->PlaySfx("SfxClick");
    EXPECT_FLOAT_EQ(manager->sfxAudio->volume(), 0.8f);
    EXPECT_FLOAT_EQ(manager->bgmAudio->volume(), 0.8f);
}

TEST_F(SoundManagerTest, PlayReplacesAtPitchOneAndOneShotsLayerAtTheirPitch)
{
    auto* manager = Started();
    manager->PlaySfxOneShot("SfxSwipe", 2);
    EXPECT_FLOAT_EQ(manager->sfxAudio->pitch(), 2);
    // The one-shot left the pitch at 2, and a plain play has to put it back to 1.
    manager->PlaySfx("SfxClick");
    EXPECT_FLOAT_EQ(manager->sfxAudio->pitch(), 1);
    manager->PlaySfx("SfxCorrect");
    EXPECT_EQ(manager->sfxAudio->clip(), SoundManager::GetAudio("SfxCorrect"));

    // Two one-shots of a steady level add up where a replace would leave one.
    manager->sfxAudio->Stop();
    // With both sources stopped, only the two one-shots below reach the mix.
    manager->bgmAudio->Stop();
    manager->PlayOneShot(manager->sfxAudio.Get(), SynthClips::Constant(0.25f, 4096), 1);
    manager->PlayOneShot(manager->sfxAudio.Get(), SynthClips::Constant(0.25f, 4096), 1);
    // Room for 64 frames of two samples each. The sample checked below should be 0.25 + 0.25 =
    // 0.5.
    std::vector<float> out(2 * 64);
    AudioMixer::Main().Render(out.data(), 64);
    EXPECT_NEAR(out[20], 0.5f, 1e-3);

    // A name without a clip plays nothing and leaves the source as it was.
    manager->PlaySfx("SfxCorrect");
    manager->PlaySfx("NoSuchClip");
    EXPECT_EQ(manager->sfxAudio->clip(), SoundManager::GetAudio("SfxCorrect"));
    EXPECT_EQ(SoundManager::GetAudio("NoSuchClip"), nullptr);
}

TEST_F(SoundManagerTest, MadeOnDemandItBuildsItsSourcesAndOutlivesSceneLoads)
{
    // The scene is empty, so the manager can only come from the Instance call.
    SceneManager::RegisterScene("MainScene", [](Scene&) {});
    auto* manager = SoundManager::Instance();
    ASSERT_TRUE(manager->sfxAudio);
    ASSERT_TRUE(manager->bgmAudio);
    // With one shared source, an effect that replaces the clip would cut off the music.
    EXPECT_NE(manager->sfxAudio.Get(), manager->bgmAudio.Get());
    EXPECT_EQ(manager->GameObject()->Name(), "SoundManager");
    SceneManager::LoadScene("MainScene");
    FrameLoop::RunFrames(2);
    EXPECT_EQ(SoundManager::Instance(), manager);
    manager->PlaySfx("SfxClick");
    EXPECT_TRUE(manager->sfxAudio->isPlaying());
}

} // namespace
