#include "platform/cloud/DocumentJson.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/JsonText.h"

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

    static Item Of(Kind kind)
    {
        Item item;
        item.kind = kind;
        return item;
    }
};

// Builds the fields straight from the parser's events: a document is read on every
// board shown, and a tree of JSON values in between cost most of the read.
class Reader {
public:
    DataMap Take() { return std::move(_result); }

    bool null() { return Fail("a stored value has no type"); }
    bool boolean(bool value)
    {
        Item item = Item::Of(Item::Kind::Boolean);
        item.boolean = value;
        return Push(std::move(item));
    }
    bool number_integer(std::int64_t value)
    {
        Item item = Item::Of(Item::Kind::Signed);
        item.whole = value;
        return Push(std::move(item));
    }
    bool number_unsigned(std::uint64_t value)
    {
        Item item = Item::Of(Item::Kind::Unsigned);
        item.unsignedWhole = value;
        return Push(std::move(item));
    }
    bool number_float(double value, const std::string&)
    {
        Item item = Item::Of(Item::Kind::Float);
        item.real = value;
        return Push(std::move(item));
    }
    bool string(std::string& value)
    {
        Item item = Item::Of(Item::Kind::Text);
        item.text = std::move(value);
        return Push(std::move(item));
    }
    bool binary(json::binary_t&) { return Fail("a stored value has no type"); }

    bool start_object(std::size_t)
    {
        if (!_frames.empty() && _frames.back().isMap) {
            return Fail("a stored value has no type");
        }
        if (_frames.empty() && _done) {
            return Fail("a stored document has more than one map");
        }
        return Open(true);
    }
    bool key(std::string& name)
    {
        _frames.back().key = std::move(name);
        return true;
    }
    bool end_object()
    {
        DataMap map = std::move(_frames.back().map);
        _frames.pop_back();
        if (_frames.empty()) {
            _result = std::move(map);
            _done = true;
            return true;
        }
        Item item = Item::Of(Item::Kind::Map);
        item.map = std::move(map);
        _frames.back().items.push_back(std::move(item));
        return true;
    }
    bool start_array(std::size_t)
    {
        if (_frames.empty()) {
            return Fail("a stored map is not an object");
        }
        if (!_frames.back().isMap) {
            return Fail("a stored value holds an array");
        }
        return Open(false);
    }
    bool end_array()
    {
        DocumentValue value = Value(_frames.back().items);
        _frames.pop_back();
        _frames.back().map.insert_or_assign(std::move(_frames.back().key), std::move(value));
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) { return Fail(e.what()); }

private:
    struct Frame {
        bool isMap = false;
        DataMap map;
        std::string key;
        std::vector<Item> items;
    };

    static bool Fail(const std::string& what) { throw std::runtime_error(what); }

    bool Open(bool isMap)
    {
        if (_frames.size() >= static_cast<std::size_t>(JsonText::MAX_DEPTH)) {
            return Fail("nested deeper than " + std::to_string(JsonText::MAX_DEPTH) + " levels");
        }
        _frames.emplace_back();
        _frames.back().isMap = isMap;
        return true;
    }

    bool Push(Item item)
    {
        if (_frames.empty()) {
            return Fail("a stored map is not an object");
        }
        if (_frames.back().isMap) {
            return Fail("a stored value has no type");
        }
        _frames.back().items.push_back(std::move(item));
        return true;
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

    static DocumentValue Value(std::vector<Item>& items)
    {
        if (items.empty() || items[0].kind != Item::Kind::Text) {
            throw std::runtime_error("a stored value has no type");
        }
        const std::string& tag = items[0].text;
        auto need = [&](std::size_t n, std::optional<Item::Kind> kind = std::nullopt) {
            if (items.size() != n || (kind && items[1].kind != *kind)) {
                throw std::runtime_error("a stored " + tag + " value is malformed");
            }
        };
        if (tag == "n") {
            need(1);
            return DocumentValue();
        }
        if (tag == "b") {
            need(2, Item::Kind::Boolean);
            return DocumentValue(items[1].boolean);
        }
        if (tag == "i") {
            need(2);
            return DocumentValue(WholeNumber<std::int64_t>(items[1], tag));
        }
        if (tag == "d") {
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
        if (tag == "s") {
            need(2, Item::Kind::Text);
            return DocumentValue(std::move(items[1].text));
        }
        if (tag == "m") {
            need(2);
            if (items[1].kind != Item::Kind::Map) {
                throw std::runtime_error("a stored map is not an object");
            }
            return DocumentValue(std::move(items[1].map));
        }
        if (tag == "t") {
            need(3);
            const auto nanoseconds = WholeNumber<std::int32_t>(items[2], tag);
            if (nanoseconds < 0 || nanoseconds >= 1000000000) {
                throw std::runtime_error("a stored t value has nanoseconds beyond one second");
            }
            return DocumentValue(Timestamp(WholeNumber<std::int64_t>(items[1], tag), nanoseconds));
        }
        throw std::runtime_error("a stored value has the unknown type \"" + tag + "\"");
    }

    std::vector<Frame> _frames;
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

DataMap DocumentJson::Decode(const std::string& text)
{
    try {
        Reader reader;
        json::sax_parse(text, &reader);
        return reader.Take();
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("a stored document is malformed: ") + e.what());
    }
}
