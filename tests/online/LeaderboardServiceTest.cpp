/*
 * Tests the leaderboard service against the embedded database: how a score document is built from
 * the local tables, where it is stored, and how the board is read back. A new player's first
 * upload adds a document, and its id is saved in the local user row; later uploads set the
 * document of that id under their own period. Much of the file guards this one id when uploads
 * overlap, time out or fail. Faults apply to calls started after they are set, so the order of
 * Faults, call and Finish matters.
 */
#include "tests/online/OnlineFixture.h"

#include "platform/cloud/DocumentDatabaseException.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Async.h"
#include "platform/core/TimeoutException.h"
#include "tests/support/LogCapture.h"
#include "tests/support/cloud/RecordingBackend.h"

namespace {

const DateTime TUESDAY(2024, 3, 5, 10, 0);
// The source labels end up in the Source_Insert metadata, which lets a test tell which upload
// wrote a document.
const char* FROM_SESSION = "MainViewModel.OnReceiveExamResult";
const char* FROM_CACHE = "LeaderboardData.SetLeaderboardData";

} // namespace

using LeaderboardServiceTest = OnlineFixture;

TEST_F(LeaderboardServiceTest, PeriodKeysFollowTheMondayWeek)
{
    struct Case {
        PeriodType type;
        DateTime when;
        const char* key;
    };
    // The weekly key names the Monday and the Sunday of the week. Monday at midnight and Saturday
    // in its last second share one key with the Tuesday between them. A period outside the enum
    // gives an empty key.
    const std::vector<Case> cases = {
        {PeriodType::Daily, TUESDAY, "2024-03-05"},
        {PeriodType::Weekly, TUESDAY, "2024-03-04_2024-03-10"},
        {PeriodType::Weekly, DateTime(2024, 3, 4, 0, 0), "2024-03-04_2024-03-10"},
        {PeriodType::Weekly, DateTime(2024, 3, 9, 23, 59, 59), "2024-03-04_2024-03-10"},
        {PeriodType::Weekly, DateTime(2024, 3, 10, 9, 0), "2024-03-11_2024-03-17"}, // a Sunday
        {PeriodType::AllTime, TUESDAY, "AllTime"},
        {static_cast<PeriodType>(7), TUESDAY, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LeaderboardService::CreatePeriod(c.type, c.when), c.key) << c.when.ToString();
    }
}

TEST_F(LeaderboardServiceTest, TheFirstUploadCreatesTheDocumentAndEveryLaterOneUsesItsId)
{
    EXPECT_TRUE(ServiceManager::Resolve<IUtilityService>()->IsNewUser());
    AddScore(TUESDAY, 240, 4, 70, 80, 75);
    // A lower score on the same day. The document must carry the 240 and not the latest score.
    AddScore(TUESDAY.AddHours(1), 150);
    AddSessions(TUESDAY, 3);
    SetNickname("Ada");
    TableSetting::Update(TableSetting::DURATION, "45");
    TableSetting::Update(TableSetting::INTERVAL, "2.5");

    Env::Await(leaderboard->SetScore(PeriodType::Daily, TUESDAY, FROM_SESSION));
    auto id = StoredDocumentId();
    // The id is made by the database during the add. Once it is stored locally, the player no
    // longer counts as new.
    ASSERT_EQ(id.size(), 20u);
    EXPECT_FALSE(ServiceManager::Resolve<IUtilityService>()->IsNewUser());

    auto daily = StoredIn("Daily", "2024-03-05");
    ASSERT_EQ(daily.size(), 1u);
    EXPECT_EQ(daily[0].id, id);
    // The row is read back because its id goes into the metadata as Score_ID and is not known
    // beforehand.
    auto best = *TableScore::Read(PeriodType::Daily, TUESDAY);
    // The whole map is compared, so a field added to or dropped from the upload shows up here.
    // Both dates are sent as text with the ticks of the day alone; the 10:00 of the score is cut
    // off.
    const DataMap expected = {
        {"Nickname", "Ada"},
        {"NLevel", 4},
        {"Duration", 45.0},
        {"Interval", 2.5},
        {"SoundPercentage", 70.0},
        {"PositionPercentage", 80.0},
        {"Points", 240.0},
        {"PointsPercentage", 75.0},
        {"Session", 3.0},
        {"Metadata",
            DataMap{{"Source_Insert", FROM_SESSION}, {"Score_ID", std::to_string(best.Id)}, {"Period_Type", "Daily"},
                {"Created_At_Date_dateTime", std::to_string(TUESDAY.Date().Ticks())},
                {"Created_At_Date_score", std::to_string(TUESDAY.Date().Ticks())},
                {"Version", "v" + AppInfo::Version()}}},
    };
    EXPECT_EQ(daily[0].data, expected);

    Env::Await(leaderboard->SetScore(PeriodType::Weekly, TUESDAY, FROM_CACHE));
    Env::Await(leaderboard->SetScore(PeriodType::AllTime, TUESDAY, FROM_CACHE));
    // The other periods are separate collections that reuse the id from the first upload, which is
    // how one player is recognised across them.
    EXPECT_EQ(StoredIn("Weekly", "2024-03-04_2024-03-10").at(0).id, id);
    EXPECT_EQ(StoredIn("AllTime", "AllTime").at(0).id, id);
    EXPECT_EQ(StoredDocumentId(), id);
}

