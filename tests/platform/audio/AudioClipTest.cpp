/*
 * Tests WAV decoding and the lookup of clips by name. The decoder cases build files in memory from
 * the WavBytes helpers and compare the samples as floats; the file cases write to a temporary
 * folder that stands in for the packaged data. LoadWav throws with the file and the fault in its
 * message, while AudioClips::Find turns a broken file into a logged error and a null result.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClips.h"
#include "platform/core/Paths.h"
#include "tests/platform/audio/WavBytes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using namespace WavBytes;
using ::testing::HasSubstr;

namespace {

class AudioClipFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder has to exist before Write is called, since an ofstream does not create
        // directories.
        fs::create_directories(_dir / "Audios");
        Paths::SetPackagedDataPath(_dir.Path());
    }

    fs::path Write(const std::string& name, const std::string& bytes)
    {
        auto path = _dir.Path() / "Audios" / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete when the path is returned. Binary mode keeps the bytes from being
        // translated as text.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    TempDir _dir;
};

} // namespace

TEST(AudioClip, PackagedClipLoadsAsMono44100)
{
    auto clip = AudioClips::Find("SfxClick");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "SfxClick");
    EXPECT_EQ(clip->SampleRate(), 44100);
    EXPECT_EQ(clip->Channels(), 1);
    // 0.04 seconds at 44100 frames a second is about 1764 frames.
    EXPECT_NEAR(clip->Length(), 0.04, 0.01);
    EXPECT_EQ(AudioClips::Find("SfxClick"), clip) << "a second find decodes again";
}

TEST(AudioClip, DecodesEachSampleFormatToFloat)
{
    struct Case {
        std::string what;
        std::string fmt;
        std::string data;
        int channels;
        int rate;
        std::vector<float> samples;
    };
    // 16-bit samples are divided by 32768, so 16384 gives 0.5 and 32767 falls just short of 1.
    // 8-bit samples are unsigned with silence at 128: 192 gives (192 - 128) / 128 = 0.5, and 0
    // gives -1.
    const std::vector<Case> cases = {
        {"16-bit mono", Fmt(1, 44100, 16), Pcm16({0, 16384, -32768, 32767}), 1, 44100,
            {0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f}},
        {"8-bit mono is unsigned", Fmt(1, 8000, 8), Pcm8({128, 192, 0, 255}), 1, 8000,
            {0.0f, 0.5f, -1.0f, 127.0f / 128.0f}},
        {"16-bit stereo stays interleaved", Fmt(2, 22050, 16), Pcm16({16384, -16384, 0, 32767}), 2, 22050,
            {0.5f, -0.5f, 0.0f, 32767.0f / 32768.0f}},
        {"8-bit stereo", Fmt(2, 48000, 8), Pcm8({255, 0}), 2, 48000, {127.0f / 128.0f, -1.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto clip = AudioClip::DecodeWav(Riff(c.fmt + c.data), "x", "x.wav");
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->SampleRate(), c.rate);
        // A frame holds one sample per channel, so four stereo values make two frames.
        EXPECT_EQ(clip->Frames(), static_cast<std::int64_t>(c.samples.size()) / c.channels);
        // Compared exactly, which works because dividing by a power of two loses nothing in a
        // float here.
        EXPECT_EQ(clip->Samples(), c.samples);
    }
}

TEST(AudioClip, SkipsOtherChunksAndTheirPadding)
{
    // An odd-sized LIST chunk before the data needs its pad byte skipped, or the data
    // chunk is read one byte off.
    const std::string list = Chunk("LIST", "INFOISFT\x03\0\0\0ab\0");
    auto clip = AudioClip::DecodeWav(
        Riff(list + Fmt(1, 44100, 16) + Chunk("fact", "abcd") + Pcm16({1000, -1000})), "x", "x.wav");
    EXPECT_EQ(clip->Samples(), (std::vector<float>{1000.0f / 32768.0f, -1000.0f / 32768.0f}));

    // With the data chunk first, its bytes cannot be read until the fmt chunk is found, so
    // decoding has to wait for both.
    auto dataFirst = AudioClip::DecodeWav(Riff(Pcm16({16384}) + Fmt(1, 44100, 16)), "x", "x.wav");
    EXPECT_EQ(dataFirst->Samples(), std::vector<float>{0.5f});
}

TEST(AudioClip, ExtensiblePcmLoads)
{
    // Cuts off the 8 bytes of chunk id and size, so that fields can be added and Chunk can write a
    // header with the new size.
    std::string fmt = Fmt(1, 44100, 16, 0xFFFE).substr(8);
    PutU16(fmt, 22); // extension size
    PutU16(fmt, 16); // valid bits
    PutU32(fmt, 4); // channel mask
    PutU16(fmt, 1); // sub-format: PCM
    // The rest of the 16-byte sub-format id, which begins with the format code. The 2 bytes of
    // valid bits, 4 of mask and 16 of id make up the 22 announced above.
    fmt += std::string(14, '\0');
    auto clip = AudioClip::DecodeWav(Riff(Chunk("fmt ", fmt) + Pcm16({16384})), "x", "x.wav");
    EXPECT_EQ(clip->Samples(), std::vector<float>{0.5f});
}

TEST_F(AudioClipFiles, BrokenFilesFailNamingTheFileAndTheFault)
{
    std::string truncated = Riff(Fmt(1, 44100, 16) + Pcm16({1, 2, 3, 4}));
    // Drops 3 of the 8 data bytes while the chunk header still claims all 8.
    truncated.resize(truncated.size() - 3);
    struct Case {
        std::string bytes;
        std::string fault;
    };
    // Each row has one fault to be named. The 32-bit row carries format code 3, which is float in
    // WAVE files, so it must be turned down for its format and not for its bit depth.
    const std::vector<Case> cases = {
        {"", "not a RIFF WAVE file"},
        {"RIFF\x04\0\0\0AVI ", "not a RIFF WAVE file"},
        {Riff(Pcm16({1})), "no fmt chunk"},
        {Riff(Fmt(1, 44100, 16)), "no data chunk"},
        {Riff(Fmt(1, 44100, 32, 3) + Pcm16({1, 2})), "not PCM"},
        {Riff(Fmt(1, 44100, 24) + Pcm16({1, 2, 3})), "24-bit"},
        {Riff(Fmt(6, 44100, 16) + Pcm16({1, 2, 3, 4, 5, 6})), "6 channels"},
        {Riff(Fmt(1, 0, 16) + Pcm16({1})), "sample rate 0"},
        {Riff(Chunk("fmt ", "abc") + Pcm16({1})), "fmt chunk is too short"},
        {truncated, "chunk 'data' runs past the end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        auto path = Write("Broken.wav", c.bytes);
        try {
            AudioClip::LoadWav(path);
            // Reached only if LoadWav returns, which would mean that the broken file was accepted.
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            // The path has to be in the message, because the fault alone does not tell which clip
            // is broken.
            EXPECT_THAT(e.what(), HasSubstr(path.string()));
            EXPECT_THAT(e.what(), HasSubstr(c.fault));
        }
    }
}

TEST_F(AudioClipFiles, MissingFileFailsNamingIt)
{
    const auto path = _dir.Path() / "Audios" / "Nowhere.wav";
    try {
        AudioClip::LoadWav(path);
        ADD_FAILURE() << "loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr(path.string()));
    }
}

TEST_F(AudioClipFiles, FindGivesNothingForMissingOrBrokenClips)
{
    // Starts before the first lookup, so it also catches an error wrongly logged for the missing
    // clip.
    LogCapture log;
    EXPECT_EQ(AudioClips::Find("Nowhere"), nullptr);
    EXPECT_TRUE(log.Errors().empty()) << "a missing clip is not an error";

    auto broken = Write("Broken.wav", "RIFF");
    EXPECT_EQ(AudioClips::Find("Broken"), nullptr);
    // Exactly one error, and it comes from the broken file.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr(broken.string()));

    // A clip fixed on disk is found on the next look, since failures are not kept.
    Write("Broken.wav", Riff(Fmt(1, 44100, 16) + Pcm16({1})));
    // Successes are kept, as the same pointer for SfxClick shows, but a kept failure would give
    // null here.
    EXPECT_NE(AudioClips::Find("Broken"), nullptr);
}
