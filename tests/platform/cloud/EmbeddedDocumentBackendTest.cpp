#include "tests/platform/cloud/DocumentDatabaseConformance.h"

#include "platform/cloud/CollectionReference.h"
#include "platform/cloud/DocumentDatabaseException.h"
#include "platform/cloud/DocumentQuery.h"
#include "platform/cloud/DocumentReference.h"
#include "platform/cloud/DocumentSnapshot.h"
#include "platform/cloud/EmbeddedDocumentBackend.h"
#include "platform/cloud/QuerySnapshot.h"
#include "platform/core/Resources.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <new>
#include <optional>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

INSTANTIATE_TEST_SUITE_P(Embedded, DocumentDatabaseConformance,
    ::testing::Values(BackendFactory{"Embedded",
        [](const std::filesystem::path& folder) {
            return std::make_unique<EmbeddedDocumentBackend>(folder / "cloud" / "documents.db");
        }}),
    [](const auto& info) { return info.param.name; });

TEST(EmbeddedDocumentBackend, OrderedQueryWalksTheFieldIndex)
{
    CloudTestEnvironment env;
    EmbeddedDocumentBackend backend(env.folder / "documents.db");
    auto plan = backend.QueryPlan();
    EXPECT_NE(plan.find("field_order"), std::string::npos) << plan;
    EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << plan;
    EXPECT_EQ(plan.find("SCAN d"), std::string::npos) << plan;
}

// Documents read before are kept decoded; one rewritten since, by this store or by
// another process on the same file, reads as it now stands.
TEST(EmbeddedDocumentBackend, ADocumentRewrittenSinceItWasLastReadReadsAsItNowStands)
{
    CloudTestEnvironment env;
    const auto file = env.folder / "documents.db";
    EmbeddedDocumentBackend reader(file);
    EmbeddedDocumentBackend other(file);
    const std::string board = "Leaderboard/Daily/2024-03-05";
    reader.Set(board, "a", DataMap{{"Points", 10.0}, {"Nickname", "Ann"}});
    reader.Set(board, "b", DataMap{{"Points", 20.0}});
    ASSERT_EQ(reader.QueryDescending(board, "Points", 2).size(), 2u);

    other.Set(board, "a", DataMap{{"Points", 30.0}});
    reader.Set(board, "b", DataMap{{"Points", 5.0}, {"Nickname", "Bo"}});

    auto found = reader.QueryDescending(board, "Points", 2);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].id, "a");
    EXPECT_EQ(found[0].data, (DataMap{{"Points", 30.0}}));
    EXPECT_EQ(found[1].data, (DataMap{{"Points", 5.0}, {"Nickname", "Bo"}}));
    EXPECT_EQ(reader.Get(board, "a"), (DataMap{{"Points", 30.0}}));
}

TEST(EmbeddedDocumentBackend, AStoreThatCannotBeOpenedFailsItsOperations)
{
    CloudTestEnvironment env;
    std::ofstream(env.folder / "blocker") << "a file where a folder should be";
    auto database = std::make_shared<DocumentDatabase>(
        std::make_unique<EmbeddedDocumentBackend>(env.folder / "blocker" / "documents.db"));
    auto write = database->Collection("A").Document("b").SetAsync({{"x", 1}});
    auto read = database->Collection("A").Document("b").GetSnapshotAsync();
    CloudTestEnvironment::Finish(read);
    ASSERT_TRUE(write.IsCompleted());
    EXPECT_THROW(write.Result(), DocumentDatabaseException);
    try {
        read.Result();
        FAIL() << "a read from a store that cannot open succeeded";
    } catch (const DocumentDatabaseException& e) {
        EXPECT_EQ(e.Code(), DocumentErrorCode::Internal);
        EXPECT_NE(std::string(e.what()).find("blocker"), std::string::npos) << e.what();
    }
}

