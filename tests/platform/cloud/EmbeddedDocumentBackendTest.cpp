#include "tests/platform/cloud/DocumentDatabaseConformance.h"

#include "platform/cloud/CollectionReference.h"
#include "platform/cloud/DocumentDatabaseException.h"
#include "platform/cloud/DocumentQuery.h"
#include "platform/cloud/DocumentReference.h"
#include "platform/cloud/DocumentSnapshot.h"
#include "platform/cloud/EmbeddedDocumentBackend.h"

#include <fstream>

INSTANTIATE_TEST_SUITE_P(Embedded, DocumentDatabaseConformance,
    ::testing::Values(BackendFactory{"Embedded", [](const std::filesystem::path& folder) {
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
