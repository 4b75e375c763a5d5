#include <gtest/gtest.h>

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

TEST(DocumentJson, ADoubleBeyondAFloatMemberIsAConversionError)
{
    EXPECT_THROW(Scored::Mapping().FromData("id", {{"Points", 1e300}}), DocumentConversionException);
    EXPECT_EQ(Scored::Mapping().FromData("id", {{"Exact", 1e300}}).Exact, 1e300);
    EXPECT_EQ(Scored::Mapping().FromData("id", {{"Points", 2.5}}).Points, 2.5f);
}

} // namespace
