#include "platform/core/Resources.h"

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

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
