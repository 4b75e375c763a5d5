// What one player with nothing but the game's own connection may not do to the others.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/cloud/CollectionReference.h"
#include "platform/cloud/DocumentDatabase.h"
#include "platform/cloud/DocumentDatabaseException.h"
#include "platform/cloud/DocumentReference.h"
#include "platform/cloud/DocumentSnapshot.h"
#include "platform/cloud/PlayerKey.h"
#include "platform/cloud/PostgresLayout.h"
#include "tests/support/cloud/CloudTestEnvironment.h"
#include "tests/support/cloud/PostgresTestServer.h"

namespace {

using Env = CloudTestEnvironment;

// The parent path in the form the backend takes. The fluent calls Collection, Document, Collection
// with the same three names reach the same board.
const char* BOARD = "Leaderboard/Daily/2024-03-05";
// Any text this long passes for a key; the server keeps only its hash.
const std::string MALLORY_KEY(64, 'm');

const PostgresTestDatabase& TestDatabase()
{
    static PostgresTestDatabase database(PostgresTestServer::Shared());
    return database;
}

// The deadline is a point in time, not a duration, so it is worked out anew per call. One kept in
// a variable would be shared by the statements that follow.
PostgresConnection::Clock::time_point Soon() { return PostgresConnection::Clock::now() + std::chrono::seconds(10); }

// A score document as the game uploads it.
DataMap ScoreDocument(double points = 240)
{
    // A complete document that the rules accept, so a test can spoil one field and know what
    // caused the refusal. Session is 4.0 because a whole number stored as a double is allowed,
    // while 2.5 is refused below.
    return DataMap{
        {"Nickname", "Ada"},
        {"NLevel", 3},
        {"Duration", 30.0},
        {"Interval", 2.0},
        // A channel without matches has no percentage.
        {"SoundPercentage", std::numeric_limits<double>::quiet_NaN()},
        {"PositionPercentage", 60.0},
        {"Points", points},
        {"PointsPercentage", 55.0},
        {"Session", 4.0},
        {"Metadata",
            DataMap{{"Source_Insert", "LeaderboardData.SetLeaderboardData"}, {"Score_ID", "1"},
                {"Period_Type", "Daily"}, {"Created_At_Date_dateTime", "638451648000000000"},
                {"Created_At_Date_score", "638451648000000000"}, {"Version", "v0.1.0"}}},
    };
}

// The error a client is given for the step; fails the test when it succeeded.
std::string Refusal(const std::function<void()>& step, DocumentErrorCode code)
{
    // Only the database's own exception counts as a refusal; another type escapes and fails the
    // test. A wrong code is reported, but the message is still returned for the caller to check.
    try {
        step();
    } catch (const DocumentDatabaseException& e) {
        EXPECT_EQ(e.Code(), code) << e.what();
        return e.what();
    }
    // FAIL would not compile here, since it returns without a value. ADD_FAILURE records the
    // failure and lets the function go on to return.
    ADD_FAILURE() << "the step was not refused";
    return "";
}

} // namespace

