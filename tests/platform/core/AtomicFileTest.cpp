/*
 * Checks that a file is replaced whole or not at all. One test lets eight threads overwrite the
 * same file and then looks for mixed contents and leftover files; the other makes a write fail and
 * looks for damage to its neighbour. Both list the folder at the end, since a temporary left
 * behind would show up there.
 */
#include "platform/core/AtomicFile.h"

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {

std::string Read(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(AtomicFileTest, WritersOfOneFileAtOnceEachReplaceItWholeAndLeaveNoTemporary)
{
    TempDir dir;
    const auto file = dir / "prefs.json";
    constexpr int WRITERS = 8;
    constexpr int ROUNDS = 40;
    std::vector<std::string> contents;
    for (int w = 0; w < WRITERS; ++w) {
        // Each writer has 64 KiB of its own letter, 'a' to 'h', so a mix of two writers equals
        // none of the eight texts.
        contents.push_back(std::string(64 * 1024, static_cast<char>('a' + w)));
    }
    std::vector<std::string> failures(WRITERS);
    std::vector<std::thread> threads;
    for (int w = 0; w < WRITERS; ++w) {
        threads.emplace_back([&, w] {
            // An exception that left the thread would end the whole process, so its text is kept
            // for the main thread. Each writer has its own slot, which needs no lock.
            try {
                // Unflushed writes are just as whole to every reader.
                const auto flush = w % 2 ? AtomicFile::Flush::No : AtomicFile::Flush::ToDisk;
                for (int r = 0; r < ROUNDS; ++r) {
                    AtomicFile::Write(file, contents[static_cast<std::size_t>(w)], flush);
                }
            } catch (const std::exception& e) {
                failures[static_cast<std::size_t>(w)] = e.what();
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    for (const auto& failure : failures) {
        EXPECT_EQ(failure, "");
    }
    const std::string last = Read(file);
    // Which writer comes last is open, so any one of the complete texts will do.
    EXPECT_TRUE(std::set<std::string>(contents.begin(), contents.end()).contains(last)) << "a torn file";
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{"prefs.json"});
}

TEST(AtomicFileTest, AFailedWriteNamesTheFileAndLeavesTheOldOne)
{
    TempDir dir;
    const auto file = dir / "kept.json";
    AtomicFile::Write(file, "old");
    // A folder at the target path cannot be replaced by a file, which makes the write fail.
    std::filesystem::create_directory(dir / "in-the-way");
    try {
        AtomicFile::Write(dir / "in-the-way", "new");
        FAIL() << "a folder was replaced by a file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("in-the-way"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Read(file), "old");
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        left.insert(entry.path().filename().string());
    }
    // The failed write must also clear up after itself: just the old file and the folder remain.
    EXPECT_EQ(left, (std::set<std::string>{"kept.json", "in-the-way"}));
}
