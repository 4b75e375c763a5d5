/*
 * Holds every backend the suite is run with to the same behaviour, reached through the client's
 * collection and document references. Operations return tasks: Env::Await drives one to its end
 * and hands back the result, while Env::Finish and Env::FailureCode serve the checks on failures
 * and threads. Most tests write, await the write, then read a snapshot back, because a result does
 * not arrive inside the call that asked for it. Each test has an environment and database of its
 * own, so documents from one are not expected in another.
 */
#include "tests/platform/cloud/DocumentDatabaseConformance.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

#include "platform/cloud/CollectionReference.h"
#include "platform/cloud/DocumentConversionException.h"
#include "platform/cloud/DocumentDatabaseException.h"
#include "platform/cloud/DocumentQuery.h"
#include "platform/cloud/DocumentReference.h"
#include "platform/cloud/DocumentSnapshot.h"
#include "platform/cloud/QuerySnapshot.h"
#include "platform/core/MainThreadQueue.h"

namespace {

using Env = CloudTestEnvironment;

// Each call builds an equal map, so the same function gives both what is stored and what is
// expected back. The integer limits would not survive a trip through double, which rounds 2^63 - 1
// up to 2^63, and the quotes, SQL and JSON in the text break any backend that pastes values into a
// statement unescaped.
DataMap EveryKindOfValue()
{
    return DataMap{
        {"null", nullptr},
        {"yes", true},
        {"no", false},
        {"max", std::numeric_limits<std::int64_t>::max()},
        {"min", std::numeric_limits<std::int64_t>::min()},
        {"fraction", 0.1},
        {"negative", -1234.5e-7},
        {"text", "plain"},
        {"empty", ""},
        {"unicode", "ニックネーム 昵称 Ünïcødé 🎮"},
        {"hostile", "'); DROP TABLE documents; -- \"quoted\" \\ {\"json\":1}"},
        {"when", Timestamp(1709632800, 123456789)},
        {"map", DataMap{{"inner", 3}, {"deeper", DataMap{{"leaf", "x"}}}}},
    };
}

// Keeps the snapshot's order, so comparing the result checks the ranking as well as the
// membership.
std::vector<std::string> Ids(const QuerySnapshot& snapshot)
{
    std::vector<std::string> ids;
    for (const auto& d : snapshot) {
        ids.push_back(d.Id());
    }
    return ids;
}

} // namespace

TEST_P(DocumentDatabaseConformance, SetThenGetGivesBackEveryKindOfValueUnchanged)
{
    auto doc = database->Collection("Things").Document("one");
    Env::Await(doc.SetAsync(EveryKindOfValue()));
    auto snapshot = Env::Await(doc.GetSnapshotAsync());
    ASSERT_TRUE(snapshot.Exists());
    EXPECT_EQ(snapshot.Id(), "one");
    EXPECT_EQ(snapshot.ToDictionary(), EveryKindOfValue());
    // The kind is checked apart from the value: an integer must not come back as a double, nor a
    // double as an integer.
    EXPECT_EQ(snapshot.GetValue("max").Type(), DocumentValueType::Integer);
    EXPECT_EQ(snapshot.GetValue("fraction").Type(), DocumentValueType::Double);
}

TEST_P(DocumentDatabaseConformance, SetReplacesTheWholeDocument)
{
    auto doc = database->Collection("Things").Document("one");
    Env::Await(doc.SetAsync({{"a", 1}, {"b", 2}, {"c", 3}}));
    // Only b is named again, with a new type. A backend that merged would still hold a and c.
    Env::Await(doc.SetAsync({{"b", "two"}}));
    EXPECT_EQ(Env::Await(doc.GetSnapshotAsync()).ToDictionary(), (DataMap{{"b", "two"}}));
}

TEST_P(DocumentDatabaseConformance, UpdateChangesOnlyTheNamedFieldsOfAnExistingDocument)
{
    auto doc = database->Collection("Things").Document("one");
    Env::Await(doc.SetAsync({{"a", 1}, {"b", 2}}));
    // One field is changed and one is new, so an update may add fields; a, which is not named, has
    // to stay.
    Env::Await(doc.UpdateAsync({{"b", 20}, {"c", "new"}}));
    EXPECT_EQ(Env::Await(doc.GetSnapshotAsync()).ToDictionary(), (DataMap{{"a", 1}, {"b", 20}, {"c", "new"}}));

    auto missing = database->Collection("Things").Document("absent");
    auto update = missing.UpdateAsync({{"a", 1}});
    // Runs the task to its end first, so that the failure is taken from Result, where its code can
    // be examined.
    Env::Finish(update);
    try {
        update.Result();
        FAIL() << "an update of a missing document succeeded";
    } catch (const DocumentDatabaseException& e) {
        EXPECT_EQ(e.Code(), DocumentErrorCode::NotFound);
    }
    // The failed update must not have created the document on its way.
    EXPECT_FALSE(Env::Await(missing.GetSnapshotAsync()).Exists());
}

