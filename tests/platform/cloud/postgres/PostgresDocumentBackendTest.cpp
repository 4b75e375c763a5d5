/*
 * Runs the shared conformance suite against the PostgreSQL backend, then tests what that suite
 * cannot know: index use, the rights of the game's role, ownership by player key, the building of
 * the layout, the key file and the environment settings. A player is a backend with its own
 * folder, whose key file decides which documents it may change. Connections as the owner role
 * build or inspect the layout, and raw libpq calls show what the restricted role is answered.
 * Several tests share one database per process, while the layout test creates and drops its own.
 */
#include "tests/platform/cloud/DocumentDatabaseConformance.h"

#include <csignal>
#include <fstream>
#include <sys/stat.h>

#include <libpq-fe.h>

#include "platform/cloud/CollectionReference.h"
#include "platform/cloud/DocumentDatabaseException.h"
#include "platform/cloud/DocumentQuery.h"
#include "platform/cloud/DocumentReference.h"
#include "platform/cloud/DocumentSnapshot.h"
#include "platform/cloud/PlayerKey.h"
#include "platform/cloud/PostgresLayout.h"
#include "platform/cloud/QuerySnapshot.h"
#include "tests/support/cloud/PostgresTestServer.h"

namespace {

using Env = CloudTestEnvironment;

// One database per test process, so a test sees only its own documents.
const PostgresTestDatabase& TestDatabase()
{
    // Made at the first call and kept until the process ends, so a test that never asks for it
    // does not pay for a database.
    static PostgresTestDatabase database(PostgresTestServer::Shared());
    return database;
}

// What a raw connection as `role` is answered; "" when the statement ran.
std::string Attempt(const std::string& connection, const std::string& sql, const std::vector<std::string>& params = {})
{
    PGconn* conn = PQconnectdb(connection.c_str());
    std::string state;
    if (PQstatus(conn) != CONNECTION_OK) {
        state = "no connection";
    } else {
        // These pointers borrow the strings in params, which outlive the call below.
        std::vector<const char*> values;
        for (const auto& p : params) {
            values.push_back(p.c_str());
        }
        // Null types leave the server to infer them, null lengths are allowed because the
        // parameters are sent as text, and the final 0 asks for text results.
        PGresult* r = PQexecParams(
            conn, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
        // Success has two forms: a statement without a result set reports COMMAND_OK, while a
        // SELECT reports TUPLES_OK even with no rows.
        if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK) {
            // The field belongs to the result, so it is copied into state before PQclear frees it.
            // It is null when the error carries no SQLSTATE, for example one raised by libpq
            // itself, and "error" then keeps the answer from looking like success.
            const char* s = PQresultErrorField(r, PG_DIAG_SQLSTATE);
            state = s ? s : "error";
        }
        PQclear(r);
    }
    // libpq wants this call even after a failed connection attempt, so both branches end here.
    PQfinish(conn);
    return state;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Postgres, DocumentDatabaseConformance,
    ::testing::Values(BackendFactory{"Postgres",
        [](const std::filesystem::path& folder) {
            std::unique_ptr<IDocumentBackend> backend = TestDatabase().Player(folder);
            return backend;
        }}),
    [](const auto& info) { return info.param.name; });

TEST(PostgresDocumentBackend, OrderedQueryWalksTheFieldsIndex)
{
    Env env;
    auto backend = TestDatabase().Player(env.folder);
    for (int i = 0; i < 200; ++i) {
        // Points gets fractions and Session whole numbers, for example 4.5 and 3 for p3, so the
        // index is tried with both kinds of number.
        backend->Set("Scores/Daily/2024-03-05", "p" + std::to_string(i), {{"Points", i * 1.5}, {"Session", i}});
    }
    PostgresDocumentBackend owner({TestDatabase().Connection("brimvale_owner"), env.folder / "owner.key", 10, {}});
    owner.Connect();
    PostgresConnection admin(TestDatabase().Connection("brimvale_owner"));
    auto deadline = PostgresConnection::Clock::now() + std::chrono::seconds(10);
    // Refreshes the planner's statistics, which may not yet reflect the 200 documents just
    // written.
    admin.Execute("ANALYZE brimvale.documents, brimvale.ordered_values", {}, deadline);
    // Without the index a scan of the board would always be cheaper on so few rows.
    admin.Execute("SET enable_seqscan = off", {}, deadline);
    for (const char* field : {"Points", "Session"}) {
        auto plan = owner.QueryPlan("Scores/Daily/2024-03-05", field, 30);
        // Naming the index is not enough. The plan must also have no Sort step, which shows that
        // the rows leave the index already in descending order.
        EXPECT_NE(plan.find("ordered_values_by_value"), std::string::npos) << plan;
        EXPECT_EQ(plan.find("Sort"), std::string::npos) << plan;
    }
}

TEST(PostgresDocumentBackend, TheGamesRoleCanCallTheOperationsAndDoNothingElse)
{
    Env env;
    auto backend = TestDatabase().Player(env.folder);
    backend->Set("Things", "one", {{"a", 1}});
    const auto player = TestDatabase().Connection("brimvale_player");
    // The list covers reading and changing tables directly, creating objects of its own, and
    // calling the layout's inner functions, which the public operations are meant to stand in
    // front of.
    for (const char* sql : {"SELECT * FROM brimvale.documents", "DELETE FROM brimvale.documents",
             "UPDATE brimvale.documents SET owner = NULL", "INSERT INTO brimvale.layout (step) VALUES (99)",
             "CREATE TABLE public.spare (x int)", "CREATE SCHEMA spare", "CREATE TEMP TABLE spare (x int)",
             "SELECT brimvale.index_ordered_field('Nickname')", "SELECT brimvale.stamped('{}', '[]', now())"}) {
        SCOPED_TRACE(sql);
        auto state = Attempt(player, sql);
        // 42501 is PostgreSQL's code for insufficient privilege. A misspelt table or a syntax
        // error has another code, so a statement that is merely broken cannot pass as refused.
        EXPECT_EQ(state, "42501");
    }
    // The same role reads through the function what it may not read from the table, so the right
    // comes from the operation and not from the role.
    EXPECT_EQ(Attempt(player, "SELECT * FROM brimvale.get_document('Things', 'one')"), "");
    // A write without a key is refused even through the operation itself.
    EXPECT_EQ(Attempt(player, "SELECT brimvale.set_document('Things', 'two', '{}', '[]', $1)", {""}), "42501");
    EXPECT_EQ(backend->Get("Things", "two"), std::nullopt);
}

TEST(PostgresDocumentBackend, AnotherPlayersDocumentCannotBeChangedWithoutItsKey)
{
    Env env;
    // Different folders hold different key files, which makes these two players in one database.
    auto ada = std::make_shared<DocumentDatabase>(TestDatabase().Player(env.folder / "ada"));
    auto bob = std::make_shared<DocumentDatabase>(TestDatabase().Player(env.folder / "bob"));
    auto board = [](DocumentDatabase& db) {
        return db.Collection("Leaderboard").Document("Daily").Collection("2024-03-05");
    };
    auto adaRef = Env::Await(board(*ada).AddAsync({{"Nickname", "Ada"}, {"Points", 240.0}}));
    const DataMap adas = {{"Nickname", "Ada"}, {"Points", 240.0}};

    // Three routes to the same document are tried: replacing it, updating one field, and writing
    // nothing but a server timestamp, which must not slip past the ownership check.
    auto forged = board(*bob).Document(adaRef.Id()).SetAsync({{"Nickname", "Bob"}, {"Points", 9999.0}});
    auto forgedUpdate = board(*bob).Document(adaRef.Id()).UpdateAsync({{"Points", 9999.0}});
    auto stamped = board(*bob).Document(adaRef.Id()).SetAsync({{"Points", DocumentValue::ServerTimestamp()}});
    EXPECT_EQ(Env::FailureCode(forged), DocumentErrorCode::PermissionDenied);
    EXPECT_EQ(Env::FailureCode(forgedUpdate), DocumentErrorCode::PermissionDenied);
    EXPECT_EQ(Env::FailureCode(stamped), DocumentErrorCode::PermissionDenied);
    // Reading is open to Bob. Comparing the whole map shows that none of the refused writes
    // changed a field, even in part.
    EXPECT_EQ(Env::Await(board(*bob).Document(adaRef.Id()).GetSnapshotAsync()).ToDictionary(), adas);

    // Ada's id is on the public board, but another period's document under it is hers too.
    auto weekly = [](DocumentDatabase& db) {
        return db.Collection("Leaderboard").Document("Weekly").Collection("2024-03-04_2024-03-10");
    };
    // Ada has no weekly document yet, so there is no row whose owner could refuse Bob. The refusal
    // has to come from the id, which she already holds on the daily board.
    EXPECT_EQ(Env::FailureCode(weekly(*bob).Document(adaRef.Id()).SetAsync({{"Nickname", "Bob"}})),
        DocumentErrorCode::PermissionDenied);
    EXPECT_EQ(
        Env::FailureCode(weekly(*bob).Document(adaRef.Id()).SetAsync({{"Points", DocumentValue::ServerTimestamp()}})),
        DocumentErrorCode::PermissionDenied);
    Env::Await(weekly(*ada).Document(adaRef.Id()).SetAsync(adas));

    // The owner still writes, and everyone reads the board.
    Env::Await(board(*ada).Document(adaRef.Id()).UpdateAsync({{"Points", 250.0}}));
    auto top = Env::Await(board(*bob).OrderByDescending("Points").Limit(30).GetSnapshotAsync());
    // Must be an ASSERT, because the next line indexes the first document.
    ASSERT_EQ(top.Count(), 1u);
    EXPECT_EQ(top.Documents()[0].GetValue("Points"), DocumentValue(250.0));
}

TEST(PostgresDocumentBackend, TheServersClockDocumentIsEveryonesButHoldsOnlyTheClock)
{
    Env env;
    auto ada = std::make_shared<DocumentDatabase>(TestDatabase().Player(env.folder / "ada"));
    auto bob = std::make_shared<DocumentDatabase>(TestDatabase().Player(env.folder / "bob"));
    auto clock = [](DocumentDatabase& db) { return db.Collection("Server").Document("ServerTime"); };
    // The first write may create the document, and the next two alternate between players. The
    // third would fail if Bob's write had made the document his.
    Env::Await(clock(*ada).SetAsync({{"Timestamp", DocumentValue::ServerTimestamp()}}));
    Env::Await(clock(*bob).SetAsync({{"Timestamp", DocumentValue::ServerTimestamp()}}));
    Env::Await(clock(*ada).SetAsync({{"Timestamp", DocumentValue::ServerTimestamp()}}));

    // This is a time chosen by the client, not the marker that the server fills in. The update
    // after it tries the other way in, an extra field beside the clock.
    auto planted = clock(*bob).SetAsync({{"Timestamp", Timestamp(1, 0)}});
    auto extra = clock(*bob).UpdateAsync({{"Note", "mine"}});
    EXPECT_EQ(Env::FailureCode(planted), DocumentErrorCode::PermissionDenied);
    EXPECT_EQ(Env::FailureCode(extra), DocumentErrorCode::PermissionDenied);
    auto snapshot = Env::Await(clock(*ada).GetSnapshotAsync());
    EXPECT_EQ(snapshot.ToDictionary().size(), 1u);
    // The bound is far above the planted value of 1 second after the epoch, so a planted clock
    // that got through would be noticed here.
    EXPECT_GT(snapshot.GetValue("Timestamp").AsTimestamp().Seconds(), 1700000000);
}

TEST(PostgresDocumentBackend, NamesThatLookLikeSqlAreOnlyNames)
{
    Env env;
    auto backend = TestDatabase().Player(env.folder);
    const std::string hostile = "x'); DROP TABLE brimvale.documents; --\"";
    // The same text serves as id and as field name. It holds 2 here and 1 in the plain document,
    // so a descending query must list this one first, and a query on Points must leave the plain
    // one out.
    backend->Set("Things", hostile, {{hostile, 2}, {"Points", 1}});
    backend->Set("Things", "plain", {{hostile, 1}});
    auto byHostile = backend->QueryDescending("Things", hostile, 10);
    ASSERT_EQ(byHostile.size(), 2u);
    EXPECT_EQ(byHostile[0].id, hostile);
    EXPECT_EQ(backend->QueryDescending("Things", "Points", 10).size(), 1u);
    // The explicit length of 3 keeps the zero byte inside the string. Handed on as a C string the
    // id would be cut to "a", which is why the next line checks that no such document appeared.
    EXPECT_THROW(backend->Set("Things", std::string("a\0b", 3), {{"x", 1}}), DocumentDatabaseException);
    EXPECT_EQ(backend->Get("Things", "a"), std::nullopt);
}

TEST(PostgresDocumentBackend, TheLayoutIsBuiltOnceByItsOwnerAndOthersWaitForIt)
{
    Env env;
    const auto& server = PostgresTestServer::Shared();
    // The process id keeps test processes that run side by side from colliding on the database
    // name.
    const std::string name = "layout_" + std::to_string(getpid());
    server.Admin("CREATE DATABASE " + name + " OWNER brimvale_owner STRATEGY FILE_COPY");
    // Drops the database however the test ends, including an early return from an ASSERT. It is
    // declared before the backends and so destroyed after them, and FORCE ends any session that is
    // still connected.
    struct Drop {
        const PostgresTestServer& server;
        std::string name;
        ~Drop() { server.Admin("DROP DATABASE " + name + " WITH (FORCE)"); }
    } drop{server, name};

    // The game's role finds no layout and may not build one.
    PostgresDocumentBackend player({server.Connection(name, "brimvale_player"), env.folder / "p.key", 10, {"Points"}});
    try {
        // No Connect call comes first, so the missing layout shows up at the first operation. The
        // message has to mention the owner, who is the one able to build it.
        player.Get("Things", "one");
        FAIL() << "a read without a layout succeeded";
    } catch (const DocumentDatabaseException& e) {
        EXPECT_EQ(e.Code(), DocumentErrorCode::Internal);
        EXPECT_NE(std::string(e.what()).find("owner"), std::string::npos) << e.what();
    }

    PostgresDocumentBackend owner({server.Connection(name, "brimvale_owner"), env.folder / "o.key", 10, {"Points"}});
    owner.Connect();
    PostgresConnection check(server.Connection(name, "brimvale_owner"));
    auto deadline = PostgresConnection::Clock::now() + std::chrono::seconds(10);
    EXPECT_EQ(PostgresLayout::CurrentStep(check, deadline), PostgresLayout::LatestStep());
    // A second owner's connection and a newly named ordered field add nothing but its index.
    PostgresDocumentBackend again(
        {server.Connection(name, "brimvale_owner"), env.folder / "o.key", 10, {"Points", "Level"}});
    again.Connect();
    // The layout table holds one row per step, so a count equal to the latest step shows that the
    // second owner repeated none of them.
    EXPECT_EQ(check.Execute("SELECT count(*) FROM brimvale.layout", {}, deadline).at(0).at(0),
        std::to_string(PostgresLayout::LatestStep()));
    // Points was named by both owners and Level by the second alone, which makes two rows and not
    // three.
    EXPECT_EQ(check.Execute("SELECT count(*) FROM brimvale.ordered_fields", {}, deadline).at(0).at(0), "2");

    // Now the player works, even asking for an index it may not make.
    PostgresDocumentBackend later(
        {server.Connection(name, "brimvale_player"), env.folder / "p.key", 10, {"Points", "Extra"}});
    later.Set("Things", "one", {{"Points", 1}});
    EXPECT_EQ(later.Get("Things", "one"), (DataMap{{"Points", 1}}));
}

TEST(PostgresDocumentBackend, ThePlayerKeyIsMadeOnceKeptPrivateAndNeverReplaced)
{
    Env env;
    const auto file = env.folder / "cloud" / "player.key";
    auto key = PlayerKey::LoadOrCreate(file);
    EXPECT_EQ(key.size(), 64u);
    EXPECT_EQ(PlayerKey::LoadOrCreate(file), key);
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    // The mask drops the file type bits. What remains must be read and write for the file's owner
    // and nothing for anyone else.
    EXPECT_EQ(info.st_mode & 0777, 0600);
    EXPECT_NE(PlayerKey::LoadOrCreate(env.folder / "other.key"), key);

    // Overwrites the good key with five characters. Making a new key here would cut the player off
    // from documents held under the old one, so the call must throw and leave the file as it is.
    std::ofstream(file) << "short";
    try {
        PlayerKey::LoadOrCreate(file);
        FAIL() << "a damaged key was accepted";
    } catch (const DocumentDatabaseException& e) {
        // The text could be part of a real key, so it must not reach an error message that may be
        // logged or shown.
        EXPECT_EQ(std::string(e.what()).find("short"), std::string::npos) << "the file's text was shown";
    }
    std::ifstream in(file);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "short");

