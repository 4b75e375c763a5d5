/*
 * Logs events and checks both places they must reach: a file of JSON lines in the environment's
 * data folder and the recorder. Each test sets up the environment and then the recorder before the
 * first event, so both see everything logged. The tests cover the format of a line, logging from
 * several threads at once, and a log file that cannot be written.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/cloud/AnalyticsKit.h"
#include "platform/cloud/AnalyticsRecorder.h"
#include "tests/support/cloud/CloudTestEnvironment.h"

namespace {

// Each line is parsed by itself, and a blank or torn one throws and fails the test. A file that
// cannot be opened gives an empty list.
std::vector<nlohmann::json> Lines(const std::filesystem::path& file)
{
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

} // namespace

TEST(AnalyticsKit, EachEventIsOneJsonLineInTheDataFolderAndReachesTheRecorder)
{
    CloudTestEnvironment env;
    AnalyticsRecorder recorder;
    AnalyticsKit::LogEvent("start_home");
    AnalyticsKit::LogEvent("with_text", "who", "ニック \"quoted\"");
    AnalyticsKit::LogEvent("with_number", "n", std::int64_t(42));

    auto lines = Lines(env.folder / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["name"], "start_home");
    // An event without parameters leaves the key out instead of storing an empty object.
    EXPECT_FALSE(lines[0].contains("params"));
    EXPECT_TRUE(lines[0]["time"].get<std::string>().ends_with("Z"));
    EXPECT_EQ(lines[1]["params"]["who"], "ニック \"quoted\"");
    EXPECT_EQ(lines[2]["params"]["n"], 42);
    EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"start_home", "with_text", "with_number"}));
}

TEST(AnalyticsKit, EventsFromWorkerThreadsAreAllKept)
{
    CloudTestEnvironment env;
    AnalyticsRecorder recorder;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([] {
            for (int i = 0; i < 50; ++i) {
                // Four threads with 50 events each make 200. Writes that ran into each other would
                // break a line or change the count.
                AnalyticsKit::LogEvent("settings_adjustSpeed");
            }
        });
    }
    for (auto& w : workers) {
        w.join();
    }
    EXPECT_EQ(recorder.Events().size(), 200u);
    EXPECT_EQ(Lines(env.folder / "analytics.jsonl").size(), 200u);
}

TEST(AnalyticsKit, AnUnwritableLogCostsTheCallerNothing)
{
    CloudTestEnvironment env;
    std::ofstream(env.folder / "file") << "x";
    // The data folder now lies below a regular file, so it cannot be created and the log cannot be
    // opened.
    Paths::SetPersistentDataPath(env.folder / "file" / "below");
    AnalyticsRecorder recorder;
    EXPECT_NO_THROW(AnalyticsKit::LogEvent("rule_home"));
    EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"rule_home"}));
}