TEST(EmbeddedDocumentBackend, ServerTimestampsFollowTheServerClock)
{
    CloudTestEnvironment env;
    auto backend = std::make_unique<EmbeddedDocumentBackend>(env.folder / "documents.db");
    backend->SetServerClock([] { return Timestamp(1709632800, 0); });
    auto database = std::make_shared<DocumentDatabase>(std::move(backend));
    auto doc = database->Collection("Server").Document("ServerTime");
    CloudTestEnvironment::Await(doc.SetAsync({{"Timestamp", DocumentValue::ServerTimestamp()}}));
    auto snapshot = CloudTestEnvironment::Await(doc.GetSnapshotAsync());
    EXPECT_EQ(snapshot.GetValue("Timestamp").AsTimestamp().ToIsoString(), "2024-03-05T10:00:00.000000000Z");
}

TEST(EmbeddedDocumentBackend, ValuesItCannotStoreAndRowsItCannotReadFailAsDatabaseErrorsOrAreLeftOutOfAQuery)
{
    CloudTestEnvironment env;
    const auto file = env.folder / "documents.db";
    auto database = std::make_shared<DocumentDatabase>(std::make_unique<EmbeddedDocumentBackend>(file));
    auto things = database->Collection("Things");
    auto code = [](const auto& task) {
        try {
            task.Result();
        } catch (const DocumentDatabaseException& e) {
            return e.Code();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "failed outside the database's errors: " << e.what();
        }
        return DocumentErrorCode::Unavailable;
    };

    auto badText = things.Document("a").SetAsync({{"x", std::string("\xC3\x28")}});
    CloudTestEnvironment::Finish(badText);
    EXPECT_EQ(code(badText), DocumentErrorCode::InvalidArgument);

    CloudTestEnvironment::Await(things.Document("good").SetAsync({{"x", 1}}));
    // Hand-edited rows, ranked above the good one: torn, of no known type, and huge.
    const std::string huge = "{\"x\":[\"s\",\"" + std::string(1 << 20, 'x') + "\"]}";
    for (const auto& [id, text] : std::vector<std::pair<std::string, std::string>>{
             {"torn", "{\"x\":"}, {"untyped", "{\"x\":5}"}, {"huge", huge}}) {
        CloudTestEnvironment::Await(things.Document(id).SetAsync({{"x", 2}}));
        database->WaitIdle();
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
        sqlite3_stmt* edit = nullptr;
        sqlite3_prepare_v2(raw, "UPDATE documents SET data=?1 WHERE id=?2", -1, &edit, nullptr);
        sqlite3_bind_text(edit, 1, text.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(edit, 2, id.c_str(), -1, SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(edit), SQLITE_DONE);
        sqlite3_finalize(edit);
        sqlite3_close(raw);
    }

    LogCapture log;
    for (const char* id : {"torn", "huge"}) {
        auto read = things.Document(id).GetSnapshotAsync();
        CloudTestEnvironment::Finish(read);
        EXPECT_EQ(code(read), DocumentErrorCode::Internal) << id;
    }
    for (int i = 0; i < 2; ++i) {
        auto top = CloudTestEnvironment::Await(things.OrderByDescending("x").Limit(5).GetSnapshotAsync());
        ASSERT_EQ(top.Count(), 1u);
        EXPECT_EQ(top.Documents()[0].ToDictionary(), (DataMap{{"x", 1}}));
    }
    EXPECT_EQ(log.Count("is left out of the read"), 3) << "each bad row is reported once";
}

namespace {

// Runs `work` in `count` child processes released at one moment; the exit codes come back.
std::vector<int> InProcesses(int count, const std::function<int(int)>& work)
{
    int gate[2];
    if (pipe(gate) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        pid_t pid = fork();
        if (pid == 0) {
            close(gate[1]);
            char c;
            (void)!read(gate[0], &c, 1); // returns when the parent closes its end
            int code = 99;
            try {
                code = work(i);
            } catch (...) {}
            _exit(code);
        }
        children.push_back(pid);
    }
    close(gate[0]);
    close(gate[1]);
    std::vector<int> codes;
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : 98);
    }
    return codes;
}

} // namespace

