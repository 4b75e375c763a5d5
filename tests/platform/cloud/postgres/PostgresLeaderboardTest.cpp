/*
 * Runs the leaderboard service against a real PostgreSQL server and checks what players see on the
 * boards, also when ids are stolen, rows are malformed or the server dies, freezes or sits behind
 * a pooler. Game turns this process into one player by filling process-wide state (clock, local
 * SQLite database, default document database, service registry), so only one may live at a time.
 * Rivals are separate processes started by UploadFromAnotherGame, which hand back the id they
 * uploaded under. Scores go into SQLite first, SetScore sends them up, and GetScore reads a board
 * back, highest points first.
 */
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "data/SQLiteDefault.h"
#include "data/TableScore.h"
#include "data/TableUser.h"
#include "frame/ServiceManager.h"
#include "frame/UtilityService.h"
#include "localisation/LanguageSettingStub.h"
#include "localisation/LocalizeManager.h"
#include "online/LeaderboardService.h"
#include "platform/cloud/CollectionReference.h"
#include "platform/cloud/DocumentDatabaseException.h"
#include "platform/cloud/DocumentReference.h"
#include "platform/cloud/DocumentSnapshot.h"
#include "tests/support/LogCapture.h"
#include "tests/support/cloud/CloudTestEnvironment.h"
#include "tests/support/cloud/PostgresTestServer.h"

namespace {

using Env = CloudTestEnvironment;

// The fixed present of these tests. The Daily board's path ends in this date, and the rows
// inserted by hand below spell that path out as Leaderboard/Daily/2024-03-05, so both must change
// together.
const DateTime TUESDAY(2024, 3, 5, 10, 0);
const char* FROM_SESSION = "MainViewModel.OnReceiveExamResult";
const char* FROM_CACHE = "LeaderboardData.SetLeaderboardData";
constexpr PeriodType PERIODS[] = {PeriodType::Daily, PeriodType::Weekly, PeriodType::AllTime};

// This process as a game on the test's data folder, its leaderboard on `database`.
class Game {
public:
    // The parameter is empty once it has been moved from, so the body has to use _database. The
    // default database is set before the services are registered, and the leaderboard is resolved
    // last because it must be registered by then.
    explicit Game(std::shared_ptr<DocumentDatabase> database) : _database(std::move(database))
    {
        LocalizeManager::SetNowSetting(std::make_shared<LanguageSettingStub>(EnumLanguageSetting::English));
        DateTime::SetNowForTests(TUESDAY);
        SQLiteDefault::Initialize();
        DocumentDatabase::SetDefaultInstance(_database);
        ServiceManager::Clear();
        ServiceManager::Register<IUtilityService, UtilityService>();
        ServiceManager::Register<ILeaderboardService, LeaderboardService>();
        leaderboard = ServiceManager::Resolve<ILeaderboardService>();
    }
    // Takes the process-wide state down while the members still hold the leaderboard and the
    // database; those two are released only after this body has run. Without it the next test
    // would start with this test's clock and database.
    ~Game()
    {
        ServiceManager::Clear();
        DocumentDatabase::SetDefaultInstance(nullptr);
        DateTime::SetNowForTests(std::nullopt);
        SQLiteDefault::CloseForTests();
    }

    // Stores a score locally and uploads nothing. It writes to the process-wide SQLite database,
    // so a Game must be alive although the method is static.
    static void AddScore(float points)
    {
        TableScore row;
        row.Score = points;
        row.NLevel = 3;
        row.CreatedAtDate = TUESDAY.Date();
        row.CreatedAtDateTime = TUESDAY;
        SQLiteDefault::db()->Insert(row);
    }
    // What the leaderboard's opening does: upload all three boards.
    void UploadAll()
    {
        for (auto period : PERIODS) {
            Env::Await(leaderboard->SetScore(period, TUESDAY, FROM_CACHE));
        }
    }
    // Asks for at most 30 rows, more than any test here stores, so the size of the result shows
    // stray or duplicate rows too.
    std::vector<Score> Board(PeriodType period)
    {
        return Env::Await(leaderboard->GetScore(period, ScoreType::Points, 30, TUESDAY));
    }

