#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextTableFixture.h"
#include "localisation/LocalizeCsvParser.h"

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;

namespace {

class LocalizeCsvParserTest : public TextTableFixture {
protected:
    LocalizeCsvParser parser;
};

const std::string HEADER = "id\tname\ten\tja\tzh";

} // namespace

TEST_F(LocalizeCsvParserTest, EachLanguageReadsItsColumnAndOtherValuesReadEnglish)
{
    WriteTable(HEADER + "\n1\tHELLO\tHello\tKonnichiwa\tNihao\n2\tBYE\tBye\tSayonara\tZaijian\n");

    EXPECT_THAT(
        parser.GetTextDictionary(EnumLanguageSetting::English), UnorderedElementsAre(Pair(1, "Hello"), Pair(2, "Bye")));
    EXPECT_THAT(parser.GetTextDictionary(EnumLanguageSetting::Japanese),
        UnorderedElementsAre(Pair(1, "Konnichiwa"), Pair(2, "Sayonara")));
    EXPECT_THAT(parser.GetTextDictionary(EnumLanguageSetting::Chinese),
        UnorderedElementsAre(Pair(1, "Nihao"), Pair(2, "Zaijian")));
    EXPECT_THAT(parser.GetNameDictionary(), UnorderedElementsAre(Pair(1, "HELLO"), Pair(2, "BYE")));
    // Values outside the enum read the English column instead of failing, so an unknown language
    // number still gives texts.
    for (int notAMember : {0, 4, 7, -1}) {
        EXPECT_EQ(parser.GetTextDictionary(static_cast<EnumLanguageSetting>(notAMember)).at(1), "Hello")
            << "language value " << notAMember;
    }
}

TEST_F(LocalizeCsvParserTest, EveryLineEndingReadsTheSameRows)
{
    struct Case {
        const char* name;
        std::string table;
    };
    // Each table holds the same two rows. CRLF has to count as one break: taken as two, it would
    // leave an empty line after each row, which the parser refuses. The break after the last row
    // is optional.
    const std::vector<Case> cases = {
        {"LF", HEADER + "\n1\tA\ta\n2\tB\tb\n"},
        {"CR", HEADER + "\r1\tA\ta\r2\tB\tb\r"},
        {"CRLF", HEADER + "\r\n1\tA\ta\r\n2\tB\tb\r\n"},
        {"mixed", HEADER + "\r\n1\tA\ta\r2\tB\tb\n"},
        {"no break at the end", HEADER + "\n1\tA\ta\n2\tB\tb"},
    };
    for (const auto& c : cases) {
        WriteTable(c.table);
        EXPECT_THAT(
            parser.GetTextDictionary(EnumLanguageSetting::English), UnorderedElementsAre(Pair(1, "a"), Pair(2, "b")))
            << c.name;
    }
}

TEST_F(LocalizeCsvParserTest, TextsAreTakenAsWrittenExceptBackslashN)
{
    // Row 1 has a backslash and an n in the file, which become a line break. Row 4 has two
    // backslashes and an n: the first stays and the second joins the n, since a doubled backslash
    // is no escape of its own. In row 5 the two fields beyond zh are ignored.
    WriteTable(HEADER +
        "\n"
        "1\tA\ta\\nb\n"
        "2\tB\t\tjp\n" // an empty field between two TABs counts as a field
        "3\tC\t  spaced  \n" // no trimming
        "4\tD\tback\\\\n\n" // backslash, backslash, n
        "5\tE\tone\tjp\tcn\textra\tmore\n"
        "6\tF\t\\\n"); // a lone backslash at the end
    auto dict = parser.GetTextDictionary(EnumLanguageSetting::English);
    EXPECT_EQ(dict.at(1), "a\nb");
    EXPECT_EQ(dict.at(2), "");
    EXPECT_EQ(dict.at(3), "  spaced  ");
    EXPECT_EQ(dict.at(4), "back\\\n");
    EXPECT_EQ(dict.at(5), "one");
    EXPECT_EQ(dict.at(6), "\\");

    // This needs a table of its own, because rows such as 1 above have no Japanese column and
    // would make the Japanese read throw. The empty English field still holds its place, so jp
    // stays in the Japanese column.
    WriteTable(HEADER + "\n2\tB\t\tjp\n");
    EXPECT_EQ(parser.GetTextDictionary(EnumLanguageSetting::Japanese).at(2), "jp");
}

TEST_F(LocalizeCsvParserTest, TheHeaderIsNeverParsedEvenWhenItLooksLikeARow)
{
    // Were the header read as a row, id 1 would appear twice and the load would fail.
    WriteTable("1\tHEADER\tfrom the header\n1\tA\tfrom the row\n");
    EXPECT_THAT(parser.GetTextDictionary(EnumLanguageSetting::English), UnorderedElementsAre(Pair(1, "from the row")));

    // A table with nothing but a header is valid and gives an empty dictionary.
    WriteTable("not\ta\theader with \"\\n\n");
    EXPECT_TRUE(parser.GetTextDictionary(EnumLanguageSetting::English).empty());
}

