/*
 * Checks how the online code reads and writes documents, first through the wrapper service itself
 * and then through the settings reader that finds it in the service registry. Env supplies the
 * database, injects faults and drives tasks to their end. The failure contract differs by call:
 * set and update turn a failure into false, add hands back an inner task that holds it, and reads
 * throw it when the result is taken. Tests therefore use Finish and then Result where a read has
 * to fail.
 */
#include <gtest/gtest.h>

#include "online/FirestoreService.h"
#include "online/SettingsService.h"
#include "platform/cloud/DocumentDatabaseException.h"
#include "platform/core/Log.h"
#include "tests/support/cloud/OnlineTestEnvironment.h"

namespace {

using Env = OnlineTestEnvironment;

class FirestoreServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Keeps Error lines alone, so a test can show that a failure passed without being logged
        // as an error.
        logSink = Log::AddSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) {
                errors.emplace_back(line);
            }
        });
    }
    // The sink captured this fixture by pointer, so it has to be gone before errors is destroyed.
    void TearDown() override { Log::RemoveSink(logSink); }

    DocumentReference Doc(const std::string& id) { return env.database->Collection("Things").Document(id); }

    // Declared ahead of service, so the environment is built first and torn down last.
    Env env;
    FirestoreService service;
    std::vector<std::string> errors;
    int logSink = 0;
};

} // namespace

TEST_F(FirestoreServiceTest, SetCreatesOrReplacesTheWholeDocumentAndSaysTrue)
{
    EXPECT_TRUE(Env::Await(service.SetAsync(Doc("a"), {{"x", 1}, {"y", 2}})));
    EXPECT_TRUE(Env::Await(service.SetAsync(Doc("a"), {{"y", 3}})));
    EXPECT_EQ(Env::Await(service.GetDocumentSnapshotAsync(Doc("a"))).ToDictionary(), (DataMap{{"y", 3}}));
    EXPECT_TRUE(Env::Await(service.UpdateAsync(Doc("a"), {{"z", 4}})));
    EXPECT_EQ(Env::Await(service.GetDocumentSnapshotAsync(Doc("a"))).ToDictionary(), (DataMap{{"y", 3}, {"z", 4}}));
}

TEST_F(FirestoreServiceTest, AFailedWriteSaysFalseAndRaisesNothing)
{
    struct Case {
        const char* name;
        CloudFaults faults;
        const char* id;
    };
    const std::vector<Case> cases = {
        {"failing server", Env::Failing("set,update"), "a"},
        {"unreachable server", Env::Unreachable(3), "a"},
        {"update of a missing document", {}, "missing"},
    };
    // Stores x=1 while the server still works; the final read compares against it.
    Env::Await(service.SetAsync(Doc("a"), {{"x", 1}}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env.Faults(c.faults);
        // A set creates a missing document, so here it would succeed and the update after it would
        // find something to change.
        if (std::string(c.id) != "missing") {
            EXPECT_FALSE(Env::Await(service.SetAsync(Doc(c.id), {{"x", 2}})));
        }
        EXPECT_FALSE(Env::Await(service.UpdateAsync(Doc(c.id), {{"x", 3}})));
    }
    // Faults are cleared so that the read gets through. Finding 1, and neither 2 nor 3, shows that
    // no failed write left a trace.
    env.Faults({});
    EXPECT_EQ(Env::Await(service.GetDocumentSnapshotAsync(Doc("a"))).ToDictionary(), (DataMap{{"x", 1}}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(FirestoreServiceTest, AddYieldsTheFinishedOperationWhoseReferenceRaisesAFailure)
{
    auto collection = env.database->Collection("Things");
    // Await unwraps the outer task only; added is itself a task, already finished, that holds the
    // new reference.
    auto added = Env::Await(service.AddAsync(collection, {{"x", 1}}));
    ASSERT_TRUE(added.IsCompleted());
    auto ref = added.Result();
    EXPECT_EQ(Env::Await(service.GetDocumentSnapshotAsync(ref)).ToDictionary(), (DataMap{{"x", 1}}));

    env.Faults(Env::Failing("add"));
    // The outer await does not throw here. The failure stays in the inner task until Result is
    // called.
    auto failed = Env::Await(service.AddAsync(collection, {{"x", 2}}));
    ASSERT_TRUE(failed.IsCompleted());
    EXPECT_THROW(failed.Result(), DocumentDatabaseException);
}

TEST_F(FirestoreServiceTest, AMissingDocumentIsASnapshotAndAFailedReadRaisesAtTheAwait)
{
    auto missing = Env::Await(service.GetDocumentSnapshotAsync(Doc("nothing")));
    EXPECT_FALSE(missing.Exists());

    env.Faults(Env::Failing("get,query"));
    // Starting a read under faults must not throw; the exception waits in the task for Result.
    auto get = service.GetDocumentSnapshotAsync(Doc("a"));
    auto query = service.GetQuerySnapshotAsync(env.database->Collection("Things").OrderByDescending("x").Limit(3));
    Env::Finish(get);
    Env::Finish(query);
    EXPECT_THROW(get.Result(), DocumentDatabaseException);
    EXPECT_THROW(query.Result(), DocumentDatabaseException);
}

TEST(SettingsService, ReadsTheVersionDocument)
{
    Env env;
    ServiceManager::Register<IFirestoreService, FirestoreService>();
    ServiceManager::Register<ISettingsService, SettingsService>();
    auto settings = ServiceManager::Resolve<ISettingsService>();

    auto absent = Env::Await(settings->GetLatestVersion());
    EXPECT_FALSE(absent.Exists());

    // Written straight to the database, which pins the path Settings/Version that the service has
    // to read.
    Env::Await(env.database->Collection("Settings")
                   .Document("Version")
                   .SetAsync({{"Version", "1.4.2"}, {"IsForceUpdate", true}, {"Note", "ignored"}}));
    auto version = Env::Await(settings->GetLatestVersion()).ToDictionary();
    EXPECT_EQ(version.at("Version").AsString(), "1.4.2");
    EXPECT_TRUE(version.at("IsForceUpdate").AsBoolean());

    env.Faults(Env::Unreachable(2));
    auto offline = settings->GetLatestVersion();
    Env::Finish(offline);
    EXPECT_THROW(offline.Result(), DocumentDatabaseException);
}

TEST(SettingsService, WithoutTheDatabaseServiceTheReadFailsInsteadOfCrashing)
{
    Env env;
    SettingsService settings;
    // No IFirestoreService is registered in this test. The call itself must return normally, with
    // a finished task that carries the logic_error.
    auto read = settings.GetLatestVersion();
    ASSERT_TRUE(read.IsCompleted());
    EXPECT_THROW(read.Result(), std::logic_error);
}