    std::shared_ptr<ILeaderboardService> leaderboard;

private:
    std::shared_ptr<DocumentDatabase> _database;
};

// Another game process on a data folder of its own; gives the document id it uploaded under.
std::string UploadFromAnotherGame(
    const std::string& connection, const std::filesystem::path& folder, const std::string& nickname, float points)
{
    // The child inherits these variables, so they are set before popen and removed once the child
    // has ended, which keeps them from whatever this process does later.
    setenv("BRIMVALE_CLOUD_BACKEND", "postgres", 1);
    setenv("BRIMVALE_CLOUD_POSTGRES_CONNECTION", connection.c_str(), 1);
    std::filesystem::create_directories(folder);
    // The shell splits this line into arguments, so the nickname has to be one plain word. The
    // points arrive as text with six decimals: 240 becomes 240.000000.
    auto command = std::string(BRIMVALE_TEST_SCORE_UPLOADER) + " " + folder.string() + " " + nickname + " " +
        std::to_string(points);
    FILE* out = popen(command.c_str(), "r");
    std::string id;
    std::array<char, 256> buffer{};
    // A longer output comes in pieces of up to 255 characters, which are joined here. If popen
    // failed, the loop is skipped, the status becomes -1 and the caller gets an empty id.
    while (out && fgets(buffer.data(), buffer.size(), out)) {
        id += buffer.data();
    }
    // pclose waits for the child to exit, so its upload is over when this function returns.
    int status = out ? pclose(out) : -1;
    unsetenv("BRIMVALE_CLOUD_BACKEND");
    unsetenv("BRIMVALE_CLOUD_POSTGRES_CONNECTION");
    // An ASSERT cannot be used in a function that returns a value, so the callers check the length
    // of the id themselves before going on.
    EXPECT_EQ(status, 0) << command;
    while (!id.empty() && id.back() == '\n') {
        id.pop_back();
    }
    return id;
}

} // namespace

TEST(PostgresLeaderboard, TwoGamesOnTwoDataFoldersSeeEachOthersRowsOnEveryBoard)
{
    Env env;
    PostgresTestDatabase shared(PostgresTestServer::Shared());
    auto ada = UploadFromAnotherGame(shared.Connection(), env.folder / "ada", "Ada", 240);
    auto bob = UploadFromAnotherGame(shared.Connection(), env.folder / "bob", "Bob", 180);
    ASSERT_EQ(ada.size(), 20u);
    ASSERT_EQ(bob.size(), 20u);
    ASSERT_NE(ada, bob);

    // This game adds no score and uploads nothing, so each board must hold exactly the two rows of
    // the other processes.
    Game game(std::make_shared<DocumentDatabase>(shared.Player(env.folder)));
    for (auto period : PERIODS) {
        SCOPED_TRACE(EnumToName(period));
        auto board = game.Board(period);
        ASSERT_EQ(board.size(), 2u);
        EXPECT_EQ(board[0].Id, ada);
        EXPECT_EQ(board[0].Nickname, "Ada");
        EXPECT_FLOAT_EQ(board[0].Points, 240);
        EXPECT_EQ(board[1].Id, bob);
        EXPECT_EQ(board[1].Nickname, "Bob");
    }
}

TEST(PostgresLeaderboard, AnotherPlayersDocumentIdWithoutItsKeyIsRefusedAndTheirRowStays)
{
    Env env;
    PostgresTestDatabase shared(PostgresTestServer::Shared());
    auto ada = UploadFromAnotherGame(shared.Connection(), env.folder / "ada", "Ada", 240);
    ASSERT_EQ(ada.size(), 20u);

    Game game(std::make_shared<DocumentDatabase>(shared.Player(env.folder)));
    // The local user row now claims Ada's id, while this game's player data lies in env.folder and
    // not in her folder.
    SQLiteDefault::db()->Execute("UPDATE UserTable SET DocumentId=?, Nickname=? WHERE Id=1",
        {SQLiteValue(ada), SQLiteValue(std::string("Mallory"))});
    // 9999 beats Ada's 240, so a write that got through would show in the row read back below.
    Game::AddScore(9999);
    EXPECT_EQ(Env::FailureCode(game.leaderboard->SetScore(PeriodType::Daily, TUESDAY, FROM_SESSION)),
        DocumentErrorCode::PermissionDenied);

    auto board = game.Board(PeriodType::Daily);
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].Id, ada);
    EXPECT_EQ(board[0].Nickname, "Ada");
    EXPECT_FLOAT_EQ(board[0].Points, 240);
}

