/*
 * Drives the push messaging kit through real files: JSON is dropped into its inbox, handlers are
 * registered, and a test waits for a scan before checking what was delivered, set aside, logged or
 * left alone. The fixture points the data path at a temporary folder and starts the kit before a
 * test body, then stops it afterwards. Handlers run on the kit's own thread, so what they record
 * is shared with the test through a mutex or an atomic. The last test needs no running kit and
 * calls the message parser directly.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/cloud/PushMessagingKit.h"
#include "platform/core/Paths.h"
#include "tests/support/TempDir.h"

namespace {

// The kit's thread answers in its own time: wait for a whole pass of it, then look.
template <typename F>
bool AfterAScan(F condition)
{
    // The condition is looked at once, after the pass, and is not polled. A false answer therefore
    // means that the pass did not bring the result about.
    PushMessagingKit::WaitForScan();
    return condition();
}

std::size_t ThreadsOfTheProcess()
{
    // Linux lists one entry here for each live thread of the process, the calling one included, so
    // the number of entries is the thread count.
    const auto tasks = std::filesystem::directory_iterator("/proc/self/task");
    return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

std::string Read(const std::filesystem::path& file)
{
    // A file that cannot be opened reads as an empty string, so a test that looks for missing text
    // must also show that the file had content.
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

class PushMessagingKitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The path has to be set before the kit starts, so that the kit works in this test's own
        // folder.
        Paths::SetPersistentDataPath(dir.Path());
        PushMessagingKit::Start();
    }
    void TearDown() override { PushMessagingKit::Stop(); }
    // Written beside the inbox and moved in whole, so the kit never reads half a file.
    void Drop(const std::string& name, const std::string& json)
    {
        const auto staged = dir.Path() / (name + ".staged");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file. A named stream would still be open at the rename and might not have written
        // its text.
        std::ofstream(staged) << json;
        std::filesystem::rename(staged, PushMessagingKit::InboxPath() / name);
    }
    TempDir dir;
};

} // namespace

TEST_F(PushMessagingKitTest, MessagesArriveOnTheKitsThreadOnceEachAndWaitForAHandler)
{
    // The checks below expect this message as got[0] and b.json as got[1], so they depend on the
    // delivery order as well as on the content.
    Drop("a.json", R"({"from": "server", "notification": {"title": "T", "body": "Come back"}})");
    Drop("b.json", R"({"from": "other"})");
    // The name does not end in .json, so this file must be neither delivered nor removed, although
    // its content is valid JSON.
    Drop("c.json.tmp", R"({"from": "half written"})");
    PushMessagingKit::WaitForScan();
    EXPECT_TRUE(std::filesystem::exists(PushMessagingKit::InboxPath() / "a.json")) << "read with nobody listening";

    std::mutex mutex;
    std::vector<PushMessage> got;
    std::thread::id handlerThread;
    int id = PushMessagingKit::AddMessageReceived([&](const PushMessage& m) {
        std::lock_guard lock(mutex);
        got.push_back(m);
        handlerThread = std::this_thread::get_id();
    });
    // Exactly two is the point: a repeated delivery, or c.json.tmp being read, would make it three
    // or more and fail here.
    ASSERT_TRUE(AfterAScan([&] {
        std::lock_guard lock(mutex);
        return got.size() == 2;
    }));
    std::lock_guard lock(mutex);
    EXPECT_NE(handlerThread, std::this_thread::get_id());
    EXPECT_EQ(got[0].from, "server");
    ASSERT_TRUE(got[0].notification);
    EXPECT_EQ(got[0].notification->body, "Come back");
    EXPECT_FALSE(got[1].notification);
    EXPECT_FALSE(std::filesystem::exists(PushMessagingKit::InboxPath() / "a.json"));
    EXPECT_TRUE(std::filesystem::exists(PushMessagingKit::InboxPath() / "c.json.tmp"));
    PushMessagingKit::RemoveMessageReceived(id);
}

// A started kit with nobody listening costs no thread; the first handler of either kind
// starts it and still gets its first event at once, and a message that waited is read.
TEST_F(PushMessagingKitTest, TheKitsThreadStartsWithItsFirstHandlerWhichGetsItsFirstEvent)
{
    // The thread checker's runtime starts a thread of its own beside the process's first
    // other one; one made and ended here has it counted in every figure below.
    std::thread([] {}).join();
    for (const bool tokenFirst : {true, false}) {
        SCOPED_TRACE(tokenFirst ? "token handler first" : "message handler first");
        // SetUp has already started the kit, so it is stopped first to take the baseline count
        // without it.
        PushMessagingKit::Stop();
        const std::size_t without = ThreadsOfTheProcess();
        PushMessagingKit::Start();
        Drop("waited.json", R"({"from": "before anyone listened"})");
        PushMessagingKit::WaitForScan();
        // The wait returns even though no handler is registered, and it must not start the thread
        // by itself.
        EXPECT_EQ(ThreadsOfTheProcess(), without);
        EXPECT_TRUE(std::filesystem::exists(PushMessagingKit::InboxPath() / "waited.json"));

        std::mutex mutex;
        std::string token;
        std::vector<std::string> from;
        const std::function<void()> addToken = [&] {
            PushMessagingKit::AddTokenReceived([&](const std::string& t) {
                std::lock_guard lock(mutex);
                token = t;
            });
        };
        const std::function<void()> addMessage = [&] {
            PushMessagingKit::AddMessageReceived([&](const PushMessage& m) {
                std::lock_guard lock(mutex);
                from.push_back(m.from);
            });
        };
        (tokenFirst ? addToken : addMessage)();
        // The count is taken straight after the first registration, so the thread has to exist by
        // the time that call returns.
        EXPECT_EQ(ThreadsOfTheProcess(), without + 1);
        ASSERT_TRUE(AfterAScan([&] {
            std::lock_guard lock(mutex);
            // Only the handler added first can have been called yet, so the condition asks about
            // that one alone.
            return tokenFirst ? !token.empty() : from.size() == 1;
        }));
        (tokenFirst ? addMessage : addToken)();
        EXPECT_EQ(ThreadsOfTheProcess(), without + 1) << "one thread for every handler";
        ASSERT_TRUE(AfterAScan([&] {
            std::lock_guard lock(mutex);
            return !token.empty() && from.size() == 1;
        }));
        EXPECT_EQ(from[0], "before anyone listened");
        PushMessagingKit::Stop();
        EXPECT_EQ(ThreadsOfTheProcess(), without);
    }
}

TEST_F(PushMessagingKitTest, AFileThatIsNoMessageIsSetAside)
{
    std::atomic<int> count = 0;
    PushMessagingKit::AddMessageReceived([&](const PushMessage&) { ++count; });
    Drop("bad.json", "{not json");
    Drop("good.json", R"({"from": "x"})");
    // A count of one shows both that the bad file never reached the handler and that it did not
    // stop the good one from being delivered.
    ASSERT_TRUE(AfterAScan([&] { return count == 1; }));
    EXPECT_TRUE(AfterAScan([&] {
        for (const auto& entry : std::filesystem::directory_iterator(PushMessagingKit::InboxPath())) {
            if (entry.path().filename().string().starts_with("bad.json.damaged-")) {
                return true;
            }
        }
        return false;
    }));
    EXPECT_TRUE(AfterAScan(
        [&] { return Read(dir.Path() / PushMessagingKit::LOG_FILE).find("MessageRejected") != std::string::npos; }));
}

TEST_F(PushMessagingKitTest, TheTokenIsKeptAcrossRunsAndNeverLogged)
{
    std::mutex mutex;
    std::string first;
    PushMessagingKit::AddTokenReceived([&](const std::string& t) {
        std::lock_guard lock(mutex);
        first = t;
    });
    ASSERT_TRUE(AfterAScan([&] {
        std::lock_guard lock(mutex);
        return !first.empty();
    }));
    // A stop and start on the same data path stands for a second run of the game. The handler is
    // registered anew and must be given the same token.
    PushMessagingKit::Stop();
    PushMessagingKit::Start();
    std::string second;
    PushMessagingKit::AddTokenReceived([&](const std::string& t) {
        std::lock_guard lock(mutex);
        second = t;
    });
    ASSERT_TRUE(AfterAScan([&] {
        std::lock_guard lock(mutex);
        return !second.empty();
    }));
    std::lock_guard lock(mutex);
    EXPECT_EQ(first, second);
    EXPECT_GE(first.size(), 32u);
    const auto log = Read(dir.Path() / PushMessagingKit::LOG_FILE);
    // This must hold for the next check to mean anything: a missing log reads as empty text and
    // would pass as free of the token.
    EXPECT_NE(log.find("TokenReceived"), std::string::npos);
    EXPECT_EQ(log.find(first), std::string::npos);
}

TEST(PushMessageReader, RefusesWhatNoMessageHolds)
{
    // In order: a top level that is no object, a number where text belongs, a list as the body,
    // lists nested 300 deep, and a number too large for a double, whose limit is about 1.8e308.
    for (const std::string& text :
        {std::string("[1]"), std::string(R"({"from": 7})"), std::string(R"({"notification": {"body": ["x"]}})"),
            R"({"data": {"k": )" + std::string(300, '[') + std::string(300, ']') + "}}",
            std::string("{\"from\": 1e400}")}) {
        EXPECT_THROW(PushMessagingKit::ReadMessage(text), std::runtime_error) << text.substr(0, 40);
    }
    const auto m = PushMessagingKit::ReadMessage(R"({"from": "a", "data": {"n": 1, "t": "x", "o": {"p": [true]}}})");
    // Values under data become strings: text loses its quotes, and other kinds keep their JSON
    // form without spaces, so the object comes back as {"p":[true]}.
    EXPECT_EQ(m.data.at("n"), "1");
    EXPECT_EQ(m.data.at("t"), "x");
    EXPECT_EQ(m.data.at("o"), R"({"p":[true]})");
}