TEST_F(LeaderboardServiceTest, EachPeriodCarriesItsOwnBestAndSessionCount)
{
    const DateTime monday(2024, 3, 4, 8, 0);
    const DateTime lastWeek(2024, 2, 27, 8, 0);
    AddScore(monday, 300);
    AddScore(TUESDAY, 200);
    AddScore(lastWeek, 500);
    AddSessions(monday, 2);
    AddSessions(TUESDAY, 4);
    AddSessions(lastWeek, 7);
    struct Case {
        PeriodType type;
        const char* name;
        const char* key;
        double points;
        double sessions;
    };
    // Daily sees Tuesday alone: 200 points, 4 sessions. Weekly takes the better of 300 and 200 and
    // sums 2 + 4 = 6. AllTime adds the week before, so its best is 500 and its count 2 + 4 + 7 =
    // 13.
    for (const auto& c : std::vector<Case>{{PeriodType::Daily, "Daily", "2024-03-05", 200, 4},
             {PeriodType::Weekly, "Weekly", "2024-03-04_2024-03-10", 300, 6},
             {PeriodType::AllTime, "AllTime", "AllTime", 500, 13}}) {
        SCOPED_TRACE(c.name);
        Env::Await(leaderboard->SetScore(c.type, TUESDAY, FROM_CACHE));
        auto docs = StoredIn(c.name, c.key);
        ASSERT_EQ(docs.size(), 1u);
        EXPECT_EQ(docs[0].data.at("Points"), DocumentValue(c.points));
        EXPECT_EQ(docs[0].data.at("Session"), DocumentValue(c.sessions));
        EXPECT_EQ(docs[0].data.at("Metadata").AsMap().at("Period_Type"), DocumentValue(c.name));
    }
}

TEST_F(LeaderboardServiceTest, WithoutAScoreRowTheDocumentHoldsZerosAndTheCurrentSettings)
{
    // Sessions are stored apart from scores, so the count must come through although there is no
    // score row.
    AddSessions(TUESDAY, 2);
    Env::Await(leaderboard->SetScore(PeriodType::Daily, TUESDAY, FROM_SESSION));
    auto doc = StoredIn("Daily", "2024-03-05").at(0).data;
    for (const char* zero : {"NLevel", "SoundPercentage", "PositionPercentage", "Points", "PointsPercentage"}) {
        EXPECT_EQ(doc.at(zero).AsDouble(), 0.0) << zero;
    }
    // Duration and interval come from the settings rather than from a score, so they keep their
    // values, 30 and 2, instead of falling to zero.
    EXPECT_EQ(doc.at("Duration"), DocumentValue(30.0));
    EXPECT_EQ(doc.at("Interval"), DocumentValue(2.0));
    EXPECT_EQ(doc.at("Session"), DocumentValue(2.0));
    const auto& meta = doc.at("Metadata").AsMap();
    // Score_ID and both dates are sent as the text "0", so the metadata keeps its shape without a
    // score.
    EXPECT_EQ(meta.at("Score_ID"), DocumentValue("0"));
    EXPECT_EQ(meta.at("Created_At_Date_dateTime"), DocumentValue("0"));
    EXPECT_EQ(meta.at("Created_At_Date_score"), DocumentValue("0"));
    // The empty nickname of a fresh install reads as the anonymous label.
    EXPECT_EQ(doc.at("Nickname"), DocumentValue(TableUser::Read().Nickname));
}