TEST(PostgresLeaderboard, AStoredNicknameWithBrokenBytesOrANulGoesUpCleanOnEveryBoard)
{
    Env env;
    PostgresTestDatabase database(PostgresTestServer::Shared());
    Game game(std::make_shared<DocumentDatabase>(database.Player(env.folder)));
    // The explicit length keeps the NUL from ending the text: three letters, one byte FF, one NUL
    // and three bytes for U+202E make 8. Those last three items and the closing newline must go,
    // while the space inside the name stays.
    const std::string stored = std::string("Ada\xFF\0\u202E", 8) + " Lovelace\n";
    SQLiteDefault::db()->Execute("UPDATE UserTable SET Nickname=? WHERE Id=1", {SQLiteValue(stored)});
    Game::AddScore(120);
    game.UploadAll();
    for (auto period : PERIODS) {
        SCOPED_TRACE(EnumToName(period));
        auto board = game.Board(period);
        ASSERT_EQ(board.size(), 1u);
        EXPECT_EQ(board[0].Nickname, "Ada Lovelace");
    }
}

TEST(PostgresLeaderboard, AServerLostMidSessionFailsTheUploadKeepsTheScoreAndTakesTheBestOnceBack)
{
    Env env;
    // A server of its own, since crashing the shared one would take it from the other tests.
    PostgresTestServer server;
    PostgresTestDatabase database(server);
    Game game(std::make_shared<DocumentDatabase>(database.Player(env.folder, 5)));
    Game::AddScore(120);
    game.UploadAll();
    auto id = TableUser::Read().DocumentId;

    // The session ends with a better score while the server is gone.
    server.Crash();
    Game::AddScore(300);
    EXPECT_EQ(Env::FailureCode(game.leaderboard->SetScore(PeriodType::Daily, TUESDAY, FROM_SESSION)),
        DocumentErrorCode::Unavailable);
    EXPECT_FLOAT_EQ(TableScore::Read(PeriodType::Daily, TUESDAY)->Score, 300);
    // The first failure must not mark the score as sent: the second try has to reach for the
    // server again and fail the same way.
    EXPECT_EQ(Env::FailureCode(game.leaderboard->SetScore(PeriodType::Daily, TUESDAY, FROM_SESSION)),
        DocumentErrorCode::Unavailable);

    server.Start();
    // The 300 replaces the 120 under the id noted before the crash, so each board still has one
    // row.
    game.UploadAll();
    for (auto period : PERIODS) {
        auto board = game.Board(period);
        ASSERT_EQ(board.size(), 1u);
        EXPECT_EQ(board[0].Id, id);
        EXPECT_FLOAT_EQ(board[0].Points, 300);
    }

    // A restart between two steps costs the next step nothing.
    server.Crash();
    server.Start();
    EXPECT_EQ(game.Board(PeriodType::Daily).size(), 1u);
}

TEST(PostgresLeaderboard, AServerThatStopsAnsweringFailsTheStepWithinItsLimitAndTheNextOneReconnects)
{
    Env env;
    const auto& server = PostgresTestServer::Shared();
    PostgresTestDatabase database(server);
    // The frozen step waits out the whole limit, so it is kept short; but a fresh
    // connection to a real server (a new server process, the layout check) needs more
    // than a second on a loaded machine, and this limit covers the connections too.
    auto db = std::make_shared<DocumentDatabase>(database.Player(env.folder, 5));
    auto doc = db->Collection("Things").Document("one");
    // Besides storing the document, this makes the player's connection, whose server process is
    // looked up next.
    Env::Await(doc.SetAsync({{"a", 1}}));

    // The server process of this connection freezes, as one behind a dead network would.
    PostgresConnection admin(server.Connection(database.Name(), "brimvale_admin"));
    // The lookup is limited to this test's database because other tests may have sessions on the
    // shared server. Only that one process is stopped, so the server goes on answering the admin
    // connection.
    auto deadline = PostgresConnection::Clock::now() + std::chrono::seconds(10);
    auto pid =
        std::stoi(*admin
                       .Execute("SELECT pid FROM pg_stat_activity WHERE datname = $1 AND usename = 'brimvale_player'",
                           {database.Name()}, deadline)
                       .at(0)
                       .at(0));
    ASSERT_EQ(kill(pid, SIGSTOP), 0);
    // Wakes the process on every way out of the test, a failed assertion included. It is declared
    // after the database and so runs before the database is torn down, when a stopped process
    // could still hold a session there.
    struct Thaw {
        int pid;
        ~Thaw() { kill(pid, SIGCONT); }
    } thaw{pid};

    auto frozen = doc.GetSnapshotAsync();
    Env::Finish(frozen, 60 * 600);
    try {
        frozen.Result();
        FAIL() << "a read from a frozen server succeeded";
    } catch (const DocumentDatabaseException& e) {
        EXPECT_EQ(e.Code(), DocumentErrorCode::Unavailable);
    }
    kill(pid, SIGCONT);
    // The same document reference is used again, so the database behind it has to recover without
    // being rebuilt.
    EXPECT_EQ(Env::Await(doc.GetSnapshotAsync()).ToDictionary(), (DataMap{{"a", 1}}));
}