TEST(EmbeddedDocumentBackend, TwoProcessesOnOneStoreLoseNoUpdateAndNeverFailAsBusy)
{
    CloudTestEnvironment env;
    const auto file = env.folder / "documents.db";
    EmbeddedDocumentBackend(file).Set("Shared", "doc", {});
    const int updates = 400;
    auto codes = InProcesses(2, [&](int writer) {
        EmbeddedDocumentBackend backend(file);
        int failures = 0;
        for (int i = 0; i < updates; ++i) {
            try {
                backend.Update("Shared", "doc", {{"w" + std::to_string(writer) + "_" + std::to_string(i), i}});
            } catch (const std::exception&) {
                ++failures;
            }
        }
        return std::min(failures, 90);
    });
    EXPECT_EQ(codes, (std::vector<int>{0, 0})) << "updates failed";
    auto doc = EmbeddedDocumentBackend(file).Get("Shared", "doc");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->size(), static_cast<std::size_t>(2 * updates)) << "updates were lost";
}

namespace {

// An update reads the stored document once its write has begun, so what that read
// finds is what got in before it.
class WatchedBackend : public EmbeddedDocumentBackend {
public:
    using EmbeddedDocumentBackend::EmbeddedDocumentBackend;
    std::function<void(const std::optional<DataMap>&)> onRead;

    std::optional<DataMap> Get(const std::string& parent, const std::string& id) override
    {
        auto doc = EmbeddedDocumentBackend::Get(parent, id);
        if (onRead) {
            onRead(doc);
        }
        return doc;
    }
};

} // namespace

// A process that writes without pause must not keep another one out: the waiting
// writer goes next, so while it waits the busy one gets in about once, not dozens of
// times (or until the limit, when the waiting one fails as busy).
TEST(EmbeddedDocumentBackend, AWriterWaitingBehindOneThatNeverPausesGoesNext)
{
    CloudTestEnvironment env;
    const auto file = env.folder / "documents.db";
    // Enough fields that a write takes far longer than the pause between two of them.
    DataMap fields;
    for (int i = 0; i < 300; ++i) {
        fields["field" + std::to_string(i)] = i;
    }
    EmbeddedDocumentBackend(file).Set("Shared", "doc", fields);
    struct Shared {
        std::atomic<int> busyWrites;
        std::atomic<int> mostOvertaken; // the busy writer's writes that got in during one wait of the other
        std::atomic<int> waitsSeen;
        std::atomic<bool> done;
    };
    void* memory = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    auto* shared = new (memory) Shared{};
    auto codes = InProcesses(2, [&](int writer) {
        WatchedBackend backend(file);
        if (writer == 0) {
            // The waiting one is given the processor first, so what is measured is
            // the store taking turns, not a loaded machine leaving the waiter unrun.
            (void)!nice(19);
            for (int i = 1; !shared->done && i <= 1000000; ++i) {
                backend.Update("Shared", "doc", {{"busy", i}}); // the writes so far, this one too
                ++shared->busyWrites;
            }
            return 0;
        }
        struct Done {
            Shared* shared;
            ~Done() { shared->done = true; }
        } done{shared};
        // The first write opens the store, which waits its turn too.
        for (int i = 0; i < 40; ++i) {
            // Each wait starts with the busy one in its stride: a waiter that wrote again
            // at once would be the one keeping the other out.
            const int last = shared->busyWrites;
            while (shared->busyWrites == last) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            const int asked = shared->busyWrites;
            // The wait ends when the write begins, not when the update returns: after
            // the commit the busy one may write while this one checkpoints or is not run.
            std::optional<std::int64_t> writtenBefore;
            backend.onRead = [&](const std::optional<DataMap>& doc) {
                if (doc && doc->contains("busy")) {
                    writtenBefore = doc->at("busy").AsInteger();
                }
            };
            backend.Update("Shared", "doc", {{"waited" + std::to_string(i), i}});
            backend.onRead = nullptr;
            if (!writtenBefore) {
                return 97;
            }
            ++shared->waitsSeen;
            const int overtaken = static_cast<int>(*writtenBefore) - asked;
            shared->mostOvertaken = std::max(shared->mostOvertaken.load(), overtaken);
        }
        return 0;
    });
    EXPECT_EQ(codes, (std::vector<int>{0, 0}));
    EXPECT_EQ(shared->waitsSeen.load(), 40) << "an update no longer reads through Get once its write has begun";
    // A store without turns lets the busy one in a dozen times in a usual wait and
    // dozens in the worst; taking turns keeps it to one or two, on a loaded machine too.
    EXPECT_LE(shared->mostOvertaken.load(), 20) << "the waiting writer was kept out";
    munmap(memory, sizeof(Shared));
}