TEST_P(DocumentDatabaseConformance, GetOfAMissingDocumentGivesAnEmptySnapshotWithoutFailing)
{
    auto snapshot = Env::Await(database->Collection("Settings").Document("Version").GetSnapshotAsync());
    EXPECT_FALSE(snapshot.Exists());
    // The id comes from the reference, since nothing is stored that could supply it. Reading
    // fields of such a snapshot has to work too, without throwing.
    EXPECT_EQ(snapshot.Id(), "Version");
    EXPECT_TRUE(snapshot.ToDictionary().empty());
    EXPECT_FALSE(snapshot.ContainsField("Version"));
}

TEST_P(DocumentDatabaseConformance, AddCreatesDocumentsWithDistinctGeneratedIds)
{
    auto collection = database->Collection("Entries").Document("Daily").Collection("2024-03-05");
    std::set<std::string> ids;
    for (int i = 0; i < 5; ++i) {
        auto ref = Env::Await(collection.AddAsync({{"n", i}}));
        EXPECT_EQ(ref.Id().size(), 20u);
        EXPECT_EQ(ref.CollectionPath(), "Entries/Daily/2024-03-05");
        ids.insert(ref.Id());
        // Looks the document up afresh by the reported id, which proves that the data was stored
        // under that same id.
        auto snapshot = Env::Await(collection.Document(ref.Id()).GetSnapshotAsync());
        EXPECT_EQ(snapshot.ToDictionary(), (DataMap{{"n", i}}));
    }
    // A set drops duplicates, so five entries mean five different ids.
    EXPECT_EQ(ids.size(), 5u);
}

TEST_P(DocumentDatabaseConformance, SubCollectionsOfDifferentDocumentsAreSeparate)
{
    // All three documents are called "p", and Daily and Weekly share a collection name. Only the
    // full path tells them apart, so a backend keyed on the last parts alone would mix them up.
    auto daily = database->Collection("Leaderboard").Document("Daily");
    Env::Await(daily.Collection("2024-03-05").Document("p").SetAsync({{"Points", 1}}));
    Env::Await(daily.Collection("2024-03-06").Document("p").SetAsync({{"Points", 2}}));
    Env::Await(database->Collection("Leaderboard")
                   .Document("Weekly")
                   .Collection("2024-03-05")
                   .Document("p")
                   .SetAsync({{"Points", 3}}));

    // The limit is well above the one expected result, so strays from the other collections would
    // show in the count.
    auto top = Env::Await(daily.Collection("2024-03-05").OrderByDescending("Points").Limit(10).GetSnapshotAsync());
    ASSERT_EQ(top.Count(), 1u);
    EXPECT_EQ(top.Documents()[0].GetValue("Points"), DocumentValue(1));
    // The document above a sub-collection need not exist.
    EXPECT_FALSE(Env::Await(daily.GetSnapshotAsync()).Exists());
}

TEST_P(DocumentDatabaseConformance, OrderedQueryGivesTheHighestFirstUpToTheLimit)
{
    auto players = database->Collection("Scores");
    struct Row {
        const char* id;
        DocumentValue points;
    };
    // Integers and doubles compare as numbers; a document without the field is left out.
    for (const auto& r : std::vector<Row>{{"a", 10}, {"b", 9.5}, {"c", 100}, {"d", -3}, {"e", 10.25}, {"f", 0}}) {
        Env::Await(players.Document(r.id).SetAsync({{"Points", r.points}, {"Session", 1}}));
    }
    Env::Await(players.Document("nopoints").SetAsync({{"Session", 50}}));

    auto top3 = Env::Await(players.OrderByDescending("Points").Limit(3).GetSnapshotAsync());
    // Compared as text, 9.5 would come before 100; as numbers the order is 100, 10.25, 10.
    EXPECT_EQ(Ids(top3), (std::vector<std::string>{"c", "e", "a"}));
    auto all = Env::Await(players.OrderByDescending("Points").Limit(100).GetSnapshotAsync());
    // A limit above the number of matches gives them all, and "nopoints" is still missing from the
    // six.
    EXPECT_EQ(Ids(all), (std::vector<std::string>{"c", "e", "a", "b", "f", "d"}));
    EXPECT_EQ(
        Env::Await(players.OrderByDescending("Session").Limit(1).GetSnapshotAsync()).Documents()[0].Id(), "nopoints");
    // A limit of zero means no documents, not an unlimited query.
    EXPECT_EQ(Env::Await(players.OrderByDescending("Points").Limit(0).GetSnapshotAsync()).Count(), 0u);
    EXPECT_EQ(
        Env::Await(database->Collection("Empty").OrderByDescending("Points").Limit(30).GetSnapshotAsync()).Count(), 0u);
}

