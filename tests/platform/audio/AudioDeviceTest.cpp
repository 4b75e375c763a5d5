#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/AudioDevices.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioVoiceSource.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/FrameLoop.h"
#include "tests/platform/audio/SynthClips.h"
#include "tests/support/LogCapture.h"

using ::testing::HasSubstr;

TEST(NullAudioDevice, RenderFramesGivesWhatWouldBeHeard)
{
    AudioMixer mixer;
    AudioVoiceSource source{mixer};
    NullAudioDevice device{mixer};
    source.PlayOneShot(SynthClips::Constant(0.5f, 2));
    EXPECT_EQ(device.RenderFrames(3), (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0.0f}));
}

TEST(NullAudioDevice, FramesOfTheLoopAddUpToTheExactRate)
{
    // One second of sound ends on the sixtieth frame at 60 frames a second, not
    // one frame early or late.
    FrameLoop::UseVirtualClock(60);
    AudioMixer mixer;
    AudioVoiceSource source{mixer};
    NullAudioDevice device{mixer};
    device.AttachToFrameLoop();
    FrameLoop::RunFrame();
    source.PlayOneShot(SynthClips::Constant(0.5f, 44100));
    FrameLoop::RunFrames(59);
    EXPECT_TRUE(source.IsPlaying());
    FrameLoop::RunFrame();
    EXPECT_FALSE(source.IsPlaying());
}

TEST(NullAudioDevice, OddPumpsLoseNoFrames)
{
    AudioMixer mixer;
    AudioVoiceSource source{mixer};
    NullAudioDevice device{mixer};
    source.PlayOneShot(SynthClips::Constant(0.5f, 10000));
    for (int i = 0; i < 7; ++i) {
        device.Pump(0.0321); // 1415.61 frames each
    }
    device.Pump(0.2); // longer than one chunk
    // 7 * 1415.61 + 8820 = 18729.27 frames rendered: a second clip of that length ends exactly.
    source.PlayOneShot(SynthClips::Constant(0.5f, 100));
    device.Pump(99.5 / 44100);
    EXPECT_TRUE(source.IsPlaying());
    device.Pump(1.0 / 44100);
    EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioDevices, HeadlessRunsGetTheSilentDevice)
{
    AudioMixer mixer;
    auto device = AudioDevices::Open(mixer, true);
    EXPECT_FALSE(device->IsAudible());
}

TEST(AudioDevices, TheDummyDriverOpensAsADevice)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioMixer mixer;
    auto device = AudioDevices::Open(mixer, false);
    EXPECT_TRUE(device->IsAudible());
}

// The close runs on after the device is gone; the next device waits for it, and the
// mixer may go at once, since nothing renders it after the device is dropped.
TEST(AudioDevices, ADeviceOpensAgainRightAfterTheLastOneWasDropped)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (int round = 0; round < 3; ++round) {
        AudioMixer mixer;
        AudioVoiceSource source{mixer};
        auto device = AudioDevices::Open(mixer, false);
        EXPECT_TRUE(device->IsAudible()) << "round " << round;
    }
}

TEST(AudioDevices, NoDeviceFallsBackToSilenceWithOneLine)
{
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;

    FrameLoop::UseVirtualClock(60);
    AudioMixer mixer;
    AudioVoiceSource source{mixer};
    auto device = AudioDevices::Open(mixer, false);
    EXPECT_FALSE(device->IsAudible());
    const auto warnings = log.Lines(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_THAT(warnings[0], HasSubstr("no-such-driver"));
    EXPECT_THAT(warnings[0], HasSubstr("without sound"));

    // The fallback is pumped, so sounds still end.
    FrameLoop::RunFrame();
    source.PlayOneShot(SynthClips::Constant(0.5f, 4410));
    FrameLoop::RunFor(0.2);
    EXPECT_FALSE(source.IsPlaying());
}
