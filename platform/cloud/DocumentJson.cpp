#include "platform/cloud/DocumentJson.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include "platform/core/JsonText.h"
#include "platform/core/Utf8.h"

using nlohmann::json;

namespace {

json EncodeMap(const DataMap& data);

json EncodeValue(const DocumentValue& v)
{
    switch (v.Type()) {
    case DocumentValueType::Null: return json::array({"n"});
    case DocumentValueType::Boolean: return json::array({"b", v.AsBoolean()});
    case DocumentValueType::Integer: return json::array({"i", v.AsInteger()});
    case DocumentValueType::Double: {
        double d = v.AsDouble();
        // JSON has no words for these, so they travel as text.
        if (std::isnan(d)) {
            return json::array({"d", "NaN"});
        }
        if (std::isinf(d)) {
            return json::array({"d", d > 0 ? "Infinity" : "-Infinity"});
        }
        return json::array({"d", d});
    }
    case DocumentValueType::String: return json::array({"s", v.AsString()});
    case DocumentValueType::Map: return json::array({"m", EncodeMap(v.AsMap())});
    case DocumentValueType::Timestamp: {
        auto t = v.AsTimestamp();
        return json::array({"t", t.Seconds(), t.Nanoseconds()});
    }
    case DocumentValueType::ServerTimestamp: break;
    }
    throw std::invalid_argument("a server timestamp must be resolved before it is stored");
}

json EncodeMap(const DataMap& data)
{
    json out = json::object();
    for (const auto& [name, value] : data) {
        out[name] = EncodeValue(value);
    }
    return out;
}

// One scalar of a stored value's array, as the parser handed it over.
struct Item {
    enum class Kind {
        Boolean,
        Signed,
        Unsigned,
        Float,
        Text,
        Map
    } kind = Kind::Text;
    bool boolean = false;
    std::int64_t whole = 0;
    std::uint64_t unsignedWhole = 0;
    double real = 0;
    std::string text;
    DataMap map;
};

// The largest copy of a document's text that a thread keeps for the next one.
constexpr std::size_t KEPT_COPY_BYTES = 64 * 1024;

// A typed value has at most three scalars; one with more is malformed, and only counted.
constexpr std::size_t MOST_ITEMS = 3;

// What is being read at one depth: a map's fields so far, or a value's scalars.
struct ReadFrame {
    bool isMap = false;
    DataMap map;
    std::string key;
    Item items[MOST_ITEMS];
    std::size_t count = 0;
};

// Builds the fields straight from the parser's events: a document is read for every row
// of every board shown, so nothing in between is built, and the frames of each depth are
// the thread's own, kept for the next value and the next document rather than made anew.
class Reader : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Reader> {
public:
    using Frame = ReadFrame;
    // `escapes`: whether the text holds a \u escape, the only way to half of a surrogate
    // pair in a text that is UTF-8.
    Reader(std::vector<Frame>& frames, bool escapes) : _frames(frames), _escapes(escapes) {}
    DataMap Take() { return std::move(_result); }

    bool Null() { return Fail("a stored value has no type"); }
    bool Bool(bool value)
    {
        Item* item = Push(Item::Kind::Boolean);
        if (item) {
            item->boolean = value;
        }
        return true;
    }
    bool Int(int value) { return Int64(value); }
    bool Uint(unsigned value) { return Uint64(value); }
    bool Int64(std::int64_t value)
    {
        Item* item = Push(Item::Kind::Signed);
        if (item) {
            item->whole = value;
        }
        return true;
    }
    bool Uint64(std::uint64_t value)
    {
        Item* item = Push(Item::Kind::Unsigned);
        if (item) {
            item->unsignedWhole = value;
        }
        return true;
    }
    bool Double(double value)
    {
        Item* item = Push(Item::Kind::Float);
        if (item) {
            item->real = value;
        }
        return true;
    }
    // Numbers arrive as their text and are read here: RapidJSON 1.1.0's exact reading
    // takes a zero written with a large exponent ("0e300") for a tiny number of either
    // sign.
    bool RawNumber(const char* text, rapidjson::SizeType length, bool)
    {
        const char* end = text + length;
        if (std::find_if(text, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) == end) {
            std::int64_t negative = 0;
            std::uint64_t positive = 0;
            if (*text == '-' ? Whole(text, end, negative) : Whole(text, end, positive)) {
                return *text == '-' ? Int64(negative) : Uint64(positive);
            }
        }
        double value = 0;
        const auto read = std::from_chars(text, end, value);
        if (read.ec == std::errc() && read.ptr == end) {
            return Double(value);
        }
        // Too small for a double reads as the nearest one, zero, as the parser had it.
        long double wide = 0;
        const auto widened = std::from_chars(text, end, wide);
        if (widened.ec == std::errc() && widened.ptr == end && std::fabs(wide) < 1) {
            return Double(static_cast<double>(wide));
        }
        return Fail("the number " + std::string(text, std::min<std::size_t>(length, 40)) + " is out of range");
    }
    template <class T>
    static bool Whole(const char* text, const char* end, T& value)
    {
        const auto read = std::from_chars(text, end, value);
        return read.ec == std::errc() && read.ptr == end;
    }
    bool String(const char* text, rapidjson::SizeType length, bool)
    {
        Item* item = Push(Item::Kind::Text);
        if (item) {
            item->text.assign(Checked(text, length), length);
        }
        return true;
    }

