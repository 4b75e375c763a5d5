/*
 * Pins down the text rules of ValueText: which spellings each type accepts, what unreadable text
 * turns into, and how values are written back. Bools and numbers fall back to false or zero, while
 * enum names and out-of-range integers throw. The last test repeats key conversions under a comma
 * locale to show that the global locale has no say in them.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <locale>

#include "data/KeyName.h"
#include "data/ValueText.h"

TEST(ValueText, BooleansTakeEitherWordInAnyCase)
{
    // Surrounding whitespace is ignored, but the rest must be exactly one of the two words; "1"
    // and "yes" count as false.
    struct Case {
        const char* text;
        bool value;
    } cases[] = {{"True", true}, {"true", true}, {" FALSE ", false}, {"tRuE\n", true}, {"", false}, {"1", false},
        {"yes", false}, {"Truee", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(ValueText::ChangeType<bool>(c.text), c.value) << c.text;
    }
}

TEST(ValueText, IntegersTakeASignAndDigitsOnly)
{
    // The whole text has to fit: "2.0" and "1,000" give 0, not the 2 or 1 that a prefix parse
    // would return.
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"2", 2}, {"-7", -7}, {"+15", 15}, {" 30 ", 30}, {"2.0", 0}, {"", 0}, {"abc", 0}, {"1,000", 0},
        {"+-3", 0}, {"- 3", 0}, {"0x10", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(ValueText::ChangeType<int>(c.text), c.value) << c.text;
    }
    // One above the largest int. The 64-bit reading below takes far larger values.
    EXPECT_THROW(ValueText::ChangeType<int>("2147483648"), std::out_of_range);
    EXPECT_EQ(ValueText::ChangeType<std::int64_t>("638403048000000000"), 638403048000000000);
}

TEST(ValueText, NumbersUseAPointAndAllowGroupSeparators)
{
    // Commas are dropped, so "1,000.5" reads as 1000.5. Any leftover character zeroes the whole
    // value: "2.5f" gives 0, not 2.5.
    struct Case {
        const char* text;
        double value;
    } cases[] = {{"0.5", 0.5}, {"2.0", 2.0}, {"2", 2.0}, {"-1.25", -1.25}, {".5", 0.5}, {"1,000.5", 1000.5},
        {"1e3", 1000.0}, {" 3.5 ", 3.5}, {"abc", 0}, {"", 0}, {"inf", 0}, {"nan", 0}, {"1.5.2", 0}, {"2.5f", 0},
        {"1e", 0}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ValueText::ChangeType<double>(c.text), c.value) << c.text;
        EXPECT_FLOAT_EQ(ValueText::ChangeType<float>(c.text), static_cast<float>(c.value)) << c.text;
    }
}

TEST(ValueText, FloatsAreWrittenAsShortAsTheyReadBack)
{
    EXPECT_EQ(ValueText::FromFloat(2.0f), "2");
    EXPECT_EQ(ValueText::FromFloat(2.5f), "2.5");
    // 0.1f is not exactly 0.1, yet "0.1" is enough to read the same float back, so no further
    // digits are written.
    EXPECT_EQ(ValueText::FromFloat(0.1f), "0.1");
    EXPECT_EQ(ValueText::FromObject(true), "True");
    EXPECT_EQ(ValueText::FromObject(false), "False");
    EXPECT_EQ(ValueText::FromObject(42), "42");
    EXPECT_EQ(ValueText::FromObject(KeyName::FirstPlay), "FirstPlay");
}

TEST(ValueText, EnumerationsParseByExactMemberName)
{
    EXPECT_EQ(ValueText::CastEnum<KeyName>("ResultCount"), KeyName::ResultCount);
    EXPECT_THROW(ValueText::CastEnum<KeyName>("resultcount"), std::invalid_argument);
    EXPECT_THROW(ValueText::CastEnum<KeyName>(""), std::invalid_argument);
    // Digits are not taken as an enumerator's underlying value.
    EXPECT_THROW(ValueText::CastEnum<KeyName>("2"), std::invalid_argument);
}

namespace {

// Swaps point and comma and groups digits by three, so a stream using it would write 1234.5 as
// "1.234,5".
struct CommaNumbers : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

} // namespace

TEST(ValueText, ACommaLocaleChangesNothing)
{
    // Take a real comma locale for the C library when the system has one.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    std::locale::global(std::locale(std::locale::classic(), new CommaNumbers));
    EXPECT_DOUBLE_EQ(ValueText::ChangeType<double>("0.5"), 0.5);
    EXPECT_FLOAT_EQ(ValueText::ChangeType<float>("2.5"), 2.5f);
    // With the comma dropped the text is "05", hence 5 and not 0.5.
    EXPECT_EQ(ValueText::ChangeType<float>("0,5"), 5.0f); // "," only ever groups digits
    EXPECT_EQ(ValueText::FromFloat(2.5f), "2.5");
    EXPECT_EQ(ValueText::FromDouble(1234.5), "1234.5");
    EXPECT_EQ(ValueText::ChangeType<int>("1234"), 1234);
    // Puts the process-wide locales back for the tests that follow.
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
}