TEST_F(LeaderboardServiceTest, AMissingUserRowGivesTheNicknameNA)
{
    SQLiteDefault::db()->Execute("DELETE FROM UserTable");
    // CreateScore builds the score without sending it, so the fallback can be checked with no
    // upload. A missing row is a different case from a row whose nickname is empty.
    EXPECT_EQ(LeaderboardService::CreateScore(PeriodType::Daily, TUESDAY, FROM_SESSION).Nickname, "N/A");
}

TEST_F(LeaderboardServiceTest, UploadingAPeriodAgainReplacesThePlayersDocument)
{
    AddScore(TUESDAY, 100);
    Env::Await(leaderboard->SetScore(PeriodType::Daily, TUESDAY, FROM_SESSION));
    AddScore(TUESDAY, 180);
    // Changed between the uploads to show that the second one builds the document anew from the
    // current settings and best score.
    TableSetting::Update(TableSetting::INTERVAL, "1.5");
    Env::Await(leaderboard->SetScore(PeriodType::Daily, TUESDAY, FROM_CACHE));
    auto docs = StoredIn("Daily", "2024-03-05");
    // The second upload goes to the stored id, so the board still has one entry for this player.
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0].data.at("Points"), DocumentValue(180.0));
    EXPECT_EQ(docs[0].data.at("Interval"), DocumentValue(1.5));
    EXPECT_EQ(docs[0].data.at("Metadata").AsMap().at("Source_Insert"), DocumentValue(FROM_CACHE));
}

TEST_F(LeaderboardServiceTest, ANicknameGoesUpAsWrittenAndOnlyWhatBreaksALineIsLeftOut)
{
    struct Case {
        // A std::string rather than a char pointer, because one case has a null inside. Its length
        // of 11 takes in the ten characters of the literal and the closing null, and both nulls
        // are left out on upload.
        std::string stored;
        std::string uploaded;
    };
    for (const Case& c : std::vector<Case>{
             {"ニックネーム", "ニックネーム"},
             {"昵称🎮", "昵称🎮"},
             {"O'Brien \"the\" \\best\\", "O'Brien \"the\" \\best\\"},
             {"'); DROP TABLE UserTable; --", "'); DROP TABLE UserTable; --"},
             {"Robert'); DELETE FROM documents WHERE ('1'='1", "Robert'); DELETE FROM documents WHERE ('1'='1"},
             {"<size=99>X", "<size=99>X"},
             // Stored before the field refused them: cleaned on the way up, the row kept.
             {"\t tabs and\nnewlines ", " tabs andnewlines "},
             {std::string("nul\0inside", 11), "nulinside"},
             {"bad\xFF\xC0\xAF bytes", "bad bytes"},
             {"\u202Eevil", "evil"},
             {"\x01\u2066", "N/A"},
         }) {
        SCOPED_TRACE(c.stored);
        SetNickname(c.stored);
        // The first case adds the document and the others replace it, so the board holds one entry
        // throughout.
        Env::Await(leaderboard->SetScore(PeriodType::Daily, TUESDAY, FROM_SESSION));
        auto top = Env::Await(leaderboard->GetScore(PeriodType::Daily, ScoreType::Points, 30, TUESDAY));
        ASSERT_EQ(top.size(), 1u);
        // Quotes, backslashes and tags come back unchanged. Control characters, invalid UTF-8
        // bytes and direction marks are dropped while plain spaces stay, even at the ends. A name
        // with nothing left becomes "N/A".
        EXPECT_EQ(top[0].Nickname, c.uploaded);
        // Cleaning applies to the uploaded copy; the local row keeps the text as stored.
        EXPECT_EQ(TableUser::Read().Nickname, c.stored);
    }
}