TEST_F(LocalizeCsvParserTest, IdsAcceptASignAndWhiteSpaceAroundTheDigits)
{
    // Ids in the table may carry a sign, while LocalizeManager's lookup by name refuses one, as in
    // "+92".
    WriteTable(HEADER + "\n 7 \tA\tseven\n+8\tB\teight\n-9\tC\tminus nine\n");
    EXPECT_THAT(parser.GetTextDictionary(EnumLanguageSetting::English),
        UnorderedElementsAre(Pair(7, "seven"), Pair(8, "eight"), Pair(-9, "minus nine")));
}

TEST_F(LocalizeCsvParserTest, AShortRowLoadsOnlyTheColumnsItHas)
{
    WriteTable(HEADER + "\n1\tA\tHello\tKonnichiwa\tNihao\n2\tB\tBye\n");
    EXPECT_EQ(parser.GetTextDictionary(EnumLanguageSetting::English).at(2), "Bye");
    for (auto language : {EnumLanguageSetting::Japanese, EnumLanguageSetting::Chinese}) {
        EXPECT_THAT([&] { parser.GetTextDictionary(language); },
            ::testing::ThrowsMessage<std::runtime_error>(AllOf(HasSubstr("line 3"), HasSubstr("3 fields"))));
    }
}

TEST_F(LocalizeCsvParserTest, AMalformedTableFailsNamingTheLineAndTheFault)
{
    struct Case {
        const char* name;
        std::string table;
        std::vector<std::string> message;
    };
    const std::vector<Case> cases = {
        {"empty line inside", HEADER + "\n1\tA\ta\n\n2\tB\tb\n", {"line 3", "empty line"}},
        {"empty line before the end", HEADER + "\n1\tA\ta\n\n", {"line 3", "empty line"}},
        {"two CRs at the end", HEADER + "\r1\tA\ta\r\r", {"line 3", "empty line"}},
        {"CRLF then an empty CRLF line", HEADER + "\r\n1\tA\ta\r\n\r\n", {"line 3", "empty line"}},
        {"empty id", HEADER + "\n1\tA\ta\n\tB\tb\n", {"line 3", "id is empty"}},
        {"blank id", HEADER + "\n  \tB\tb\n", {"line 2", "id is blank"}},
        {"word as id", HEADER + "\nabc\tB\tb\n", {"line 2", "\"abc\" is not a number"}},
        {"trailing letters", HEADER + "\n5x\tB\tb\n", {"line 2", "\"5x\""}},
        {"two numbers", HEADER + "\n1 2\tB\tb\n", {"line 2", "\"1 2\""}},
        {"two signs", HEADER + "\n+-3\tB\tb\n", {"line 2", "\"+-3\""}},
        {"beyond 32 bits", HEADER + "\n4294967297\tB\tb\n", {"line 2", "\"4294967297\""}},
        {"terminal controls in the id", HEADER + "\n\x1b[2J7\x07\xff\tB\tb\n", {"line 2", "\"\\x1b[2J7\\x07\\xff\""}},
        {"too few fields", HEADER + "\n1\tA\n", {"line 2", "2 fields", "column 2"}},
        {"duplicate id", HEADER + "\n5\tA\ta\n6\tB\tb\n+5\tC\tc\n", {"line 4", "id 5", "first on line 2"}},
    };
    for (const auto& c : cases) {
        WriteTable(c.table);
        try {
            parser.GetTextDictionary(EnumLanguageSetting::English);
            // Without this a table that loads would go unnoticed, since the other checks sit in
            // the catch block.
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const std::runtime_error& e) {
            for (const auto& part : c.message) {
                EXPECT_THAT(e.what(), HasSubstr(part)) << c.name;
            }
            // Shown on a terminal: no byte of it may act as a control.
            for (unsigned char ch : std::string(e.what())) {
                // The bytes are read as unsigned, so 0xff compares as 255 and not as a negative
                // number. The range is printable ASCII; the parser stays in it by spelling other
                // bytes out, as in \x1b.
                EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << c.name << ": byte " << int(ch);
            }
        }
    }
}

TEST_F(LocalizeCsvParserTest, AMissingTableFails)
{
    RemoveTable();
    // The message names the asset without its .tsv extension.
    EXPECT_THAT([&] { parser.GetTextDictionary(EnumLanguageSetting::English); },
        ::testing::ThrowsMessage<std::runtime_error>(HasSubstr("TextAsset/LocalizeTsv is missing")));
}