TEST(PostgresLeaderboard, RowsStoredBeforeTheServerCheckedThemAreLeftOutOfEveryonesBoardAndReportedOnce)
{
    Env env;
    const auto& server = PostgresTestServer::Shared();
    PostgresTestDatabase shared(server);
    auto ada = UploadFromAnotherGame(shared.Connection(), env.folder / "ada", "Ada", 240);
    // Above every number: a text, a value without its type, and a nickname of 5 MB.
    server.Admin(R"SQL(
INSERT INTO brimvale.documents (parent, id, data, owner, updated_at) VALUES
    ('Leaderboard/Daily/2024-03-05', 'text', '{"Points": ["s", "high"], "Nickname": ["s", "T"]}', '\x00', now()),
    ('Leaderboard/Daily/2024-03-05', 'untyped', '{"Points": 5}', '\x00', now()),
    ('Leaderboard/Daily/2024-03-05', 'huge', jsonb_build_object('Points', jsonb_build_array('d', 9999),
        'Nickname', jsonb_build_array('s', repeat('x', 5000000))), '\x00', now()))SQL",
        shared.Name());

    Game game(std::make_shared<DocumentDatabase>(shared.Player(env.folder)));
    Game::AddScore(120);
    game.UploadAll();
    // Capturing starts after the uploads, so only the two reads below are counted. Three bad rows
    // reported once each give 3; a report at each read would give 6.
    LogCapture log;
    for (int read = 0; read < 2; ++read) {
        auto board = game.Board(PeriodType::Daily);
        ASSERT_EQ(board.size(), 2u);
        EXPECT_EQ(board[0].Id, ada);
        EXPECT_EQ(board[1].Id, TableUser::Read().DocumentId);
    }
    EXPECT_EQ(log.Count("is left out of the read"), 3);
}

TEST(PostgresLeaderboard, GamesThroughAPoolerInTransactionModeShareItsFewConnectionsAndOneBoard)
{
    Env env;
    // The pooler gets a server of its own, so the count of player sessions at the end needs no
    // filter by database.
    PostgresTestServer server;
    PostgresTestDatabase database(server);
    server.StartPooler(2);
    const auto pooled = server.PoolerConnection(database.Name(), "brimvale_player");
    auto ada = UploadFromAnotherGame(pooled, env.folder / "ada", "Ada", 240);
    auto bob = UploadFromAnotherGame(pooled, env.folder / "bob", "Bob", 180);

    // The backend is built from its options here so that this game, like the two uploaders,
    // connects through the pooler. In transaction mode consecutive transactions may land on
    // different server connections, so nothing may depend on state left in a session.
    Game game(
        std::make_shared<DocumentDatabase>(std::make_unique<PostgresDocumentBackend>(PostgresDocumentBackend::Options{
            pooled, env.folder / "cloud" / "player.key", 10, PostgresTestDatabase::OrderedFields()})));
    Game::AddScore(120);
    game.UploadAll();
    for (auto period : PERIODS) {
        SCOPED_TRACE(EnumToName(period));
        auto board = game.Board(period);
        ASSERT_EQ(board.size(), 3u);
        EXPECT_EQ(board[0].Id, ada);
        EXPECT_EQ(board[1].Id, bob);
        EXPECT_EQ(board[2].Id, TableUser::Read().DocumentId);
    }
    // Asks the server directly, past the pooler, and as another role, so this connection is not
    // counted. Three games have played by now, yet at most the pooler's two connections may exist.
    PostgresConnection admin(server.Connection(database.Name(), "brimvale_admin"));
    auto connections = admin.Execute("SELECT count(*) FROM pg_stat_activity WHERE usename = 'brimvale_player'", {},
        PostgresConnection::Clock::now() + std::chrono::seconds(10));
    EXPECT_LE(std::stoi(*connections.at(0).at(0)), 2);
}
