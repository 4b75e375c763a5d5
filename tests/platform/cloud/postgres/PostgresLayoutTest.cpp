// The shared database's layout as it moves on: what it stored before stays, and what each
// step is for holds.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "platform/cloud/PostgresLayout.h"
#include "tests/support/cloud/PostgresTestServer.h"

namespace {

const std::string KEY(64, 'k');
const char* SCORES = "Scores/2024-03-05";

PostgresConnection::Clock::time_point Soon() { return PostgresConnection::Clock::now() + std::chrono::seconds(30); }

// A query by `field` as the game's role is answered: each row's id and stored text.
std::vector<PostgresConnection::Row> Query(PostgresConnection& player, const std::string& field)
{
    return player.Execute("SELECT id, data::text FROM brimvale.query_documents($1, $2, 100)", {SCORES, field}, Soon());
}

} // namespace

TEST(PostgresLayout, TheOrderedFieldsMoveToATableOfTheirOwnWithEveryStoredDocumentAndItsOrder)
{
    PostgresTestDatabase database(PostgresTestServer::Shared(), 2);
    PostgresConnection player(database.Connection());
    // Every kind a query orders, ties broken by id, and documents without the field.
    const std::vector<std::pair<std::string, std::string>> documents = {
        {"a", R"({"Points": ["d", 10.5], "Session": ["d", 3]})"},
        {"b", R"({"Points": ["i", 10], "Session": ["d", 3]})"},
        {"c", R"({"Points": ["d", "NaN"]})"},
        {"d", R"({"Points": ["s", "high"]})"},
        {"e", R"({"Points": ["t", 1709632800, 5]})"},
        {"f", R"({"Points": ["b", true]})"},
        {"g", R"({"Points": ["n"]})"},
        {"h", R"({"Session": ["d", 7]})"},
        {"i", R"({"Points": ["d", -2], "Session": ["d", 3]})"},
    };
    for (const auto& [id, data] : documents) {
        PostgresTestDatabase::Set(player, SCORES, id, data, KEY);
    }
    const auto byPoints = Query(player, "Points");
    const auto bySession = Query(player, "Session");
    ASSERT_EQ(byPoints.size(), 8u);

    database.Upgrade();
    PostgresConnection owner(database.Connection("brimvale_owner"));
    EXPECT_EQ(Query(player, "Points"), byPoints);
    EXPECT_EQ(Query(player, "Session"), bySession);
    EXPECT_EQ(owner.Execute("SELECT count(*) FROM brimvale.documents", {}, Soon()).at(0).at(0),
        std::to_string(documents.size()));
    // The document's row keeps no index but its key.
    EXPECT_EQ(owner
                  .Execute("SELECT string_agg(indexname, ',') FROM pg_indexes WHERE schemaname = 'brimvale' AND "
                           "tablename = 'documents'",
                      {}, Soon())
                  .at(0)
                  .at(0),
        "documents_pkey");

    // Writes after the move keep the order as the same writes before it did.
    PostgresTestDatabase::Set(player, SCORES, "a", R"({"Points": ["d", 1]})", KEY);
    PostgresTestDatabase::Set(player, SCORES, "j", R"({"Points": ["d", 11]})", KEY);
    PostgresTestDatabase::Set(player, SCORES, "h", R"({"Points": ["d", 10]})", KEY);
    std::vector<std::string> ids;
    for (const auto& row : Query(player, "Points")) {
        ids.push_back(*row.at(0));
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"d", "e", "j", "h", "b", "a", "i", "c", "f", "g"}));
    EXPECT_EQ(Query(player, "Session").size(), 2u) << "a rewrite without the field leaves its order";
}