TEST(PostgresHostilePlayer, AScoreDocumentIsRefusedNamingTheFieldThatIsNotOfItsKindOrRange)
{
    Env env;
    auto ada = TestDatabase().Player(env.folder);
    // The valid document goes in first. This shows that a percentage without a number is accepted,
    // and gives the updates below an existing row to act on.
    ada->Set(BOARD, "ada", ScoreDocument());

    struct Case {
        const char* field;
        DocumentValue value;
    };
    // The values sit on both sides of the type and range rules: 1e300 is a proper number but too
    // large, -1 is too small, 4.5 is no whole level, 65 characters are too many for a nickname and
    // 100.5 is over a hundred percent. Rank is a field that a score document does not have.
    const std::vector<Case> cases = {
        {"Points", "lots"},
        {"Points", DataMap{{"x", 1}}},
        {"Points", nullptr},
        {"Points", 1e300},
        {"Points", std::numeric_limits<double>::infinity()},
        {"Points", std::numeric_limits<double>::quiet_NaN()},
        {"Points", -1.0},
        {"Points", Timestamp(1709632800, 0)},
        {"Session", 2.5},
        {"Session", -1.0},
        {"NLevel", 4.5},
        {"Nickname", std::string(65, 'x')},
        {"Nickname", 7},
        {"SoundPercentage", 100.5},
        {"Metadata", "v1"},
        {"Metadata", DataMap{{"Score_ID", 7}}},
        {"Rank", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // A fresh copy each time, so exactly one field is wrong and the message can be expected to
        // name that one.
        auto document = ScoreDocument();
        document[c.field] = c.value;
        auto set = Refusal([&] { ada->Set(BOARD, "ada", document); }, DocumentErrorCode::InvalidArgument);
        EXPECT_NE(set.find(std::string("field ") + c.field + " must be"), std::string::npos) << set;
        // An update sends the bad field alone, so the check has to cover this route as well as
        // whole documents.
        Refusal([&] { ada->Update(BOARD, "ada", {{c.field, c.value}}); }, DocumentErrorCode::InvalidArgument);
    }

    // A value without its type, which the game cannot even send, through the role's own connection.
    PostgresConnection raw(TestDatabase().Connection());
    // This is the key Ada's backend uses, so the raw write below passes as the document's owner
    // and can only be refused for its content.
    const auto key = PlayerKey::LoadOrCreate(env.folder / "cloud" / "player.key");
    // Stored values are pairs of a type letter and the value, such as ["d", 10]. A bare 5 lacks
    // the letter and must be refused even though the number itself would be in range.
    auto untyped = Refusal([&] { PostgresTestDatabase::Set(raw, BOARD, "ada", R"({"Points": 5})", key); },
        DocumentErrorCode::InvalidArgument);
    EXPECT_NE(untyped.find("field Points must be"), std::string::npos) << untyped;

    auto stored = ada->Get(BOARD, "ada");
    ASSERT_TRUE(stored);
    // Still the 240 from the first write, so neither the refused sets and updates nor the raw call
    // left anything behind.
    EXPECT_EQ(stored->at("Points"), DocumentValue(240.0));
}

TEST(PostgresHostilePlayer, ADocumentLargerThanFourKilobytesIsRefused)
{
    Env env;
    auto ada = TestDatabase().Player(env.folder);
    // Stays under the limit of 4096 bytes, so it is stored and can be grown further down.
    ada->Set("Things", "small", {{"x", std::string(3000, 'x')}});
    // One size lies just over the limit. The other, 5 shifted left by 20, is 5,242,880 bytes and
    // shows that a very large document gets the same plain answer and not some other error.
    for (std::size_t size : {std::size_t(5000), std::size_t(5) << 20}) {
        auto refused = Refusal(
            [&] {
                ada->Set("Things", "big", {{"x", std::string(size, 'x')}});
            },
            DocumentErrorCode::InvalidArgument);
        EXPECT_NE(refused.find("larger than 4096 bytes"), std::string::npos) << refused;
    }
    // Growing a document field by field meets the same bound.
    Refusal(
        [&] {
            // Each field fits by itself, but 3000 and 3000 make at least 6000 bytes. The bound
            // therefore has to be checked on the merged document, not on the update.
            ada->Update("Things", "small", {{"y", std::string(3000, 'y')}});
        },
        DocumentErrorCode::InvalidArgument);
    EXPECT_EQ(ada->Get("Things", "big"), std::nullopt);
}

TEST(PostgresHostilePlayer, OnlyTheOperatorWritesTheVersionNoteAndAPlayersEarlierOneIsTakenAway)
{
    Env env;
    // A player wrote the note first, while the layout let them.
    PostgresTestDatabase database(PostgresTestServer::Shared(), 1);
    {
        // The inner scope closes this connection before the layout is upgraded.
        PostgresConnection mallory(database.Connection());
        PostgresTestDatabase::Set(
            mallory, "Settings", "Version", R"({"Version": ["s", "99.0"], "IsForceUpdate": ["b", true]})", MALLORY_KEY);
    }
    // Brings the database from step 1 to the newer rules with the player's note already in it,
    // which a database built at the latest step could not show.
    database.Upgrade();

    PostgresConnection mallory(database.Connection());
    // The same key wrote the note before the upgrade. Having once owned the document must give no
    // right to it afterwards.
    auto again = Refusal(
        [&] {
            PostgresTestDatabase::Set(mallory, "Settings", "Version",
                R"({"Version": ["s", "99.1"], "IsForceUpdate": ["b", true]})", MALLORY_KEY);
        },
        DocumentErrorCode::PermissionDenied);
    EXPECT_NE(again.find("only the operator writes Settings/Version"), std::string::npos) << again;
    PostgresDocumentBackend player({database.Connection(), env.folder / "p.key", 10, {}});
    // The rule covers the Settings collection and not just the one document, so another id in it
    // is refused too.
    Refusal([&] { player.Set("Settings", "Other", {{"IsForceUpdate", true}}); }, DocumentErrorCode::PermissionDenied);
    Refusal(
        [&] {
            player.Update("Settings", "Version", {{"IsForceUpdate", true}});
        },
        DocumentErrorCode::PermissionDenied);

    // The README's operator step, as the layout's owner.
    PostgresConnection owner(database.Connection("brimvale_owner"));
    // The table's owner writes directly, without the operations players go through. The conflict
    // clause makes the step work whether or not the row exists, and sets owner to NULL in both
    // cases so that no player's key is attached to it.
    owner.ExecuteScript(R"SQL(
INSERT INTO brimvale.documents (parent, id, data, owner, updated_at)
VALUES ('Settings', 'Version', '{"Version": ["s", "1.2"], "IsForceUpdate": ["b", false]}', NULL, now())
ON CONFLICT (parent, id) DO UPDATE SET data = excluded.data, owner = NULL, updated_at = now();
)SQL",
        Soon());
    EXPECT_EQ(player.Get("Settings", "Version"), (DataMap{{"Version", "1.2"}, {"IsForceUpdate", false}}));
}

