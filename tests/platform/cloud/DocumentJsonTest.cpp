#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/cloud/DocumentConversionException.h"
#include "platform/cloud/DocumentJson.h"
#include "platform/cloud/DocumentMapping.h"

namespace {

std::string DeepMaps(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += R"({"a": ["m", )";
    }
    text += "{}";
    for (int i = 0; i < depth; ++i) {
        text += "]}";
    }
    return text;
}

TEST(DocumentJson, StoredValuesThatDoNotFitTheirTypeAreMalformed)
{
    const std::string bad[] = {
        R"({"x": ["i", 1.5]})",
        R"({"x": ["i", 1e300]})",
        R"({"x": ["i", 18446744073709551615]})",
        R"({"x": ["t", 1, 0.5]})",
        R"({"x": ["t", 1, 4294967296]})",
        R"({"x": ["t", 1, -1]})",
        R"({"x": ["t", 1e30, 0]})",
        R"({"x": ["d", "lots"]})",
        R"({"x": ["b", 1]})",
        R"({"x": ["s", ["a"]]})",
        R"({"x": ["m", 1]})",
        R"({"x": ["n", null]})",
        R"({"x": "bare"})",
        R"({"x": {"a": ["i", 1]}})",
        R"({"x": []})",
        R"([["i", 1]])",
        R"({"x": ["i", 1]} {})",
        std::string(R"({"x": ["i", 1]})") + '\0' + "{}",
        R"({"x": ["t", 1, 2, 3]})",
        R"({"x": ["s", "\udc00"]})",
        R"({"x": ["s", "\ud800"]})",
        "{\"x\": [\"s\", \"\xC0\x80\"]}",
        // Raw bytes that are no UTF-8: a surrogate half, past U+10FFFF, an overlong form, a
        // lone continuation byte, a form cut short inside a text and at the very end.
        "{\"x\": [\"s\", \"abcdefgh\xED\xA0\x80\"]}",
        "{\"x\": [\"s\", \"\xF4\x90\x80\x80\"]}",
        "{\"x\": [\"s\", \"\xE0\x80\x80\"]}",
        "{\"x\": [\"s\", \"\x80\"]}",
        "{\"x\": [\"s\", \"\xE2\x82\"]}",
        "{\"x\": [\"s\", \"a\"]}\xE2\x82",
        DeepMaps(200000),
    };
    for (const auto& text : bad) {
        try {
            DocumentJson::Decode(text);
            ADD_FAILURE() << text.substr(0, 60) << " decoded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("malformed"), std::string::npos) << e.what();
        }
    }
    // The edges of the types still read.
    auto edges = DocumentJson::Decode(
        R"({"i": ["i", -9223372036854775808], "t": ["t", -62135596800, 999999999], "n": ["d", "-Infinity"]})");
    EXPECT_EQ(edges.at("i").AsInteger(), INT64_MIN);
    EXPECT_EQ(edges.at("t").AsTimestamp().Nanoseconds(), 999999999);
    EXPECT_LT(edges.at("n").AsDouble(), 0);
    EXPECT_NO_THROW(DocumentJson::Decode(DeepMaps(100)));
    // Texts keep what their escapes name, and a file may start with its encoding's mark.
    auto texts = DocumentJson::Decode("\xEF\xBB\xBF"
                                      R"({"s": ["s", "a\u0000b\ud83d\ude00\u00e9"]})");
    EXPECT_EQ(texts.at("s").AsString(), std::string("a\0b\xF0\x9F\x98\x80\xC3\xA9", 9));
}

TEST(DocumentJson, RawTextsOfEveryWidthReadWhereverTheyFallAndTheDocumentEndsWithItsView)
{
    // One, two, three and four bytes a character, at every offset from a run of ASCII.
    const std::string wide = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    for (std::size_t pad = 0; pad < 10; ++pad) {
        SCOPED_TRACE(pad);
        const std::string text = std::string(pad, 'x') + wide;
        EXPECT_EQ(DocumentJson::Decode(R"({"s": ["s", ")" + text + "\"]}").at("s").AsString(), text);
    }
    // Read from a larger buffer, the document is the view's bytes and no more.
    const std::string buffer = R"({"a": ["i", 1]}{"b": ["i", 2]})";
    EXPECT_EQ(DocumentJson::Decode(std::string_view(buffer).substr(0, 15)), (DataMap{{"a", 1}}));
    EXPECT_THROW(DocumentJson::Decode(std::string_view(buffer).substr(0, 14)), std::runtime_error);
}

struct Scored {
    std::string Id;
    float Points = 0;
    double Exact = 0;
    static const DocumentMapping<Scored>& Mapping()
    {
        static const auto mapping = DocumentMapping<Scored>()
                                        .DocumentId(&Scored::Id)
                                        .Field("Points", &Scored::Points)
                                        .Field("Exact", &Scored::Exact);
        return mapping;
    }
};

TEST(DocumentJson, NumbersReadAsTheirTextSaysWhateverTheirForm)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        // Zeros with a large exponent used to read as tiny numbers of either sign.
        {"0e282", 0.0},
        {"0.0e300", 0.0},
        {"-0e300", -0.0},
        // Too small for a double is its nearest, zero.
        {"1e-400", 0.0},
        {"-2.4e-324", -0.0},
        {"4.9e-324", 4.9406564584124654e-324},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"0.1", 0.1},
        {"18446744073709551616", 18446744073709551616.0},
        {"-9223372036854775809", -9223372036854775809.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const double read = DocumentJson::Decode(std::string(R"({"x": ["d", )") + c.text + "]}").at("x").AsDouble();
        EXPECT_EQ(read, c.value);
        EXPECT_EQ(std::signbit(read), std::signbit(c.value));
    }
    EXPECT_EQ(DocumentJson::Decode(R"({"x": ["i", -9223372036854775808]})").at("x").AsInteger(), INT64_MIN);
    for (const char* beyond : {"1e400", "-1.7976931348623159e308"}) {
        EXPECT_THROW(DocumentJson::Decode(std::string(R"({"x": ["d", )") + beyond + "]}"), std::runtime_error)
            << beyond;
    }
}

TEST(DocumentJson, ADoubleBeyondAFloatMemberIsAConversionError)
{
    EXPECT_THROW(Scored::Mapping().FromData("id", {{"Points", 1e300}}), DocumentConversionException);
    EXPECT_EQ(Scored::Mapping().FromData("id", {{"Exact", 1e300}}).Exact, 1e300);
    EXPECT_EQ(Scored::Mapping().FromData("id", {{"Points", 2.5}}).Points, 2.5f);
}

} // namespace