TEST(PostgresLayout, AnUpdateThatKeepsTheOrderedFieldsStaysOnItsPageAndAStampOfTheClockWritesNoRow)
{
    PostgresTestDatabase database(PostgresTestServer::Shared());
    PostgresConnection player(database.Connection());
    const std::string board = "Leaderboard/Daily/2024-03-05";
    PostgresTestDatabase::Set(player, board, "ada", R"({"Nickname": ["s", "Ada"], "Points": ["d", 240]})", KEY);

    // Counted inside one transaction, in which the server's counts for this connection
    // move only by its own writes.
    auto counts = [&] {
        auto row = player
                       .Execute("SELECT pg_stat_get_xact_tuples_updated('brimvale.documents'::regclass), "
                                "pg_stat_get_xact_tuples_hot_updated('brimvale.documents'::regclass), "
                                "pg_stat_get_xact_tuples_updated('brimvale.ordered_values'::regclass) + "
                                "pg_stat_get_xact_tuples_inserted('brimvale.ordered_values'::regclass)",
                           {}, Soon())
                       .at(0);
        return std::vector<long>{std::stol(*row.at(0)), std::stol(*row.at(1)), std::stol(*row.at(2))};
    };
    auto counted = [&](const std::function<void()>& writes) {
        player.ExecuteScript("BEGIN", Soon());
        auto before = counts();
        writes();
        auto after = counts();
        player.ExecuteScript("COMMIT", Soon());
        return std::vector<long>{after[0] - before[0], after[1] - before[1], after[2] - before[2]};
    };
    auto renames = [&] {
        for (const char* name : {"Ada1", "Ada2", "Ada3", "Ada4"}) {
            PostgresTestDatabase::Set(player, board, "ada",
                std::string(R"({"Nickname": ["s", ")") + name + R"("], "Points": ["d", 240]})", KEY);
        }
    };
    EXPECT_EQ(counted(renames), (std::vector<long>{4, 4, 0}));
    // A new best changes its ordered value, and the document's row still stays on its page.
    EXPECT_EQ(counted([&] {
        PostgresTestDatabase::Set(player, board, "ada", R"({"Nickname": ["s", "Ada"], "Points": ["d", 250]})", KEY);
    }),
        (std::vector<long>{1, 1, 1}));

    // Every game stamps the server's clock at every check; once it is there, no stamp writes.
    auto stamp = [&] {
        player.Execute("SELECT brimvale.set_document('Server', 'ServerTime', '{\"Timestamp\": [\"n\"]}', "
                       "'[[\"Timestamp\"]]', $1)",
            {KEY}, Soon());
    };
    stamp();
    EXPECT_EQ(counted([&] {
        for (int i = 0; i < 5; ++i) {
            stamp();
        }
    }),
        (std::vector<long>{0, 0, 0}));
}

TEST(PostgresLayout, EachRowKeepsTheTextEveryReadSentBeforeAndItFollowsEveryWrite)
{
    PostgresTestDatabase database(PostgresTestServer::Shared(), 4);
    PostgresConnection player(database.Connection());
    // Texts that JSON escapes or spells in several bytes, a map inside, and one document
    // too large for any reader, stored before the server bounded them.
    PostgresTestDatabase::Set(player, SCORES, "a",
        R"({"Points": ["d", 10.5], "Nickname": ["s", "\"Ünï\" \\ 😀 \t"], "Metadata": ["m", {"Version": ["s", "v1"]}]})",
        KEY);
    PostgresTestDatabase::Set(player, SCORES, "b", R"({"Points": ["i", 12], "Session": ["d", 3]})", KEY);
    PostgresTestServer::Shared().Admin(
        "INSERT INTO brimvale.documents (parent, id, data, owner, updated_at) VALUES ('" + std::string(SCORES) +
            "', 'huge', jsonb_build_object('Points', jsonb_build_array('d', 99), 'Nickname', "
            "jsonb_build_array('s', (SELECT string_agg(md5(i::text), '') FROM generate_series(1, 3000) AS i))), "
            "'\\x00', now())",
        database.Name());
    auto oldRead = [&](const std::string& id) {
        return player.Execute("SELECT data::text FROM brimvale.get_document($1, $2)", {SCORES, id}, Soon());
    };
    auto newRead = [&](const std::string& id) {
        return player.Execute("SELECT data FROM brimvale.get_document_text($1, $2)", {SCORES, id}, Soon());
    };
    auto newQuery = [&](const std::string& field) {
        return player.Execute(
            "SELECT id, data FROM brimvale.query_document_texts($1, $2, 100)", {SCORES, field}, Soon());
    };
    const std::vector<std::string> ids = {"a", "b", "huge", "absent"};
    // By an ordered field, by one without its order, and one by one.
    std::vector<std::vector<PostgresConnection::Row>> before = {Query(player, "Points"), Query(player, "Nickname")};
    for (const auto& id : ids) {
        before.push_back(oldRead(id));
    }
    ASSERT_EQ(before[0].size(), 3u);
    ASSERT_FALSE(before[0][0].at(1).has_value()) << "the large document comes first, without its fields";
    ASSERT_FALSE(before[4].at(0).at(0).has_value());
    ASSERT_TRUE(before[5].empty());

    database.Upgrade();
    std::vector<std::vector<PostgresConnection::Row>> after = {newQuery("Points"), newQuery("Nickname")};
    for (const auto& id : ids) {
        after.push_back(newRead(id));
    }
    EXPECT_EQ(after, before);
    // A game of the earlier step reads as it did.
    EXPECT_EQ(Query(player, "Points"), before[0]);
    EXPECT_EQ(oldRead("a"), before[2]);

    // A whole write and a change of some fields: the text is the new document's.
    PostgresTestDatabase::Set(player, SCORES, "b", R"({"Points": ["d", 20], "Nickname": ["s", "B"]})", KEY);
    player.Execute(
        "SELECT brimvale.update_document($1, 'a', '{\"Session\": [\"d\", 4]}', '[]', $2)", {SCORES, KEY}, Soon());
    for (const auto& id : {"a", "b"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(newRead(id), oldRead(id));
        EXPECT_NE(newRead(id), (id == std::string("a") ? before[2] : before[3]));
    }
    EXPECT_EQ(newQuery("Points"), Query(player, "Points"));
}