TEST_P(DocumentDatabaseConformance, QueryFollowsRewritesOfTheOrderedField)
{
    // After the writes a has gone from 1 to 3 and b from 2 to 0, while c has lost Points because a
    // set replaces the whole document. A backend that keeps the ordered field apart from the
    // document must change or remove that entry on each write, or c and the old ranking would
    // reappear.
    auto players = database->Collection("Scores");
    Env::Await(players.Document("a").SetAsync({{"Points", 1}}));
    Env::Await(players.Document("b").SetAsync({{"Points", 2}}));
    Env::Await(players.Document("a").SetAsync({{"Points", 3}}));
    Env::Await(players.Document("b").UpdateAsync({{"Points", 0}}));
    Env::Await(players.Document("c").SetAsync({{"Points", 5}}));
    Env::Await(players.Document("c").SetAsync({{"Other", 5}}));
    auto all = Env::Await(players.OrderByDescending("Points").Limit(10).GetSnapshotAsync());
    EXPECT_EQ(Ids(all), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(all.Documents()[0].ToDictionary(), (DataMap{{"Points", 3}}));
}

TEST_P(DocumentDatabaseConformance, ServerTimestampBecomesTheServersTimeOfTheWrite)
{
    auto doc = database->Collection("Clock").Document("Now");
    // Taken just before and after the write, these bracket the time the server may fill in.
    auto before = Timestamp::Now();
    Env::Await(doc.SetAsync({{"Timestamp", DocumentValue::ServerTimestamp()},
        {"nested", DataMap{{"at", DocumentValue::ServerTimestamp()}}}}));
    auto after = Timestamp::Now();
    auto snapshot = Env::Await(doc.GetSnapshotAsync());
    auto written = snapshot.GetValue("Timestamp").AsTimestamp();
    // A second of slack covers a server clock that is not this machine's.
    EXPECT_GE(written.Seconds(), before.Seconds() - 1);
    EXPECT_LE(written.Seconds(), after.Seconds() + 1);
    // The placeholder must be replaced inside nested maps as well as at the top level.
    EXPECT_EQ(snapshot.GetValue("nested").AsMap().at("at").Type(), DocumentValueType::Timestamp);
}

TEST_P(DocumentDatabaseConformance, ResultsArriveLaterOnTheMainThread)
{
    auto doc = database->Collection("Things").Document("one");
    auto write = doc.SetAsync({{"a", 1}});
    // Holds even for a backend that could answer at once, so callers can attach a callback before
    // the task completes.
    EXPECT_FALSE(write.IsCompleted()) << "a result arrived inside the call";
    bool onMain = false;
    write.OnCompleted([&] { onMain = MainThreadQueue::IsMainThread(); });
    Env::Finish(write);
    EXPECT_TRUE(onMain);

    auto read = doc.GetSnapshotAsync();
    EXPECT_FALSE(read.IsCompleted());
    Env::Finish(read);
}

TEST_P(DocumentDatabaseConformance, DataOutlivesTheClient)
{
    Env::Await(database->Collection("Things").Document("kept").SetAsync({{"v", "still here"}}));
    // Lets outstanding work finish before the client is dropped and a second backend opens the
    // same folder.
    database->WaitIdle();
    database.reset();
    // The new client shares nothing with the old one but the folder, so the data must come from
    // storage and not from memory.
    auto reopened = std::make_shared<DocumentDatabase>(GetParam().make(env.folder));
    auto snapshot = Env::Await(reopened->Collection("Things").Document("kept").GetSnapshotAsync());
    EXPECT_EQ(snapshot.ToDictionary(), (DataMap{{"v", "still here"}}));
}

namespace {

// The order of the members matters: the mapping test below fills an Entry by position with a
// braced list.
struct Entry {
    std::string Id;
    std::string Name;
    int Level = 0;
    float Points = 0;
    double Ratio = 0;
    bool Flag = false;
    std::map<std::string, std::string> Tags;

    // Built on the first call and shared afterwards. Id is mapped as the document's id and not as
    // a field, so it is filled in on reading but not written among the fields.
    static const DocumentMapping<Entry>& Mapping()
    {
        static const auto mapping = DocumentMapping<Entry>()
                                        .DocumentId(&Entry::Id)
                                        .Field("Name", &Entry::Name)
                                        .Field("Level", &Entry::Level)
                                        .Field("Points", &Entry::Points)
                                        .Field("Ratio", &Entry::Ratio)
                                        .Field("Flag", &Entry::Flag)
                                        .Field("Tags", &Entry::Tags);
        return mapping;
    }
};

} // namespace

TEST_P(DocumentDatabaseConformance, MappedClassesStoreTheirMembersAndReceiveTheId)
{
    auto collection = database->Collection("Entries");
    // "ignored" must not be stored: the copy read back carries the generated id instead. 240.5 and
    // 0.25 are exact in binary, so storing them loses nothing.
    Entry e{"ignored", "Ada", 4, 240.5f, 0.25, true, {{"k", "v"}}};
    auto ref = Env::Await(collection.AddAsync(e));
    auto snapshot = Env::Await(ref.GetSnapshotAsync());
    EXPECT_FALSE(snapshot.ContainsField("Id"));
    EXPECT_EQ(snapshot.GetValue("Level").Type(), DocumentValueType::Integer);
    auto back = snapshot.ConvertTo<Entry>();
    EXPECT_EQ(back.Id, ref.Id());
    EXPECT_EQ(back.Name, "Ada");
    EXPECT_EQ(back.Level, 4);
    EXPECT_FLOAT_EQ(back.Points, 240.5f);
    EXPECT_TRUE(back.Flag);
    EXPECT_EQ(back.Tags, e.Tags);

    Env::Await(collection.Document("set").SetAsync(e));
    auto top = Env::Await(collection.OrderByDescending("Points").Limit(5).GetSnapshotAsync());
    ASSERT_EQ(top.Count(), 2u);
    // Both documents have equal Points, so their order is left open; the name is the same
    // whichever comes second.
    EXPECT_EQ(top.Documents()[1].ConvertTo<Entry>().Name, "Ada");
}

TEST_P(DocumentDatabaseConformance, AFieldOfTheWrongTypeFailsTheConversionOnly)
{
    auto collection = database->Collection("Entries");
    struct Case {
        const char* field;
        DocumentValue stored;
    };
    // Some of these are near misses: 4.5 is not whole, 2^40 does not fit a 32-bit int, 1 is a
    // number and not a bool, and the last Tags is a map whose value is not text.
    for (const auto& c : std::vector<Case>{{"Level", "four"}, {"Level", 4.5}, {"Level", std::int64_t(1) << 40},
             {"Points", "lots"}, {"Name", 7}, {"Flag", 1}, {"Tags", "x"}, {"Tags", DataMap{{"k", 1}}}}) {
        SCOPED_TRACE(c.field);
        auto doc = collection.Document("bad");
        // The same document is rewritten in each round, and as a set replaces everything, the bad
        // field of the round before is gone.
        Env::Await(doc.SetAsync({{"Ratio", 0.5}, {c.field, c.stored}}));
        auto snapshot = Env::Await(doc.GetSnapshotAsync());
        // The read itself succeeds; the mismatch shows only when the snapshot is converted.
        EXPECT_TRUE(snapshot.Exists());
        EXPECT_THROW(snapshot.ConvertTo<Entry>(), DocumentConversionException);
    }
}

TEST_P(DocumentDatabaseConformance, AValueOrNameTheServerCannotStoreFailsAsInvalidArgument)
{
    auto things = database->Collection("Things");
    // C3 opens a two-byte UTF-8 sequence, but 28 is a plain "(" and cannot continue it, so the
    // text is not valid UTF-8. It is tried both as a value and as a field name.
    const std::string broken = "\xC3\x28";
    EXPECT_EQ(Env::FailureCode(things.Document("a").SetAsync({{"x", broken}})), DocumentErrorCode::InvalidArgument);
    EXPECT_EQ(Env::FailureCode(things.Document("a").SetAsync({{broken, 1}})), DocumentErrorCode::InvalidArgument);
    // Neither rejected write may leave a document behind, not even an empty one.
    EXPECT_FALSE(Env::Await(things.Document("a").GetSnapshotAsync()).Exists());
    Env::Await(things.Document("a").SetAsync({{"x", "fine"}}));
    EXPECT_EQ(Env::FailureCode(things.Document("a").UpdateAsync({{"x", broken}})), DocumentErrorCode::InvalidArgument);
    // The rejected update leaves the stored value as it was.
    EXPECT_EQ(Env::Await(things.Document("a").GetSnapshotAsync()).ToDictionary(), (DataMap{{"x", "fine"}}));
}

TEST_P(DocumentDatabaseConformance, InjectedFaultsActAlikeOnEveryBackend)
{
    auto doc = database->Collection("Things").Document("one");
    Env::Await(doc.SetAsync({{"a", 1}}));

    CloudFaults failing;
    // Only set and query are made to fail, so the get below still works and can show that the
    // failed set left a at 1.
    failing.failing = CloudFaults::ParseOperations("set,query");
    database->SetFaults(failing);
    EXPECT_EQ(Env::FailureCode(doc.SetAsync({{"a", 2}})), DocumentErrorCode::Internal);
    EXPECT_EQ(Env::FailureCode(database->Collection("Things").OrderByDescending("a").Limit(5).GetSnapshotAsync()),
        DocumentErrorCode::Internal);
    EXPECT_EQ(Env::Await(doc.GetSnapshotAsync()).ToDictionary(), (DataMap{{"a", 1}}));

    CloudFaults offline;
    offline.unreachable = true;
    offline.unreachableTimeoutSeconds = 4;
    database->SetFaults(offline);
    auto get = doc.GetSnapshotAsync();
    // At 3.9 of the 4 seconds the call must still be waiting; FailureCode then runs it past the
    // timeout.
    FrameLoop::RunFor(3.9);
    EXPECT_FALSE(get.IsCompleted());
    EXPECT_EQ(Env::FailureCode(get), DocumentErrorCode::Unavailable);

    CloudFaults slow;
    slow.latencySeconds = 3;
    // The new faults replace the old ones as a whole: the database is reachable again, only slow.
    database->SetFaults(slow);
    auto late = doc.GetSnapshotAsync();
    // With the backend's own work finished, the delay alone holds the result back, still pending
    // at 2.9 of 3 seconds.
    database->WaitIdle();
    FrameLoop::RunFor(2.9);
    EXPECT_FALSE(late.IsCompleted());
    EXPECT_EQ(Env::Await(late).ToDictionary(), (DataMap{{"a", 1}}));
}

TEST_P(DocumentDatabaseConformance, DoublesAtTheEdgesOfTheirRangeComeBackBitForBit)
{
    // These catch a backend that stores doubles as short text: 0.1 + 0.2 is not the double 0.3 and
    // needs 17 digits, the infinities have no JSON number, and 30.0 could come back as an integer.
    const std::vector<double> values = {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
        std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(), 0.1 + 0.2, 1e300, -1e-300,
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 30.0};
    DataMap fields;
    DataMap nested;
    for (std::size_t i = 0; i < values.size(); ++i) {
        fields["v" + std::to_string(i)] = values[i];
        nested["v" + std::to_string(i)] = values[i];
    }
    // Kept out of the list because NaN is unequal to itself, so the equality checks below could
    // not pass for it.
    fields["nan"] = std::numeric_limits<double>::quiet_NaN();
    fields["nested"] = nested;
    auto doc = database->Collection("Things").Document("edges");
    Env::Await(doc.SetAsync(fields));
    auto back = Env::Await(doc.GetSnapshotAsync());
    for (std::size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(values[i]);
        auto top = back.GetValue("v" + std::to_string(i));
        // Checked before the value is read, so a 30.0 that has turned into an integer stops the
        // test here.
        ASSERT_EQ(top.Type(), DocumentValueType::Double);
        EXPECT_EQ(top.AsDouble(), values[i]);
        EXPECT_EQ(back.GetValue("nested").AsMap().at("v" + std::to_string(i)).AsDouble(), values[i]);
    }
    EXPECT_TRUE(std::isnan(back.GetValue("nan").AsDouble()));
}