    bool StartObject()
    {
        if (_depth > 0 && Top().isMap) {
            return Fail("a stored value has no type");
        }
        if (_depth == 0 && _done) {
            return Fail("a stored document has more than one map");
        }
        return Open(true);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool)
    {
        Top().key.assign(Checked(text, length), length);
        return true;
    }
    bool EndObject(rapidjson::SizeType)
    {
        DataMap map = std::move(Top().map);
        --_depth;
        if (_depth == 0) {
            _result = std::move(map);
            _done = true;
            return true;
        }
        Item* item = Push(Item::Kind::Map);
        if (item) {
            item->map = std::move(map);
        }
        return true;
    }
    bool StartArray()
    {
        if (_depth == 0) {
            return Fail("a stored map is not an object");
        }
        if (!Top().isMap) {
            return Fail("a stored value holds an array");
        }
        return Open(false);
    }
    bool EndArray(rapidjson::SizeType)
    {
        DocumentValue value = Value(Top());
        --_depth;
        Top().map.insert_or_assign(std::move(Top().key), std::move(value));
        return true;
    }

private:
    static bool Fail(const std::string& what) { throw std::runtime_error(what); }

    // A \u escape can name half of a surrogate pair alone, which the parser writes as
    // such; no stored text may hold one (it could never be stored again).
    const char* Checked(const char* text, std::size_t length) const
    {
        if (!_escapes) {
            return text;
        }
        for (const char* c = text; (c = static_cast<const char*>(std::memchr(c, '\xED', length - (c - text)))); ++c) {
            if (c + 1 < text + length && static_cast<unsigned char>(c[1]) >= 0xA0) {
                Fail("a stored text holds half of a surrogate pair");
            }
        }
        return text;
    }

    Frame& Top() { return _frames[_depth - 1]; }

    bool Open(bool isMap)
    {
        if (_depth >= static_cast<std::size_t>(JsonText::MAX_DEPTH)) {
            return Fail("nested deeper than " + std::to_string(JsonText::MAX_DEPTH) + " levels");
        }
        if (_depth == _frames.size()) {
            _frames.emplace_back();
        }
        Frame& frame = _frames[_depth++];
        frame.isMap = isMap;
        frame.map.clear();
        frame.count = 0;
        return true;
    }

    // The next scalar of the value being read, or none past the most a value holds.
    Item* Push(Item::Kind kind)
    {
        if (_depth == 0) {
            Fail("a stored map is not an object");
        }
        Frame& frame = Top();
        if (frame.isMap) {
            Fail("a stored value has no type");
        }
        if (frame.count++ >= MOST_ITEMS) {
            return nullptr;
        }
        Item& item = frame.items[frame.count - 1];
        item.kind = kind;
        return &item;
    }

    // A fraction or a number beyond the type is as wrong as a text would be: reading
    // it as the type would be undefined.
    template <class I>
    static I WholeNumber(const Item& item, const std::string& tag)
    {
        if (item.kind == Item::Kind::Signed && item.whole >= std::numeric_limits<I>::min() &&
            item.whole <= std::numeric_limits<I>::max()) {
            return static_cast<I>(item.whole);
        }
        if (item.kind == Item::Kind::Unsigned &&
            item.unsignedWhole <= static_cast<std::uint64_t>(std::numeric_limits<I>::max())) {
            return static_cast<I>(item.unsignedWhole);
        }
        throw std::runtime_error("a stored " + tag + " value is not a whole number in range");
    }