// An SQL function that the planner cannot write into the statement is planned again at
// every statement that calls it, and one called for every document of a board costs more
// than the board's own read; no call of a game's session may reach one. (A new ordered
// value is worked out once as the trigger's statement is planned, which is no such call,
// so the write here keeps its points.)
TEST(PostgresLayout, NoCallOfASessionRunsAnSqlFunctionOfItsOwn)
{
    PostgresTestDatabase database(PostgresTestServer::Shared());
    PostgresConnection player(database.Connection());
    const std::string board = "Leaderboard/Daily/2024-03-05";
    for (int i = 0; i < 5; ++i) {
        PostgresTestDatabase::Set(player, board, "p" + std::to_string(i),
            R"({"Nickname": ["s", "P"], "Points": ["d", )" + std::to_string(i * 10) + "]}", std::string(64, 'a' + i));
    }

    // The function counts are the superuser's to switch on, and are read inside one
    // transaction, where they hold only its own calls.
    PostgresConnection admin(database.Connection("brimvale_admin"));
    admin.ExecuteScript("BEGIN; SET LOCAL track_functions = 'all'", Soon());
    const std::vector<std::string> calls = {
        "SELECT brimvale.set_document('Server', 'ServerTime', '{\"Timestamp\": [\"n\"]}', '[[\"Timestamp\"]]', $1)",
        "SELECT data::text FROM brimvale.get_document('Server', 'ServerTime')",
        "SELECT brimvale.set_document('" + board +
            "', 'p0', '{\"Nickname\": [\"s\", \"Q\"], \"Points\": [\"d\", 0]}', "
            "'[]', $1)",
        "SELECT id, data::text FROM brimvale.query_documents('" + board + "', 'Points', 100)",
        "SELECT id, data::text FROM brimvale.query_documents('" + board + "', 'Nickname', 100)",
        "SELECT data::text FROM brimvale.get_document('" + board + "', 'p0')",
        "SELECT data FROM brimvale.get_document_text('Server', 'ServerTime')",
        "SELECT id, data FROM brimvale.query_document_texts('" + board + "', 'Points', 100)",
        "SELECT id, data FROM brimvale.query_document_texts('" + board + "', 'Nickname', 100)",
        "SELECT data FROM brimvale.get_document_text('" + board + "', 'p0')",
    };
    for (const auto& sql : calls) {
        admin.Execute(sql,
            sql.find("$1") != std::string::npos ? std::vector<std::optional<std::string>>{std::string(64, 'a')}
                                                : std::vector<std::optional<std::string>>{},
            Soon());
    }
    auto sqlFunctions = admin.Execute("SELECT coalesce(string_agg(f.funcname || ' x' || f.calls, ', '), '') "
                                      "FROM pg_stat_xact_user_functions f JOIN pg_proc p ON p.oid = f.funcid "
                                      "JOIN pg_language l ON l.oid = p.prolang WHERE l.lanname = 'sql'",
        {}, Soon());
    auto called = admin.Execute("SELECT count(*) FROM pg_stat_xact_user_functions", {}, Soon());
    admin.ExecuteScript("ROLLBACK", Soon());
    EXPECT_EQ(sqlFunctions.at(0).at(0), "");
    EXPECT_NE(called.at(0).at(0), "0") << "the calls were counted";
}
