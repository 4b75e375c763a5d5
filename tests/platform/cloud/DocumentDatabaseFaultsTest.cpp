/*
 * Injects latency, failures and lost connections into a document client backed by an embedded
 * store, and checks when and how its tasks complete. Faults are put in place before the operation
 * under test starts; the test then advances engine time through the frame loop and looks at the
 * task, so seconds here are virtual. Tests that let operations fail then clear the faults and read
 * the store back, to show that no failed write reached it. The remaining tests cover faults and
 * backends chosen through environment variables, names refused in paths, and the release of a
 * client whose operations are still open.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/cloud/CollectionReference.h"
#include "platform/cloud/DocumentDatabase.h"
#include "platform/cloud/DocumentDatabaseException.h"
#include "platform/cloud/DocumentQuery.h"
#include "platform/cloud/DocumentReference.h"
#include "platform/cloud/DocumentSnapshot.h"
#include "platform/cloud/EmbeddedDocumentBackend.h"
#include "platform/cloud/QuerySnapshot.h"
#include "platform/core/AppConfig.h"
#include "platform/core/Async.h"
#include "platform/core/EngineTime.h"
#include "platform/core/TimeoutException.h"
#include "tests/support/cloud/CloudTestEnvironment.h"

namespace {

using Env = CloudTestEnvironment;

class DocumentDatabaseFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        database = std::make_shared<DocumentDatabase>(
            std::make_unique<EmbeddedDocumentBackend>(env.folder / "cloud" / "documents.db"));
        doc = std::make_unique<DocumentReference>(database->Collection("Things").Document("one"));
    }

    // Result() rethrows what the task failed with, and only a DocumentDatabaseException is turned
    // into a code; another exception type escapes and fails the test. A task that succeeded is
    // reported here, and the InvalidArgument returned after that matches none of the codes the
    // callers expect.
    template <class T>
    static DocumentErrorCode FailureCode(const Task<T>& task)
    {
        try {
            task.Result();
        } catch (const DocumentDatabaseException& e) {
            return e.Code();
        }
        ADD_FAILURE() << "the operation did not fail";
        return DocumentErrorCode::InvalidArgument;
    }

    // Declared first, so it is destroyed last: the database's file lies in this environment's
    // folder.
    Env env;
    std::shared_ptr<DocumentDatabase> database;
    std::unique_ptr<DocumentReference> doc;
};

} // namespace

TEST_F(DocumentDatabaseFaults, LatencyDelaysEachResultByEngineTime)
{
    // Stored before the faults are set, so this write is not delayed and the read below has a
    // document to find.
    Env::Await(doc->SetAsync({{"a", 1}}));
    CloudFaults slow;
    slow.latencySeconds = 3;
    database->SetFaults(slow);

    auto read = doc->GetSnapshotAsync();
    // The delay counts from the worker's answer; wait for it so virtual time cannot race it.
    database->WaitIdle();
    const double start = EngineTime::Time();
    // Just short of the 3 second latency, so a result delivered early is caught here.
    FrameLoop::RunFor(2.9);
    EXPECT_FALSE(read.IsCompleted()) << "a result came before its latency";
    Env::Finish(read);
    // The epsilon absorbs rounding in the summed frame times; the upper bound of 3.2 leaves room
    // for the frames around the deadline.
    EXPECT_GE(EngineTime::Time() - start, 3.0 - EngineTime::EPSILON);
    EXPECT_LT(EngineTime::Time() - start, 3.2);
    EXPECT_EQ(read.Result().ToDictionary(), (DataMap{{"a", 1}}));
}

TEST_F(DocumentDatabaseFaults, AFailingOperationFailsWithoutTouchingTheStore)
{
    Env::Await(doc->SetAsync({{"a", 1}}));
    CloudFaults failing;
    // The query is listed too, so the faults have to be cleared before the collection can be
    // queried again below.
    failing.failing = CloudFaults::ParseOperations("set,add,query");
    database->SetFaults(failing);

    auto set = doc->SetAsync({{"a", 2}});
    auto add = database->Collection("Things").AddAsync({{"a", 3}});
    auto query = database->Collection("Things").OrderByDescending("a").Limit(5).GetSnapshotAsync();
    Env::Finish(set);
    Env::Finish(add);
    Env::Finish(query);
    EXPECT_EQ(FailureCode(set), DocumentErrorCode::Internal);
    EXPECT_EQ(FailureCode(add), DocumentErrorCode::Internal);
    EXPECT_EQ(FailureCode(query), DocumentErrorCode::Internal);

    // Reads still work, and show that nothing failing was written.
    database->SetFaults({});
    auto all = Env::Await(database->Collection("Things").OrderByDescending("a").Limit(5).GetSnapshotAsync());
    // A set that got through would show a as 2, and an add that got through would make a second
    // document with a as 3.
    ASSERT_EQ(all.Count(), 1u);
    EXPECT_EQ(all.Documents()[0].ToDictionary(), (DataMap{{"a", 1}}));
}

TEST_F(DocumentDatabaseFaults, AnUnreachableServerFailsEachOperationAfterTheTimeOut)
{
    Env::Await(doc->SetAsync({{"a", 1}}));
    CloudFaults offline;
    offline.unreachable = true;
    offline.unreachableTimeoutSeconds = 4;
    database->SetFaults(offline);

    auto set = doc->SetAsync({{"a", 2}});
    auto get = doc->GetSnapshotAsync();
    FrameLoop::RunFor(3.9);
    EXPECT_FALSE(set.IsCompleted());
    EXPECT_FALSE(get.IsCompleted());
    // Brings the total to 4.1 seconds, just past the 4 second time-out that 3.9 had not reached.
    FrameLoop::RunFor(0.2);
    // Asserted rather than expected, because FailureCode below reads the result and needs a
    // finished task.
    ASSERT_TRUE(set.IsCompleted());
    ASSERT_TRUE(get.IsCompleted());
    EXPECT_EQ(FailureCode(set), DocumentErrorCode::Unavailable);
    EXPECT_EQ(FailureCode(get), DocumentErrorCode::Unavailable);

    database->SetFaults({});
    // Still 1: the set that timed out did not reach the store.
    EXPECT_EQ(Env::Await(doc->GetSnapshotAsync()).ToDictionary(), (DataMap{{"a", 1}}));
}

TEST_F(DocumentDatabaseFaults, AServerThatNeverAnswersLeavesTheStepOpen)
{
    // Two ways to get no answer: an infinite latency, and an unreachable server whose negative
    // time-out never runs out. The 10 in the first has no effect, as that server is reachable.
    for (auto faults : {CloudFaults{HUGE_VAL, 0, false, 10}, CloudFaults{0, 0, true, -1}}) {
        database->SetFaults(faults);
        auto get = doc->GetSnapshotAsync();
        FrameLoop::RunFor(600);
        // Ten minutes of engine time have passed; letting the worker go idle and running two more
        // frames gives a late result its chance to show up before the check.
        database->WaitIdle();
        FrameLoop::RunFrames(2);
        EXPECT_FALSE(get.IsCompleted());
    }
}

TEST(CloudConfiguration, FaultsComeFromTheEnvironment)
{
    Env env;
    setenv("BRIMVALE_CLOUD_LATENCY_SECONDS", "2.5", 1);
    // The capital letter and the space after the comma are deliberate: names are matched without
    // regard to either.
    setenv("BRIMVALE_CLOUD_FAIL", "Set, get", 1);
    setenv("BRIMVALE_CLOUD_UNREACHABLE", "true", 1);
    setenv("BRIMVALE_CLOUD_UNREACHABLE_TIMEOUT_SECONDS", "-1", 1);
    auto f = CloudFaults::FromConfig();
    EXPECT_DOUBLE_EQ(f.latencySeconds, 2.5);
    EXPECT_TRUE(f.Fails(CloudOperation::Set));
    EXPECT_TRUE(f.Fails(CloudOperation::Get));
    EXPECT_FALSE(f.Fails(CloudOperation::Add));
    EXPECT_TRUE(f.unreachable);
    EXPECT_DOUBLE_EQ(f.unreachableTimeoutSeconds, -1);

    EXPECT_EQ(CloudFaults::ParseOperations("all"), CloudFaults::ALL_OPERATIONS);
    // One unknown name refuses the whole list, even though "set" is valid.
    EXPECT_THROW(CloudFaults::ParseOperations("set,delete"), std::invalid_argument);
    setenv("BRIMVALE_CLOUD_LATENCY_SECONDS", "soon", 1);
    // The other variables still hold the values accepted above, so the unreadable latency alone
    // causes this. A bad setting surfaces as a runtime_error instead of falling back to a default.
    EXPECT_THROW(CloudFaults::FromConfig(), std::runtime_error);
}

TEST(CloudConfiguration, TheDefaultInstanceKeepsItsFileInTheDataFolderApartFromTheGamesDatabase)
{
    Env env;
    auto database = DocumentDatabase::DefaultInstance();
    // Both calls must hand out the same object, not two clients on one file.
    EXPECT_EQ(database, DocumentDatabase::DefaultInstance());
    auto* embedded = dynamic_cast<EmbeddedDocumentBackend*>(&database->Backend());
    ASSERT_NE(embedded, nullptr);
    EXPECT_EQ(embedded->File(), env.folder / "cloud" / "documents.db");
    Env::Await(database->Collection("A").Document("b").SetAsync({{"x", 1}}));
    // Checked only after a completed write, so the test does not require the file to exist any
    // earlier.
    EXPECT_TRUE(std::filesystem::exists(env.folder / "cloud" / "documents.db"));

    setenv("BRIMVALE_CLOUD_EMBEDDED_PATH", (env.folder / "elsewhere.db").c_str(), 1);
    // The variable is read when the backend is created, so this new one follows it while the
    // default instance above was made without it.
    auto configured = DocumentDatabase::CreateConfiguredBackend();
    EXPECT_EQ(dynamic_cast<EmbeddedDocumentBackend&>(*configured).File(), env.folder / "elsewhere.db");

    setenv("BRIMVALE_CLOUD_BACKEND", "carrier-pigeon", 1);
    EXPECT_THROW(DocumentDatabase::CreateConfiguredBackend(), std::runtime_error);
}

TEST(CloudReferences, NamesThatCannotFormAPathAreRefused)
{
    Env env;
    auto database = std::make_shared<DocumentDatabase>(std::make_unique<EmbeddedDocumentBackend>(env.folder / "d.db"));
    for (const char* bad : {"", "a/b", ".", ".."}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(database->Collection(bad), std::invalid_argument);
        // The other parts of the path are valid, so the bad name alone is the cause. The exception
        // comes straight from building the reference, before any operation starts.
        EXPECT_THROW(database->Collection("ok").Document(bad), std::invalid_argument);
        EXPECT_THROW(database->Collection("ok").Document("id").Collection(bad), std::invalid_argument);
    }
}

TEST(CloudLifetime, OperationsThatNeverAnswerDoNotKeepTheClientAlive)
{
    for (auto faults : {CloudFaults{HUGE_VAL, 0, false, 10}, CloudFaults{0, 0, true, -1}}) {
        Env env;
        // The faults go in with the constructor, so they already apply to the first operation.
        auto database = std::make_shared<DocumentDatabase>(
            std::make_unique<EmbeddedDocumentBackend>(env.folder / "cloud" / "documents.db"), faults);
        std::weak_ptr<DocumentDatabase> watch = database;
        {
            // The references and tasks live in this inner scope, so they are gone before the
            // client is checked; what could still hold it then is the unanswered operations
            // themselves.
            auto things = database->Collection("Things");
            auto get = things.Document("one").GetSnapshotAsync();
            auto set = things.Document("one").SetAsync({{"a", 1}});
            auto added = things.AddAsync({{"a", 2}});
            auto query = things.OrderByDescending("a").Limit(3).GetSnapshotAsync();
            // The time-out wraps a read that never answers; running 6 seconds passes its 5, so the
            // wrapper fails while the plain read stays open.
            auto timed = Async::Timeout(things.Document("two").GetSnapshotAsync(), 5);
            database->WaitIdle();
            FrameLoop::RunFor(6);
            EXPECT_FALSE(get.IsCompleted());
            EXPECT_FALSE(added.IsCompleted());
            ASSERT_TRUE(timed.IsCompleted());
            EXPECT_THROW(timed.Result(), TimeoutException);
        }
        database.reset();
        // Gives the frame loop two turns to let go of anything it still holds for the client
        // before the weak pointer is tested.
        FrameLoop::RunFrames(2);
        EXPECT_TRUE(watch.expired()) << "the client is still held";
    }
}