TEST(PostgresHostilePlayer, OneKeyPlaysOnTheBoardsUnderOneIdAndIdsHeldBeforeTheRuleStay)
{
    Env env;
    PostgresTestDatabase database(PostgresTestServer::Shared(), 1);
    {
        // Under the old layout one key took two ids.
        PostgresConnection mallory(database.Connection());
        // One key takes both ids here, which the newer layout would refuse at the second.
        for (const char* id : {"first", "second"}) {
            PostgresTestDatabase::Set(mallory, BOARD, id, R"({"Points": ["d", 10]})", MALLORY_KEY);
        }
    }
    database.Upgrade();

    PostgresConnection mallory(database.Connection());
    const auto week = std::string("Leaderboard/Weekly/2024-03-04_2024-03-10");
    // Neither id has a document on the weekly board yet. The writes pass because the ids were held
    // before the upgrade, so the old claim reaches beyond the rows that existed then.
    for (const char* id : {"first", "second"}) {
        PostgresTestDatabase::Set(mallory, week, id, R"({"Points": ["d", 20]})", MALLORY_KEY);
    }
    auto third =
        Refusal([&] { PostgresTestDatabase::Set(mallory, BOARD, "third", R"({"Points": ["d", 30]})", MALLORY_KEY); },
            DocumentErrorCode::PermissionDenied);
    EXPECT_NE(third.find("already plays on the boards under another id"), std::string::npos) << third;

    // A game adds once; a second add from the same data folder is refused, another game's is not.
    auto ada = std::make_shared<DocumentDatabase>(std::make_unique<PostgresDocumentBackend>(
        PostgresDocumentBackend::Options{database.Connection(), env.folder / "ada.key", 10, {}}));
    // Built by hand because this test has its own upgraded database. The separate key file is what
    // makes Bob another player.
    auto bob = std::make_shared<DocumentDatabase>(std::make_unique<PostgresDocumentBackend>(
        PostgresDocumentBackend::Options{database.Connection(), env.folder / "bob.key", 10, {}}));
    auto board = [](DocumentDatabase& db) {
        return db.Collection("Leaderboard").Document("Daily").Collection("2024-03-05");
    };
    auto adas = Env::Await(board(*ada).AddAsync(ScoreDocument()));
    // An add picks a new id, so a second one would give the same key a second id on the boards.
    // Writing again under the first id, as the next line does, is allowed.
    EXPECT_EQ(Env::FailureCode(board(*ada).AddAsync(ScoreDocument())), DocumentErrorCode::PermissionDenied);
    Env::Await(board(*ada).Document(adas.Id()).SetAsync(ScoreDocument(300)));
    Env::Await(board(*bob).AddAsync(ScoreDocument()));
    // Other collections are not the boards.
    Env::Await(ada->Collection("Things").AddAsync({{"a", 1}}));
    Env::Await(ada->Collection("Things").AddAsync({{"a", 2}}));
}