    // A pipe in its place holds no key, and is not waited on.
    const auto pipe = env.folder / "pipe.key";
    // A plain blocking open of a pipe for reading waits until some writer appears, so a loader
    // that did that would hang this test instead of failing it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_THROW(PlayerKey::LoadOrCreate(pipe), DocumentDatabaseException);
}

TEST(PostgresDocumentBackend, TheConfiguredBackendTakesItsSettingsFromTheEnvironment)
{
    Env env;
    setenv("BRIMVALE_CLOUD_BACKEND", "postgres", 1);
    setenv("BRIMVALE_CLOUD_POSTGRES_CONNECTION", "host=db.example.org dbname=brimvale", 1);
    setenv("BRIMVALE_CLOUD_POSTGRES_TIMEOUT_SECONDS", "2.5", 1);
    // The empty item between the two commas must be dropped, leaving the two names expected below.
    setenv("BRIMVALE_CLOUD_POSTGRES_ORDERED_FIELDS", "Points,,Session", 1);
    auto backend = DocumentDatabase::CreateConfiguredBackend();
    auto* postgres = dynamic_cast<PostgresDocumentBackend*>(backend.get());
    ASSERT_NE(postgres, nullptr);
    EXPECT_EQ(postgres->Settings().connection, "host=db.example.org dbname=brimvale");
    EXPECT_DOUBLE_EQ(postgres->Settings().timeoutSeconds, 2.5);
    EXPECT_EQ(postgres->Settings().orderedFields, (std::vector<std::string>{"Points", "Session"}));
    // No variable above names the key file, so this is the default place under the data folder.
    EXPECT_EQ(postgres->Settings().keyFile, env.folder / "cloud" / "player.key");
    // Nothing is reached or made before the first operation.
    EXPECT_FALSE(std::filesystem::exists(postgres->Settings().keyFile));
}