TEST(EmbeddedDocumentBackend, ProcessesCreatingTheStoreAtOnceAllSucceed)
{
    CloudTestEnvironment env;
    for (int round = 0; round < 10; ++round) {
        const auto file = env.folder / ("documents" + std::to_string(round) + ".db");
        auto codes = InProcesses(4, [&](int writer) {
            EmbeddedDocumentBackend backend(file);
            backend.Set("Start", std::to_string(writer), {{"x", writer}});
            return 0;
        });
        EXPECT_EQ(codes, (std::vector<int>{0, 0, 0, 0})) << "round " << round;
        EXPECT_EQ(EmbeddedDocumentBackend(file).QueryDescending("Start", "x", 10).size(), 4u) << "round " << round;
    }
}

TEST(EmbeddedDocumentBackend, ADamagedStoreIsKeptAsideAndAFreshOneStarts)
{
    for (const auto& damage :
        {std::string(5000, 'x'), std::string("SQLite format 3") + std::string(1, '\0') + std::string(8000, '\x5a')}) {
        CloudTestEnvironment env;
        const auto file = env.folder / "cloud" / "documents.db";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << damage;
        LogCapture log;
        EmbeddedDocumentBackend backend(file);
        backend.Set("A", "b", {{"x", 1}});
        EXPECT_EQ(backend.Get("A", "b"), (DataMap{{"x", 1}}));
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(file.string()), std::string::npos) << log.Errors()[0];
        int aside = 0;
        for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
            if (entry.path().filename().string().starts_with("documents.db.damaged-")) {
                ++aside;
                EXPECT_EQ(Resources::ReadFile(entry.path()), damage);
            }
        }
        EXPECT_EQ(aside, 1);
    }
}

// The open no longer reads the whole file: damage inside it fails the read that meets
// it, and the next operation keeps the file aside and starts afresh, as at an open.
TEST(EmbeddedDocumentBackend, DamageFoundByAReadIsKeptAsideAtTheNextOperation)
{
    CloudTestEnvironment env;
    const auto file = env.folder / "cloud" / "documents.db";
    {
        EmbeddedDocumentBackend backend(file);
        for (int i = 0; i < 300; ++i) {
            backend.Set("Board", "player" + std::to_string(i), {{"Points", i}, {"Nickname", std::string(200, 'n')}});
        }
    }
    // Every page but the first, which holds the schema, overwritten.
    std::string bytes = Resources::ReadFile(file);
    ASSERT_GT(bytes.size(), 8192u);
    std::fill(bytes.begin() + 4096, bytes.end(), '\x5a');
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    LogCapture log;
    EmbeddedDocumentBackend backend(file);
    try {
        backend.QueryDescending("Board", "Points", 10);
        ADD_FAILURE() << "the damaged board was read";
    } catch (const DocumentDatabaseException& e) {
        EXPECT_EQ(e.Code(), DocumentErrorCode::Internal);
    }
    EXPECT_TRUE(log.Errors().empty());

    backend.Set("Board", "fresh", {{"Points", 1}});
    EXPECT_EQ(backend.QueryDescending("Board", "Points", 10).size(), 1u);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("damaged"), std::string::npos) << log.Errors()[0];
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        if (entry.path().filename().string().starts_with("documents.db.damaged-")) {
            ++aside;
            EXPECT_EQ(Resources::ReadFile(entry.path()), bytes);
        }
    }
    EXPECT_EQ(aside, 1);
}
