#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>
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

// At the end of the program the device is paused and left open for the process's end
// to close: no thread is started for a close, and the mixer, which static objects may
// take down next, is rendered no more.
TEST(AudioDevices, ADeviceLeftToTheProcessEndRendersNoMoreAndStartsNoClose)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto threads = [] {
        const auto tasks = std::filesystem::directory_iterator("/proc/self/task");
        return std::distance(begin(tasks), end(tasks));
    };
    AudioMixer mixer;
    AudioVoiceSource source{mixer};
    auto device = AudioDevices::Open(mixer, false);
    ASSERT_TRUE(device->IsAudible());
    // Four buffers' worth: how long the device takes to play it through, within a bound.
    using Clock = std::chrono::steady_clock;
    const auto playedWithin = [&](Clock::duration bound) {
        const auto start = Clock::now();
        source.PlayOneShot(SynthClips::Constant(0.5f, 2048));
        while (source.IsPlaying() && Clock::now() - start < bound) {
            std::this_thread::yield();
        }
        return !source.IsPlaying();
    };
    const auto start = Clock::now();
    ASSERT_TRUE(playedWithin(std::chrono::seconds(5))) << "the open device never rendered";
    const auto live = Clock::now() - start;

    device->LeaveToTheProcessEnd();
    const auto before = threads();
    device.reset();
    EXPECT_EQ(threads(), before) << "a thread was started to close the device";
    EXPECT_FALSE(playedWithin(std::max<Clock::duration>(4 * live, std::chrono::milliseconds(200))))
        << "rendered after it was left";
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
