#include "platform/core/Resources.h"

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/core/FrameLoop.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Paths.h"
#include "tests/support/TempDir.h"

namespace {

// The read on a thread of its own, so that a read that waits for ever fails the test
// instead of holding it: after a while the pipe gets a writer, which ends the wait.
std::string ReadOrUnblock(const std::filesystem::path& pipe, std::uint64_t maxBytes)
{
    auto read = std::async(std::launch::async, [&] { return Resources::ReadFile(pipe, maxBytes); });
    if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        ::close(writer);
        ADD_FAILURE() << "the read of " << pipe << " waited for a writer";
    }
    return read.get();
}

} // namespace

TEST(ResourcesTest, APipeWhereAFileBelongsReadsAsEmptyAtOnceAndOneThatIsWrittenReadsWhole)
{
    TempDir dir;
    const auto pipe = dir / "prefs.json";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    EXPECT_EQ(ReadOrUnblock(pipe, 1024), "");

    // As a shell hands a program `<(...)`: a pipe that something has written.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string text = "tap Play\n";
    ASSERT_EQ(::write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(ends[1]);
    EXPECT_EQ(Resources::ReadFile("/proc/self/fd/" + std::to_string(ends[0])), text);
    ::close(ends[0]);

    // One longer than the first read past the end that a file of no told size gets.
    ASSERT_EQ(::pipe(ends), 0);
    const std::string script = [] {
        std::string lines;
        for (int i = 0; i < 600; ++i) {
            lines += "tap Play " + std::to_string(i) + "\n";
        }
        return lines;
    }();
    ASSERT_EQ(::write(ends[1], script.data(), script.size()), static_cast<ssize_t>(script.size()));
    ::close(ends[1]);
    EXPECT_EQ(Resources::ReadFile("/proc/self/fd/" + std::to_string(ends[0])), script);
    ::close(ends[0]);
}

TEST(ResourcesTest, WhatCannotBeAFileOfItsBoundIsRefusedNamingIt)
{
    TempDir dir;
    std::ofstream(dir / "exact") << std::string(64, 'x');
    EXPECT_EQ(Resources::ReadFile(dir / "exact", 64).size(), 64u);

    const struct {
        std::filesystem::path path;
        const char* says;
    } cases[] = {
        {"/dev/zero", "larger than 64 bytes"},
        {dir.Path(), "it is a folder"},
        {dir / "missing", "cannot read"},
    };
    for (const auto& c : cases) {
        try {
            Resources::ReadFile(c.path, 64);
            ADD_FAILURE() << c.path << " was read";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.path.string()), std::string::npos) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
    }
}

// A read that stands in for a look and then a read: nothing where the look would have
// found no file, the same refusals as a read where it would have found one.
TEST(ResourcesTest, AReadOfWhatMayBeAbsentFindsNothingWhereNoFileIsAndReadsOneThatIs)
{
    TempDir dir;
    std::ofstream(dir / "file.json") << "{}";
    ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0644), 0);
    for (const auto& nothing :
        {dir / "missing.json", dir / "file.json" / "below.json", dir.Path(), dir / "pipe.json"}) {
        EXPECT_EQ(Resources::ReadFileIfPresent(nothing, 64), std::nullopt) << nothing;
    }
    EXPECT_EQ(Resources::ReadFileIfPresent(dir / "file.json", 64), "{}");
    EXPECT_THROW(Resources::ReadFileIfPresent(dir / "file.json", 1), std::runtime_error);
}

// The copy made at every start ends holding the packaged bytes whatever stood in its
// place; one that holds them already is not written again.
TEST(ResourcesTest, APackagedCopyEndsHoldingThePackagedBytesAndOneHoldingThemIsLeftAsItIs)
{
    MainThreadQueue::SetMainThread();
    FrameLoop::UseVirtualClock();
    TempDir package;
    TempDir data;
    Paths::SetPackagedDataPath(package.Path());
    const std::string packaged = "the packaged static database";
    std::filesystem::create_directories(package / "database");
    std::ofstream(package / "database/main_static.db") << packaged;
    const struct {
        const char* name;
        std::optional<std::string> before;
    } cases[] = {
        {"missing", std::nullopt},
        {"the same bytes", packaged},
        {"other bytes of the same size", std::string(packaged.size(), 'x')},
        {"a shorter file", "the packaged"},
        {"a longer file", packaged + " and more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto target = data / (std::string(c.name) + ".db");
        struct stat before {};
        if (c.before) {
            std::ofstream(target) << *c.before;
            ASSERT_EQ(::stat(target.c_str(), &before), 0);
        }
        auto copy = Resources::CopyPackagedFileAsync("database/main_static.db", target);
        ASSERT_TRUE(FrameLoop::RunUntil([&] { return copy.IsCompleted(); }, 600));
        ASSERT_TRUE(copy.IsCompletedSuccessfully());
        EXPECT_EQ(Resources::ReadFile(target), packaged);
        struct stat after {};
        ASSERT_EQ(::stat(target.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino == before.st_ino, c.before == packaged);
    }
}
