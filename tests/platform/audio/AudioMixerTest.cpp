/*
 * Plays synthetic clips through a voice source and checks the samples the mixer renders, with no
 * device in between. Time passes only when a test calls Render, directly or through Left, so a
 * sound ends after a known number of frames and no clock is involved. Successive Left calls in a
 * test carry on where the last one stopped, which makes the order and size of those calls part of
 * each check. The frame counts rest on a 44100 Hz clip at pitch 1 advancing one clip frame per
 * output frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioVoiceSource.h"
#include "tests/platform/audio/SynthClips.h"

namespace {

class Mixer : public ::testing::Test {
protected:
    // The left channel of the next `frames` frames; mono clips sound alike on both.
    std::vector<float> Left(int frames)
    {
        // Samples are interleaved, and the 2 * f indexing below relies on there being two
        // channels.
        std::vector<float> buffer(static_cast<std::size_t>(frames) * AudioMixer::CHANNELS);
        // Rendering moves every voice forward, so a call whose result is dropped, such as
        // Left(100), still serves to let time pass.
        mixer.Render(buffer.data(), frames);
        std::vector<float> left(frames);
        for (int f = 0; f < frames; ++f) {
            // The comparison is exact, so a stereo clip with differing channels cannot be checked
            // through this helper.
            EXPECT_EQ(buffer[2 * f], buffer[2 * f + 1]) << "frame " << f;
            left[f] = buffer[2 * f];
        }
        return left;
    }

    // Declared before the source that is built on it, so it is also destroyed after it.
    AudioMixer mixer;
    AudioVoiceSource source{mixer};
};

// Frames up to and including the last one that is not silent.
int SoundingLength(const std::vector<float>& samples)
{
    // Scanning from the end counts silent frames inside or before the sound: {0, 0.5, 0} gives 2.
    // Empty or all-zero input gives 0. A ramp therefore keeps its full length although its first
    // frame is zero.
    for (int i = static_cast<int>(samples.size()); i > 0; --i) {
        if (samples[i - 1] != 0.0f) {
            return i;
        }
    }
    return 0;
}

// Counts sign changes between neighbours in the first `length` samples, with zero taken as
// non-negative. `length` must not exceed the number of samples.
int ZeroCrossings(const std::vector<float>& samples, int length)
{
    int crossings = 0;
    for (int i = 1; i < length; ++i) {
        if ((samples[i - 1] < 0) != (samples[i] < 0)) {
            ++crossings;
        }
    }
    return crossings;
}

bool IsSilent(const std::vector<float>& samples) { return SoundingLength(samples) == 0; }

} // namespace

TEST_F(Mixer, PlayStartsTheClipFromItsBeginningAndReplacesTheMainClip)
{
    source.SetClip(SynthClips::Ramp(1000));
    source.Play();
    auto first = Left(300);
    EXPECT_FLOAT_EQ(first[0], 0.0f);
    EXPECT_FLOAT_EQ(first[299], 299e-4f);

    source.Play();
    auto again = Left(1000);
    EXPECT_FLOAT_EQ(again[0], 0.0f) << "a second Play restarts";
    EXPECT_EQ(SoundingLength(again), 1000);

    source.SetClip(SynthClips::Ramp(2000));
    source.Play();
    // Leaves 1900 frames of the ramp unplayed. Were it still sounding after the next Play, the
    // length below would come out as 400, not 200.
    Left(100);
    source.SetClip(SynthClips::Constant(0.5f, 200));
    source.Play();
    auto replaced = Left(400);
    EXPECT_FLOAT_EQ(replaced[0], 0.5f) << "the old clip stopped";
    EXPECT_EQ(SoundingLength(replaced), 200);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(Mixer, SettingAClipLeavesWhatSoundsAlone)
{
    // The second SetClip only chooses what the next Play will start; the voice already running
    // keeps the 0.25 clip.
    source.SetClip(SynthClips::Constant(0.25f, 100));
    source.Play();
    source.SetClip(SynthClips::Constant(0.5f, 100));
    EXPECT_FLOAT_EQ(Left(1)[0], 0.25f);
}

TEST_F(Mixer, OneShotsOverlapEachOtherAndTheMainClip)
{
    source.SetClip(SynthClips::Constant(0.25f, 100));
    source.Play();
    source.PlayOneShot(SynthClips::Constant(0.125f, 50));
    source.PlayOneShot(SynthClips::Constant(0.0625f, 25));
    auto out = Left(200);
    // At frame 0 all three sound: 0.25 + 0.125 + 0.0625 = 0.4375. By frame 30 the 25-frame shot is
    // over, and by frame 60 only the main clip is left.
    EXPECT_FLOAT_EQ(out[0], 0.4375f);
    EXPECT_FLOAT_EQ(out[30], 0.375f);
    EXPECT_FLOAT_EQ(out[60], 0.25f);
    EXPECT_EQ(SoundingLength(out), 100);

    // Play replaces only the main clip: a one-shot keeps sounding.
    source.PlayOneShot(SynthClips::Constant(0.125f, 100));
    // Uses up 10 of the one-shot's 100 frames, so it is midway when Play starts the main clip
    // again: 0.25 + 0.125 = 0.375.
    Left(10);
    source.Play();
    EXPECT_FLOAT_EQ(Left(1)[0], 0.375f);
}

TEST_F(Mixer, SourcesAddUpAndTheSumIsClamped)
{
    AudioVoiceSource other{mixer};
    source.PlayOneShot(SynthClips::Constant(0.75f, 10));
    other.PlayOneShot(SynthClips::Constant(0.75f, 20));
    other.PlayOneShot(SynthClips::Constant(-0.25f, 20));
    auto out = Left(20);
    // The clamp belongs after the whole sum. Clamping after each addition would give 0.75 + 0.75 =
    // 1, then 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(out[0], 1.0f) << "1.25 clamps";
    EXPECT_FLOAT_EQ(out[15], 0.5f);

    // The earlier clips ended within the 20 frames rendered above, so only these two add up, to
    // -1.5 before the clamp.
    other.PlayOneShot(SynthClips::Constant(-0.75f, 10));
    other.PlayOneShot(SynthClips::Constant(-0.75f, 10));
    EXPECT_FLOAT_EQ(Left(1)[0], -1.0f);
}

TEST_F(Mixer, PitchTwoHalvesTheLengthAndDoublesTheFrequency)
{
    const int frames = 4410; // 0.1 s of 441 Hz: 44 periods
    source.SetClip(SynthClips::Sine(441, frames));
    source.Play();
    auto normal = Left(2 * frames);

    source.SetPitch(2.0f);
    source.Play();
    auto high = Left(2 * frames);

    EXPECT_EQ(SoundingLength(normal), frames);
    EXPECT_EQ(SoundingLength(high), frames / 2);
    const int normalCrossings = ZeroCrossings(normal, frames);
    // 44.1 periods with two crossings each make about 88.
    EXPECT_NEAR(normalCrossings, 88, 1);
    // The same number of crossings in half the time is twice the frequency.
    EXPECT_NEAR(ZeroCrossings(high, frames / 2), normalCrossings, 1);
}

TEST_F(Mixer, ClipsOfOtherRatesPlayAtTheirOwnSpeed)
{
    struct Case {
        int clipRate;
        float pitch;
        int clipFrames;
        int heardFrames;
    };
    // Heard frames are clipFrames * 44100 / (clipRate * pitch). For 22050 Hz at pitch 2 the two
    // factors cancel, and 1000 frames stay 1000.
    const std::vector<Case> cases = {
        {22050, 1.0f, 1000, 2000},
        {88200, 1.0f, 1000, 500},
        {22050, 2.0f, 1000, 1000},
        {44100, 0.5f, 1000, 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clipRate << " Hz at pitch " << c.pitch);
        source.SetPitch(c.pitch);
        source.SetClip(SynthClips::Constant(0.5f, c.clipFrames, c.clipRate));
        source.Play();
        // Rendering three times the expected length shows a clip that runs too long instead of
        // cutting it off, and one frame of tolerance covers the interpolated end.
        EXPECT_NEAR(SoundingLength(Left(3 * c.heardFrames)), c.heardFrames, 1);
    }
}

TEST_F(Mixer, ResamplesByLinearInterpolation)
{
    source.SetPitch(0.5f);
    source.SetClip(SynthClips::Samples({0.0f, 0.8f, -0.4f}));
    source.Play();
    auto out = Left(8);
    // At half speed the voice reads positions 0, 0.5, 1, 1.5 and so on. Position 1.5 lies midway
    // between 0.8 and -0.4, giving 0.2; position 2.5 is past the last sample and fades halfway to
    // silence, giving -0.2.
    const std::vector<float> expected = {0.0f, 0.4f, 0.8f, 0.2f, -0.4f, -0.2f, 0.0f, 0.0f};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(out[i], expected[i], 1e-6f) << "frame " << i;
    }
}

TEST_F(Mixer, StereoClipsKeepTheirChannels)
{
    // Four values in two channels are two frames, so the third rendered frame must be silent.
    source.SetClip(SynthClips::Samples({0.5f, -0.25f, 0.125f, 0.75f}, 2));
    source.Play();
    std::vector<float> buffer(6);
    mixer.Render(buffer.data(), 3);
    EXPECT_EQ(buffer, (std::vector<float>{0.5f, -0.25f, 0.125f, 0.75f, 0.0f, 0.0f}));
}

TEST_F(Mixer, SourceAndMasterVolumeScale)
{
    auto clip = SynthClips::Constant(0.8f, 100);
    struct Case {
        float volume;
        float master;
        float heard;
    };
    // Heard is 0.8 * volume * master, with both factors held between 0 and 1. A NaN volume counts
    // as 0, so it cannot spread into the output.
    const std::vector<Case> cases = {
        {1.0f, 1.0f, 0.8f},
        {0.5f, 1.0f, 0.4f},
        {0.5f, 0.5f, 0.2f},
        {0.0f, 1.0f, 0.0f},
        {2.0f, 1.0f, 0.8f}, // clamped to 1
        {-1.0f, 1.0f, 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f, 0.0f},
        {1.0f, 3.0f, 0.8f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << ", master " << c.master);
        source.SetVolume(c.volume);
        mixer.SetMasterVolume(c.master);
        source.SetClip(clip);
        source.Play();
        EXPECT_FLOAT_EQ(Left(1)[0], c.heard);
    }

    // Volume changes reach a clip that is already sounding.
    source.SetVolume(1.0f);
    mixer.SetMasterVolume(1.0f);
    source.Play();
    Left(10);
    source.SetVolume(0.25f);
    EXPECT_FLOAT_EQ(Left(1)[0], 0.2f);
}

TEST_F(Mixer, AOneShotsPitchBendsTheMainClipUntilTheNextPlay)
{
    auto ramp = SynthClips::Ramp(20000);
    source.SetClip(ramp);
    source.Play();
    auto before = Left(100);
    // The ramp rises 1e-4 per clip frame, so the step between neighbouring output samples shows
    // how fast the voice reads its clip.
    EXPECT_NEAR(before[99] - before[98], 1e-4f, 1e-7f);

    // As the effects do for a swipe: a one-shot at pitch 2 on a source whose main
    // clip still sounds.
    source.SetPitch(2.0f);
    // A clip of zeros adds nothing to the sum, which leaves the main clip alone in the samples
    // while the one-shot plays.
    source.PlayOneShot(SynthClips::Constant(0.0f, 50));
    auto during = Left(100);
    EXPECT_NEAR(during[0], 100e-4f, 1e-6f) << "the main clip carries on where it was";
    EXPECT_NEAR(during[99] - during[98], 2e-4f, 1e-7f) << "and now runs twice as fast";

    source.SetPitch(1.0f);
    source.Play();
    auto after = Left(100);
    EXPECT_FLOAT_EQ(after[0], 0.0f);
    EXPECT_NEAR(after[99] - after[98], 1e-4f, 1e-7f);
}

TEST_F(Mixer, NoClipPlaysNothing)
{
    EXPECT_EQ(AudioClips::Find("NoSuchClip"), nullptr);
    // A null clip is accepted here and as the main clip, and starts no voice.
    source.PlayOneShot(AudioClips::Find("NoSuchClip"));
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(IsSilent(Left(100)));

    // A clip that cannot be found still replaces what played, as any new clip does.
    source.SetClip(SynthClips::Constant(0.5f, 1000));
    source.Play();
    source.SetClip(AudioClips::Find("NoSuchClip"));
    // The 0.5 clip still has all its 1000 frames to go, so only this Play can have ended it.
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(IsSilent(Left(100)));
}

TEST_F(Mixer, IsPlayingUntilTheLastVoiceEndsOrStop)
{
    source.SetClip(SynthClips::Constant(0.5f, 100));
    source.Play();
    source.PlayOneShot(SynthClips::Constant(0.5f, 200));
    // Falls between the main clip's end at frame 100 and the one-shot's at 200. The 50 frames
    // after it reach 200 exactly, and the source must report its end without a further render.
    Left(150);
    EXPECT_TRUE(source.IsPlaying()) << "the one-shot still sounds";
    Left(50);
    EXPECT_FALSE(source.IsPlaying());

    source.Play();
    source.PlayOneShot(SynthClips::Constant(0.5f, 200));
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(IsSilent(Left(300)));
}

TEST_F(Mixer, PitchMustBePositiveAndFinite)
{
    for (float pitch : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        EXPECT_THROW(source.SetPitch(pitch), std::invalid_argument) << pitch;
    }
    // A rejected pitch leaves the earlier value in force.
    EXPECT_FLOAT_EQ(source.Pitch(), 1.0f);
}

TEST_F(Mixer, ADestroyedSourceIsNoLongerMixed)
{
    {
        AudioVoiceSource gone{mixer};
        gone.PlayOneShot(SynthClips::Constant(0.5f, 100));
    }
    // The clip had all 100 frames left when its source went out of scope, so any voice left behind
    // would be heard here.
    EXPECT_TRUE(IsSilent(Left(100)));
}