TEST(PostgresHostilePlayer, ATransactionLeftOpenByOnePlayerHoldsUpNoOtherPlayer)
{
    Env env;
    auto ada = std::make_shared<DocumentDatabase>(TestDatabase().Player(env.folder / "ada", 3));
    auto adaRef =
        Env::Await(ada->Collection("Leaderboard").Document("Daily").Collection("2024-03-05").AddAsync(ScoreDocument()));
    auto clock = ada->Collection("Server").Document("ServerTime");
    // Creates the clock document beforehand, so that Mallory and Ada later write to one existing
    // row.
    Env::Await(clock.SetAsync({{"Timestamp", DocumentValue::ServerTimestamp()}}));

    // Mallory stamps the clock and forges Ada's row inside one transaction, and leaves it open.
    PostgresConnection mallory(TestDatabase().Connection());
    mallory.ExecuteScript("BEGIN", Soon());
    mallory.Execute("SELECT brimvale.set_document('Server', 'ServerTime', '{\"Timestamp\": [\"n\"]}', "
                    "'[[\"Timestamp\"]]', $1)",
        {MALLORY_KEY}, Soon());
    Refusal([&] { PostgresTestDatabase::Set(mallory, BOARD, adaRef.Id(), R"({"Points": ["d", 9999]})", MALLORY_KEY); },
        DocumentErrorCode::PermissionDenied);

    // Within Ada's own 3 s limit, her clock and her row are hers to write.
    const auto before = Timestamp::Now();
    Env::Await(clock.SetAsync({{"Timestamp", DocumentValue::ServerTimestamp()}}));
    auto time = Env::Await(clock.GetSnapshotAsync()).GetValue("Timestamp").AsTimestamp();
    // Allows a second for the difference between the client's clock and the server's.
    EXPECT_GE(time.Seconds(), before.Seconds() - 1);
    Env::Await(adaRef.SetAsync(ScoreDocument(260)));

    // Her second game on the same key waits a moment for her first, never her whole limit.
    PostgresConnection first(TestDatabase().Connection());
    // The same key file as Ada's backend, so this raw connection acts as a second game of hers and
    // not as a stranger.
    const auto key = PlayerKey::LoadOrCreate(env.folder / "ada" / "cloud" / "player.key");
    first.ExecuteScript("BEGIN", Soon());
    // This write succeeds inside the open transaction, so the row stays locked until that
    // transaction ends. The next write to it has to wait.
    PostgresTestDatabase::Set(first, BOARD, adaRef.Id(), R"({"Points": ["d", 270]})", key);
    // The blocked write gives up at the role's lock timeout of 1 s, well inside the 3 s limit
    // given here. It is reported as Unavailable, since the same write could succeed later.
    auto waited =
        Refusal([&] { TestDatabase().Player(env.folder / "ada", 3)->Set(BOARD, adaRef.Id(), ScoreDocument()); },
            DocumentErrorCode::Unavailable);
    EXPECT_NE(waited.find("lock timeout"), std::string::npos) << waited;

    // The role's own limits, as the README sets them, end what is left open.
    PostgresConnection player(TestDatabase().Connection());
    auto setting = [&](const char* name) {
        // A result cell can be null, so value_or turns that into an empty string, which then fails
        // the comparison with a readable message.
        return player.Execute("SELECT current_setting($1)", {name}, Soon()).at(0).at(0).value_or("");
    };
    EXPECT_EQ(setting("idle_in_transaction_session_timeout"), "2s");
    // Must stay shorter than the statement timeout below. Otherwise a blocked write would end as a
    // statement timeout and the message checked above would differ.
    EXPECT_EQ(setting("lock_timeout"), "1s");
    EXPECT_EQ(setting("statement_timeout"), "3s");
    // Caps how many connections the role may have open at once. Players share this role, so the
    // number is a total for them together.
    EXPECT_EQ(player.Execute("SELECT rolconnlimit FROM pg_roles WHERE rolname = current_user", {}, Soon()).at(0).at(0),
        "250");
}

TEST(PostgresHostilePlayer, APlayerCannotEndOtherPlayersConnectionsOrKeepTablesOfTheirOwn)
{
    Env env;
    PostgresConnection ada(TestDatabase().Connection());
    PostgresConnection mallory(TestDatabase().Connection());
    const auto pid = *ada.Execute("SELECT pg_backend_pid()::text", {}, Soon()).at(0).at(0);
    // PostgreSQL normally lets a role signal its own sessions, and both players connect under one
    // role. The refusal therefore depends on the right to call these functions having been taken
    // away.
    for (const char* sql : {"SELECT pg_terminate_backend($1::integer)", "SELECT pg_cancel_backend($1::integer)"}) {
        SCOPED_TRACE(sql);
        Refusal([&] { mallory.Execute(sql, {pid}, Soon()); }, DocumentErrorCode::PermissionDenied);
    }
    // Ada's session must still answer after both attempts, beyond the caller having been told no.
    EXPECT_EQ(ada.Execute("SELECT 1", {}, Soon()).at(0).at(0), "1");

    // Where the operator left the database open, the layout's owner closes what it can.
    PostgresTestDatabase open(PostgresTestServer::Shared(), PostgresLayout::LatestStep(), false);
    PostgresConnection player(open.Connection());
    // PostgreSQL lets any role create temporary tables in a new database by default. With the
    // operator's closing step left out, the refusal has to come from what the layout itself
    // revokes.
    for (const char* sql : {"CREATE TEMP TABLE spare (x int)", "CREATE TABLE public.spare (x int)"}) {
        SCOPED_TRACE(sql);
        Refusal([&] { player.ExecuteScript(sql, Soon()); }, DocumentErrorCode::PermissionDenied);
    }
}