    static DocumentValue Value(Frame& frame)
    {
        Item* items = frame.items;
        if (frame.count == 0 || items[0].kind != Item::Kind::Text) {
            throw std::runtime_error("a stored value has no type");
        }
        const std::string& tag = items[0].text;
        const char letter = tag.size() == 1 ? tag[0] : '\0';
        auto need = [&](std::size_t n, std::optional<Item::Kind> kind = std::nullopt) {
            if (frame.count != n || (kind && items[1].kind != *kind)) {
                throw std::runtime_error("a stored " + tag + " value is malformed");
            }
        };
        if (letter == 'n') {
            need(1);
            return DocumentValue();
        }
        if (letter == 'b') {
            need(2, Item::Kind::Boolean);
            return DocumentValue(items[1].boolean);
        }
        if (letter == 'i') {
            need(2);
            return DocumentValue(WholeNumber<std::int64_t>(items[1], tag));
        }
        if (letter == 'd') {
            need(2);
            const Item& v = items[1];
            switch (v.kind) {
            case Item::Kind::Float: return DocumentValue(v.real);
            case Item::Kind::Signed: return DocumentValue(static_cast<double>(v.whole));
            case Item::Kind::Unsigned: return DocumentValue(static_cast<double>(v.unsignedWhole));
            case Item::Kind::Text:
                if (v.text == "NaN") {
                    return DocumentValue(std::nan(""));
                }
                if (v.text == "Infinity" || v.text == "-Infinity") {
                    return DocumentValue(v.text == "Infinity" ? HUGE_VAL : -HUGE_VAL);
                }
                throw std::runtime_error("a stored d value is the unknown text \"" + v.text + "\"");
            default: throw std::runtime_error("a stored d value is malformed");
            }
        }
        if (letter == 's') {
            need(2, Item::Kind::Text);
            return DocumentValue(std::move(items[1].text));
        }
        if (letter == 'm') {
            need(2);
            if (items[1].kind != Item::Kind::Map) {
                throw std::runtime_error("a stored map is not an object");
            }
            return DocumentValue(std::move(items[1].map));
        }
        if (letter == 't') {
            need(3);
            const auto nanoseconds = WholeNumber<std::int32_t>(items[2], tag);
            if (nanoseconds < 0 || nanoseconds >= 1000000000) {
                throw std::runtime_error("a stored t value has nanoseconds beyond one second");
            }
            return DocumentValue(Timestamp(WholeNumber<std::int64_t>(items[1], tag), nanoseconds));
        }
        throw std::runtime_error("a stored value has the unknown type \"" + tag + "\"");
    }

    std::vector<Frame>& _frames;
    bool _escapes;
    std::size_t _depth = 0;
    DataMap _result;
    bool _done = false;
};

} // namespace

std::string DocumentJson::Encode(const DataMap& data)
{
    try {
        return EncodeMap(data).dump();
    } catch (const json::exception& e) {
        throw std::invalid_argument(std::string("a document cannot be stored: ") + e.what());
    }
}

DataMap DocumentJson::Decode(std::string_view text)
{
    thread_local std::vector<ReadFrame> frames;
    // The parser reads a copy in place, so that it copies no text of its own; the copy
    // stays with the thread for the next document, unless it is larger than any that a
    // board holds.
    thread_local std::string copy;
    struct Release {
        std::string& copy;
        ~Release()
        {
            if (copy.capacity() > KEPT_COPY_BYTES) {
                std::string().swap(copy);
            }
        }
    } release{copy};
    try {
        // The whole text is checked at once, which costs a fraction of the parser's check
        // of each text's every character; outside a text, any byte that is not ASCII is no
        // JSON anyway.
        if (const auto at = Utf8::InvalidAt(text); at != std::string_view::npos) {
            throw std::runtime_error("the text is not UTF-8 at byte " + std::to_string(at));
        }
        // Written by hand, a file may start with the mark of its encoding.
        const std::size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
        copy.assign(text.substr(start));
        Reader reader(frames, text.find("\\u") != std::string_view::npos);
        rapidjson::Reader parser;
        rapidjson::InsituStringStream in(copy.data());
        const auto parsed =
            parser.Parse<rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag>(in, reader);
        if (parsed.IsError()) {
            throw std::runtime_error(std::string(rapidjson::GetParseError_En(parsed.Code())) + " at byte " +
                std::to_string(start + parsed.Offset()));
        }
        // The parser sees a NUL as the end; anything after it is more than one document.
        if (start + in.Tell() != text.size()) {
            throw std::runtime_error("there is more after the document, at byte " + std::to_string(start + in.Tell()));
        }
        return reader.Take();
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("a stored document is malformed: ") + e.what());
    }
}
