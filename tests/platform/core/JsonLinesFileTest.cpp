/*
 * Checks that appends to one JSON lines file stay whole when eight threads write at once, each
 * through a JsonLinesFile of its own on the same path. The texts are built before the threads
 * start and kept in a set, and a latch holds the threads back so that their appends overlap. After
 * the joins the file is read back line by line and must give exactly that set.
 */
#include "platform/core/JsonLinesFile.h"

#include <fstream>
#include <latch>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

// Writers of one file (as processes would be) whose lines are longer than any write
// buffer: each line still lands whole, never cut by another's.
TEST(JsonLinesFileTest, LongLinesFromSeveralWritersOfOneFileLandWhole)
{
    TempDir dir;
    const auto path = dir / "folder" / "made" / "calls.jsonl";
    constexpr int WRITERS = 8;
    constexpr int LINES = 100;
    std::vector<std::unique_ptr<JsonLinesFile>> files;
    for (int w = 0; w < WRITERS; ++w) {
        files.push_back(std::make_unique<JsonLinesFile>([&] { return path; }, "calls"));
    }
    std::set<std::string> written;
    std::latch start(WRITERS);
    std::vector<std::thread> writers;
    for (int w = 0; w < WRITERS; ++w) {
        std::vector<std::string> lines;
        for (int i = 0; i < LINES; ++i) {
            // Writer and line numbers make each text unique, so the set keeps all 800. The pad
            // grows from 20000 to 20099 bytes, in one letter per writer from 'a' to 'h'.
            lines.push_back("{\"writer\":" + std::to_string(w) + ",\"line\":" + std::to_string(i) + ",\"pad\":\"" +
                std::string(20000 + i, static_cast<char>('a' + w)) + "\"}");
            written.insert(lines.back());
        }
        writers.emplace_back([&file = *files[w], &start, lines] {
            start.arrive_and_wait();
            for (const auto& line : lines) {
                file.Append(line);
            }
        });
    }
    for (auto& writer : writers) {
        writer.join();
    }
    std::ifstream in(path);
    std::string line;
    std::set<std::string> read;
    while (std::getline(in, line)) {
        EXPECT_TRUE(written.count(line)) << "a cut line of " << line.size() << " bytes";
        read.insert(line);
    }
    EXPECT_EQ(read, written);
}