TEST_F(LeaderboardServiceTest, GetScoreGivesTheHighestFirstByTheChosenKey)
{
    auto period = Period("Daily", "2024-03-05");
    struct Player {
        const char* id;
        double points;
        double sessions;
    };
    // The figures rank the players differently by each key: b, c, a, d by points and d, a, c, b by
    // sessions. A query that ignored the key would be noticed.
    for (const auto& p : std::vector<Player>{{"a", 100, 9}, {"b", 300, 1}, {"c", 200, 5}, {"d", 50, 12}}) {
        Env::Await(period.Document(p.id).SetAsync({{"Nickname", p.id}, {"Points", p.points}, {"Session", p.sessions}}));
    }
    auto ids = [](const std::vector<Score>& scores) {
        std::vector<std::string> out;
        for (const auto& s : scores) {
            out.push_back(s.Id);
        }
        return out;
    };
    // The limit is applied after sorting, so the three highest remain and d with 50 points falls
    // out.
    EXPECT_EQ(ids(Env::Await(leaderboard->GetScore(PeriodType::Daily, ScoreType::Points, 3, TUESDAY))),
        (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(ids(Env::Await(leaderboard->GetScore(PeriodType::Daily, ScoreType::Session, 2, TUESDAY))),
        (std::vector<std::string>{"d", "a"}));
    // The next day and the week are other collections. Nothing was stored there, and that is an
    // empty list rather than a failure.
    EXPECT_TRUE(
        Env::Await(leaderboard->GetScore(PeriodType::Daily, ScoreType::Points, 10, TUESDAY.AddDays(1))).empty());
    EXPECT_TRUE(Env::Await(leaderboard->GetScore(PeriodType::Weekly, ScoreType::Points, 10, TUESDAY)).empty());

    // Another key reads nothing: with queries failing it still gives an empty list.
    env.Faults(Env::Failing("query"));
    // The unknown ranking has to be settled before any query is made. The task is finished at
    // once, without a frame being run.
    auto other = leaderboard->GetScore(PeriodType::Daily, static_cast<ScoreType>(5), 10, TUESDAY);
    ASSERT_TRUE(other.IsCompleted());
    EXPECT_TRUE(other.Result().empty());
}

TEST_F(LeaderboardServiceTest, ADocumentThatCannotBeAScoreIsLeftOutOfTheBoardAndReportedOnce)
{
    auto period = Period("Daily", "2024-03-05");
    // Has neither level, sessions nor metadata: absent fields are accepted, in contrast to fields
    // of the wrong type.
    Env::Await(period.Document("good").SetAsync({{"Points", 10.0}, {"Nickname", "ok"}}));
    // Texts sort above every number, so these stand at the top of the board.
    const std::vector<DataMap> bad = {
        {{"Points", "high"}},
        {{"Points", DataMap{{"x", 1}}}},
        {{"Points", nullptr}},
        {{"Points", 1e300}},
        {{"Points", 5.0}, {"NLevel", "three"}},
        {{"Points", 5.0}, {"Nickname", 5}},
        {{"Points", 5.0}, {"NLevel", std::int64_t(1) << 40}},
        {{"Points", 5.0}, {"Metadata", "v1"}},
        {{"Points", 5.0}, {"Metadata", DataMap{{"Score_ID", 7}}}},
    };
    for (std::size_t i = 0; i < bad.size(); ++i) {
        Env::Await(period.Document("bad" + std::to_string(i)).SetAsync(bad[i]));
    }
    LogCapture log;
    for (int read = 0; read < 2; ++read) {
        // The nine bad documents and the good one fit within the limit of 30, so the bad ones are
        // missing because they were rejected and not because they were cut off.
        auto top = Env::Await(leaderboard->GetScore(PeriodType::Daily, ScoreType::Points, 30, TUESDAY));
        ASSERT_EQ(top.size(), 1u);
        EXPECT_EQ(top[0].Id, "good");
    }
    // The searched text is the path up to "bad", which matches all nine. A report at every read
    // would count 18.
    EXPECT_EQ(log.Count("Leaderboard/Daily/2024-03-05/bad"), static_cast<int>(bad.size()))
        << "each bad document is reported once, not at every read";
}

TEST_F(LeaderboardServiceTest, TwoUploadsOfANewPlayerMakeOneDocumentId)
{
    // With the delay, all three calls are made before any id is stored. The later two have to wait
    // for the first one's add, or each would create an id of its own.
    env.Faults(Env::Slow(1.0));
    auto daily = leaderboard->SetScore(PeriodType::Daily, TUESDAY, FROM_CACHE);
    auto weekly = leaderboard->SetScore(PeriodType::Weekly, TUESDAY, FROM_CACHE);
    auto allTime = leaderboard->SetScore(PeriodType::AllTime, TUESDAY, FROM_CACHE);
    // Only the last upload is driven to its end. The other two must have finished by then, which
    // the asserts below check.
    Env::Finish(allTime);
    ASSERT_TRUE(daily.IsCompletedSuccessfully());
    ASSERT_TRUE(weekly.IsCompletedSuccessfully());
    auto id = StoredDocumentId();
    EXPECT_EQ(StoredIn("Daily", "2024-03-05").at(0).id, id);
    EXPECT_EQ(StoredIn("Weekly", "2024-03-04_2024-03-10").at(0).id, id);
    EXPECT_EQ(StoredIn("AllTime", "AllTime").at(0).id, id);
}

TEST_F(LeaderboardServiceTest, AnAddTheCallerGaveUpOnStillKeepsTheId)
{
    // The add takes 8 seconds and the caller waits 5, so the timeout comes while the add is still
    // running and no id is known yet.
    env.Faults(Env::Slow(8.0));
    auto bounded = Async::Timeout(leaderboard->SetScore(PeriodType::Daily, TUESDAY, FROM_SESSION), 5.0);
    Env::Finish(bounded);
    EXPECT_THROW(bounded.Result(), TimeoutException);
    EXPECT_TRUE(StoredDocumentId().empty());

    // An upload started now waits for that add rather than adding a second document.
    auto next = leaderboard->SetScore(PeriodType::Weekly, TUESDAY, FROM_CACHE);
    Env::Finish(next);
    // Result is called for its effect: it throws, and so fails the test, if the upload failed.
    next.Result();
    auto id = StoredDocumentId();
    EXPECT_FALSE(id.empty());
    // The daily document exists although its caller saw a timeout. The timeout ends the wait, not
    // the add, and the id is still saved when the add completes.
    EXPECT_EQ(StoredIn("Daily", "2024-03-05").at(0).id, id);
    EXPECT_EQ(StoredIn("Weekly", "2024-03-04_2024-03-10").at(0).id, id);
}

TEST_F(LeaderboardServiceTest, UploadsWaitingOnAnAddThatFailsAddOnceBetweenThem)
{
    CloudFaults failingSlowly = Env::Failing("add");
    failingSlowly.latencySeconds = 1.0;
    env.Faults(failingSlowly);
    auto failed = leaderboard->SetScore(PeriodType::Daily, TUESDAY, FROM_SESSION);
    // The add already under way still fails, while the calls made from here on meet a working
    // server.
    env.Faults({});
    auto weekly = leaderboard->SetScore(PeriodType::Weekly, TUESDAY, FROM_CACHE);
    // Both uploads wait for the same add. When it fails, one of them has to add and the other has
    // to wait again for that id; if both went ahead there would be two ids.
    auto allTime = leaderboard->SetScore(PeriodType::AllTime, TUESDAY, FROM_CACHE);
    Env::Finish(failed);
    Env::Finish(weekly);
    Env::Finish(allTime);
    EXPECT_THROW(failed.Result(), DocumentDatabaseException);
    weekly.Result();
    allTime.Result();
    auto id = StoredDocumentId();
    EXPECT_FALSE(id.empty());
    // The failed daily upload is not repeated on behalf of its caller; only the waiting periods
    // are stored.
    EXPECT_TRUE(StoredIn("Daily", "2024-03-05").empty());
    EXPECT_EQ(StoredIn("Weekly", "2024-03-04_2024-03-10").at(0).id, id);
    EXPECT_EQ(StoredIn("AllTime", "AllTime").at(0).id, id);
}

TEST_F(LeaderboardServiceTest, AFailedAddStoresNoIdAndTheNextUploadAddsAgain)
{
    env.Faults(Env::Failing("add"));
    auto failed = leaderboard->SetScore(PeriodType::Daily, TUESDAY, FROM_SESSION);
    Env::Finish(failed);
    EXPECT_THROW(failed.Result(), DocumentDatabaseException);
    // An id kept from a failed add would make later uploads set a document that the server never
    // confirmed.
    EXPECT_TRUE(StoredDocumentId().empty());
    EXPECT_TRUE(StoredIn("Daily", "2024-03-05").empty());

    env.Faults({});
    Env::Await(leaderboard->SetScore(PeriodType::Daily, TUESDAY, FROM_SESSION));
    EXPECT_EQ(StoredIn("Daily", "2024-03-05").at(0).id, StoredDocumentId());
}

TEST_F(LeaderboardServiceTest, AnUnreachableOrFailingServerEndsEveryCallWithItsFailure)
{
    // Succeeds first, so the player has an id and the uploads in the loop replace a document
    // instead of adding one.
    Env::Await(leaderboard->SetScore(PeriodType::Daily, TUESDAY, FROM_SESSION));
    const auto before = StoredIn("Daily", "2024-03-05");
    for (auto faults : {Env::Failing("all"), Env::Unreachable(10)}) {
        env.Faults(faults);
        auto upload = leaderboard->SetScore(PeriodType::Daily, TUESDAY, FROM_CACHE);
        auto read = leaderboard->GetScore(PeriodType::Daily, ScoreType::Points, 30, TUESDAY);
        // Both tasks are driven to their end before the next fault is set, so that neither runs on
        // into the following round.
        Env::Finish(upload);
        Env::Finish(read);
        EXPECT_THROW(upload.Result(), DocumentDatabaseException);
        EXPECT_THROW(read.Result(), DocumentDatabaseException);
    }
    // The check reads the same database, so the faults have to be cleared first.
    env.Faults({});
    EXPECT_EQ(StoredIn("Daily", "2024-03-05")[0].data, before[0].data);
}

TEST_F(LeaderboardServiceTest, ABrokenServerIsAskedOnceAndNeverAgain)
{
    auto recording = std::make_unique<RecordingBackend>(
        std::make_unique<EmbeddedDocumentBackend>(env.folder / "cloud" / "other.db"));
    // Taken before the backend is moved away. The database owns it from then on, so the pointer is
    // good only while that database lives.
    auto* server = recording.get();
    // Installed before the service is registered and resolved, so that the service below talks to
    // the recording backend.
    DocumentDatabase::SetDefaultInstance(std::make_shared<DocumentDatabase>(std::move(recording)));
    ServiceManager::Register<ILeaderboardService, LeaderboardService>();
    auto service = ServiceManager::Resolve<ILeaderboardService>();
    server->FailEverything(true);

    auto upload = service->SetScore(PeriodType::Daily, TUESDAY, FROM_SESSION);
    auto read = service->GetScore(PeriodType::Daily, ScoreType::Points, 30, TUESDAY);
    Env::Finish(upload);
    Env::Finish(read);
    // Keeps the loop running after both failures, so that a retry would have time to show up in
    // the recorded calls.
    FrameLoop::RunFor(30);
    EXPECT_THROW(upload.Result(), DocumentDatabaseException);
    EXPECT_THROW(read.Result(), DocumentDatabaseException);
    // Exactly one call for each request. The player has no id yet, so the upload is an add, which
    // reaches the backend as a set.
    EXPECT_EQ(server->Calls(), (std::vector<std::string>{"set", "query"}));
    EXPECT_TRUE(StoredDocumentId().empty());
}
