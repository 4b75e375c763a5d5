#include "platform/cloud/DocumentJson.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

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

DataMap DecodeMap(const json& j);

// A fraction or a number beyond the type is as wrong as a text would be: reading it
// as the type would be undefined.
template <class I>
I WholeNumber(const json& j, const std::string& tag)
{
    bool fits = false;
    if (j.is_number_unsigned()) {
        fits = j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<I>::max());
    } else if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        fits = v >= std::numeric_limits<I>::min() && v <= std::numeric_limits<I>::max();
    }
    if (!fits) {
        throw std::runtime_error("a stored " + tag + " value is not a whole number in range: " + j.dump());
    }
    return j.get<I>();
}

DocumentValue DecodeValue(const json& j)
{
    if (!j.is_array() || j.empty() || !j[0].is_string()) {
        throw std::runtime_error("a stored value has no type");
    }
    const auto& tag = j[0].get_ref<const std::string&>();
    auto need = [&](std::size_t n) {
        if (j.size() != n) {
            throw std::runtime_error("a stored " + tag + " value is malformed");
        }
    };
    if (tag == "n") {
        need(1);
        return DocumentValue();
    }
    if (tag == "b") {
        need(2);
        return DocumentValue(j[1].get<bool>());
    }
    if (tag == "i") {
        need(2);
        return DocumentValue(WholeNumber<std::int64_t>(j[1], tag));
    }
    if (tag == "d") {
        need(2);
        if (j[1].is_string()) {
            const auto& s = j[1].get_ref<const std::string&>();
            if (s == "NaN") {
                return DocumentValue(std::nan(""));
            }
            if (s == "Infinity" || s == "-Infinity") {
                return DocumentValue(s == "Infinity" ? HUGE_VAL : -HUGE_VAL);
            }
            throw std::runtime_error("a stored d value is the unknown text \"" + s + "\"");
        }
        return DocumentValue(j[1].get<double>());
    }
    if (tag == "s") {
        need(2);
        return DocumentValue(j[1].get<std::string>());
    }
    if (tag == "m") {
        need(2);
        return DocumentValue(DecodeMap(j[1]));
    }
    if (tag == "t") {
        need(3);
        const auto nanoseconds = WholeNumber<std::int32_t>(j[2], tag);
        if (nanoseconds < 0 || nanoseconds >= 1000000000) {
            throw std::runtime_error("a stored t value has nanoseconds beyond one second");
        }
        return DocumentValue(Timestamp(WholeNumber<std::int64_t>(j[1], tag), nanoseconds));
    }
    throw std::runtime_error("a stored value has the unknown type \"" + tag + "\"");
}

DataMap DecodeMap(const json& j)
{
    if (!j.is_object()) {
        throw std::runtime_error("a stored map is not an object");
    }
    DataMap out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        out.emplace(it.key(), DecodeValue(it.value()));
    }
    return out;
}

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
        return DecodeMap(JsonText::Parse(text));
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("a stored document is malformed: ") + e.what());
    }
}
