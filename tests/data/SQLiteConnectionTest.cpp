/*
 * Checks the typed layer over SQLite against a real database file: making tables from a layout,
 * storing and finding rows as structs, binding values and reading scalars. Item and Keyed describe
 * their columns through Layout(), and the connection's templates build their statements and map
 * rows from that. CreateTable comes before typed row calls in each test that uses them. The last
 * two tests open connections of their own to look at the file and the memory used.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <sqlite3.h>

#include "data/SQLiteConnection.h"
#include "tests/support/TempDir.h"

namespace {

// Covers the column kinds: a key the database numbers, a unique text, a float and a date. "When"
// is an SQL keyword, so handwritten statements must quote it.
struct Item {
    int Id = 0;
    std::string Name;
    float Weight = 0;
    DateTime When;

    static const SQLiteTable<Item>& Layout()
    {
        static const SQLiteTable<Item> table{"ItemTable",
            {
                MakeColumn("Id", &Item::Id, SQLITE_COLUMN_PRIMARY_KEY | SQLITE_COLUMN_AUTO_INCREMENT),
                MakeColumn("Name", &Item::Name, SQLITE_COLUMN_UNIQUE),
                MakeColumn("Weight", &Item::Weight),
                MakeColumn("When", &Item::When),
            }};
        return table;
    }
};

// The key is a text supplied by the caller, so nothing is numbered or written back.
struct Keyed {
    std::string Key;
    std::string Value;

    static const SQLiteTable<Keyed>& Layout()
    {
        static const SQLiteTable<Keyed> table{"KeyedTable",
            {MakeColumn("Key", &Keyed::Key, SQLITE_COLUMN_PRIMARY_KEY), MakeColumn("Value", &Keyed::Value)}};
        return table;
    }
};

class SQLiteConnectionTest : public ::testing::Test {
protected:
    // Must stay declared before db: members are built in this order, and db takes its path from
    // dir. Destruction runs the other way, so the connection closes first.
    TempDir dir;
    SQLiteConnection db{dir.Path() / "nested-name.db"};

    std::set<std::string> Columns(const std::string& table)
    {
        std::set<std::string> names;
        db.ForEachRow("pragma table_info(" + table + ")", {}, [&](const SQLiteRow& row) {
            std::string type = row.Value(2).AsText();
            for (auto& c : type) {
                // tolower is undefined for negative values, which a plain char may hold, hence the
                // cast.
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            names.insert(row.Value(1).AsText() + ":" + type);
            return true;
        });
        return names;
    }
};

} // namespace

TEST_F(SQLiteConnectionTest, CreatesTheTableFromTheLayout)
{
    db.CreateTable<Item>();
    EXPECT_EQ(
        Columns("ItemTable"), (std::set<std::string>{"Id:integer", "Name:varchar", "Weight:float", "When:bigint"}));
    // A unique column gets its own index, named after table and column.
    EXPECT_EQ(db.ExecuteScalar("select count(*) from sqlite_master where type='index' and name='ItemTable_Name'"), 1);
}

TEST_F(SQLiteConnectionTest, AddsMissingColumnsAndKeepsRows)
{
    // An older table lacking Weight and When but holding a column the layout does not know. The
    // missing ones are added, while Extra and its content stay.
    db.Execute("create table ItemTable(Id integer primary key autoincrement not null, Name varchar, Extra varchar)");
    db.Execute("insert into ItemTable(Name, Extra) values ('old', 'kept')");
    db.CreateTable<Item>();
    db.CreateTable<Item>(); // a second start changes nothing
    EXPECT_EQ(Columns("ItemTable"),
        (std::set<std::string>{"Id:integer", "Name:varchar", "Extra:varchar", "Weight:float", "When:bigint"}));
    auto old = db.FindFirst<Item>({{"Name", "old"}});
    ASSERT_TRUE(old);
    EXPECT_EQ(old->Id, 1);
    EXPECT_EQ(old->Weight, 0.0f); // NULL reads as zero
    EXPECT_EQ(db.ExecuteScalar("select count(*) from ItemTable where Extra='kept'"), 1);
}

TEST_F(SQLiteConnectionTest, RowOperationsByPrimaryKey)
{
    db.CreateTable<Item>();
    Item a{0, "a", 1.5f, DateTime(2024, 1, 8)};
    Item b{0, "b", 2.5f, DateTime(2024, 1, 9)};
    db.Insert(a);
    db.Insert(b);
    EXPECT_EQ(a.Id, 1); // the key the database chose is written back
    EXPECT_EQ(b.Id, 2);
    // A broken constraint surfaces as an exception, and the two rows above remain.
    EXPECT_THROW(db.Insert(Item{0, "a", 0, {}}), SQLiteException); // unique name

    b.Weight = 7.25f;
    EXPECT_EQ(db.Update(b), 1);
    EXPECT_EQ(db.FindFirst<Item>({{"Id", 2}})->Weight, 7.25f);
    // Updating a key that does not exist changes 0 rows; it does not insert one.
    EXPECT_EQ(db.Update(Item{99, "none", 0, {}}), 0);

    // Id 1 exists, so its row is replaced and the count stays at 2.
    db.InsertOrReplace(Item{1, "a2", 3, DateTime(2024, 1, 10)});
    EXPECT_EQ(db.ExecuteScalar("select count(*) from ItemTable"), 2);
    EXPECT_EQ(db.FindFirst<Item>({{"Id", 1}})->Name, "a2");

    db.CreateTable<Keyed>();
    db.InsertOrReplace(Keyed{"k", "1"});
    db.InsertOrReplace(Keyed{"k", "2"});
    EXPECT_EQ(db.FindFirst<Keyed>({{"Key", "k"}})->Value, "2");
}

TEST_F(SQLiteConnectionTest, FindsByEveryConditionAndRejectsUnknownColumns)
{
    db.CreateTable<Item>();
    db.Insert(Item{0, "a", 1, DateTime(2024, 1, 8)});
    db.Insert(Item{0, "b", 1, DateTime(2024, 1, 9)});
    // Conditions are joined with "and": both rows weigh 1, and only the date picks out "b".
    auto found = db.FindFirst<Item>({{"Weight", 1.0}, {"When", DateTime(2024, 1, 9)}});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Name, "b");
    EXPECT_EQ(found->When, DateTime(2024, 1, 9));
    EXPECT_FALSE(db.FindFirst<Item>({{"Name", "c"}}));
    // A column name cannot be bound like a value, so one that the layout lacks is refused.
    EXPECT_THROW(db.FindFirst<Item>({{"Name; drop table ItemTable", "x"}}), std::invalid_argument);
}

TEST_F(SQLiteConnectionTest, ValuesAreBoundNeverSpliced)
{
    db.CreateTable<Keyed>();
    // Joined into a statement, this text would close the literal and drop the table. Bound, it is
    // just a key that can be stored and found again.
    const std::string hostile = "x'); drop table KeyedTable; --";
    db.Insert(Keyed{hostile, "it's \"quoted\""});
    EXPECT_EQ(db.FindFirst<Keyed>({{"Key", hostile}})->Value, "it's \"quoted\"");
    EXPECT_EQ(db.Execute("update KeyedTable set Value=? where Key=?", {"v", hostile}), 1);
    EXPECT_EQ(db.ExecuteScalar("select count(*) from KeyedTable where Value=?", {"v"}), 1);
    // Two placeholders with one value is an error; SQLite by itself would take the second as NULL.
    EXPECT_THROW(db.Execute("update KeyedTable set Value=? where Key=?", {"only one"}), SQLiteException);
}

TEST_F(SQLiteConnectionTest, QueriesMapColumnsByNameAndScalarsDefaultToZero)
{
    db.CreateTable<Item>();
    for (int i = 1; i <= 5; ++i) {
        db.Insert(Item{0, "n" + std::to_string(i), static_cast<float>(i), DateTime(2024, 1, i)});
    }
    // From the 3rd on, newest first, the rows are n5, n4 and n3.
    auto rows = db.Query<Item>(
        R"(select Name, "When" from ItemTable where "When">=? order by "When" desc)", {DateTime(2024, 1, 3)});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Name, "n5");
    // A member whose column is not in the result keeps its default.
    EXPECT_EQ(rows[0].Id, 0); // not selected
    EXPECT_EQ(rows[2].When, DateTime(2024, 1, 3));
    EXPECT_EQ(db.QueryFirst<Item>("select * from ItemTable order by Weight desc")->Name, "n5");
    EXPECT_FALSE(db.QueryFirst<Item>("select * from ItemTable where Weight>?", {100}));

    EXPECT_EQ(db.ExecuteScalar("select sum(Weight) from ItemTable"), 15);
    EXPECT_EQ(db.ExecuteScalar("select sum(Weight) from ItemTable where Id<0"), 0); // NULL
    EXPECT_EQ(db.ExecuteScalar("select Id from ItemTable where Id<0"), 0); // no row
    // Dates are stored as tick integers.
    EXPECT_EQ(db.ExecuteScalar(R"(select "When" from ItemTable where Name='n1')"), DateTime(2024, 1, 1).Ticks());
    EXPECT_THROW(db.Execute("select * from NoSuchTable"), SQLiteException);
}

TEST(SQLiteConnection, OpenCreatesTheFileAndFailsClearlyWithoutAFolder)
{
    TempDir dir;
    {
        SQLiteConnection db(dir.Path() / "new.db");
        db.Execute("create table T(a)");
    }
    // The block above has closed the connection, so the file must remain without it.
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "new.db"));
    try {
        SQLiteConnection db(dir.Path() / "missing" / "x.db");
        FAIL() << "opened a file in a missing folder";
    } catch (const SQLiteException& e) {
        // The message has to name the path, so that a log tells which file could not be opened.
        EXPECT_NE(std::string(e.what()).find("missing"), std::string::npos) << e.what();
    }
}

TEST(SQLiteConnection, AFirstReadTakesMemoryForThePagesItReadsNotABlockOfThem)
{
    TempDir dir;
    {
        // The first connection is closed before measuring, so that its page cache is out of the
        // count and the second one has to read from the file.
        SQLiteConnection db(dir.Path() / "small.db");
        db.Execute("create table T(a)");
        db.Execute("insert into T values (1)");
    }
    SQLiteConnection db(dir.Path() / "small.db");
    // Taken after opening, so that only what the read itself needs is counted. The limit below,
    // ten pages or 40960 bytes, lies well between two pages and a block of twenty.
    const auto before = sqlite3_memory_used();
    EXPECT_EQ(db.ExecuteScalar("select count(*) from T"), 1);
    // Two pages are read (the schema's and the table's); a block for twenty would be
    // over 80 KB, each page of it touched.
    EXPECT_LT(sqlite3_memory_used() - before, 10 * 4096);
}
