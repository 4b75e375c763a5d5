#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "platform/cloud/Timestamp.h"
#include "platform/core/EnumNames.h"

class DocumentValue;

// A document's fields, or a map inside a field: field name to value.
using DataMap = std::map<std::string, DocumentValue>;

enum class DocumentValueType {
    Null,
    Boolean,
    Integer,
    Double,
    String,
    Map,
    Timestamp,
    ServerTimestamp
};

// The words conversion errors use.
template <>
struct EnumNames<DocumentValueType> {
    static constexpr std::pair<DocumentValueType, std::string_view> Members[] = {
        {DocumentValueType::Null, "null"},
        {DocumentValueType::Boolean, "boolean"},
        {DocumentValueType::Integer, "integer"},
        {DocumentValueType::Double, "double"},
        {DocumentValueType::String, "text"},
        {DocumentValueType::Map, "map"},
        {DocumentValueType::Timestamp, "timestamp"},
        {DocumentValueType::ServerTimestamp, "server timestamp"},
    };
};

// One value the document database can store. The server-timestamp marker exists only
// on the way in: the server replaces it with its own time of the write.
class DocumentValue {
public:
    DocumentValue() = default;
    DocumentValue(std::nullptr_t) {}
    DocumentValue(bool value) : _value(value) {}
    template <std::integral I>
    requires(!std::same_as<I, bool>) DocumentValue(I value) : _value(static_cast<std::int64_t>(value)) {}
    DocumentValue(double value) : _value(value) {}
    DocumentValue(float value) : _value(static_cast<double>(value)) {}
    DocumentValue(const char* value) : _value(std::string(value)) {}
    DocumentValue(std::string value) : _value(std::move(value)) {}
    DocumentValue(DataMap value);
    DocumentValue(Timestamp value) : _value(value) {}

    static DocumentValue ServerTimestamp();

    DocumentValueType Type() const;
    bool IsNumber() const { return Type() == DocumentValueType::Integer || Type() == DocumentValueType::Double; }

    // Each throws DocumentConversionException when the value holds another type.
    bool AsBoolean() const;
    std::int64_t AsInteger() const;
    double AsDouble() const; // an integer converts too
    const std::string& AsString() const;
    const DataMap& AsMap() const;
    Timestamp AsTimestamp() const;

    // The value with every server-timestamp marker, also inside maps, set to `now`.
    DocumentValue WithServerTime(Timestamp now) const;
    bool ContainsServerTimestamp() const;

    friend bool operator==(const DocumentValue& a, const DocumentValue& b);

private:
    struct ServerTimestampMarker {
        bool operator==(const ServerTimestampMarker&) const = default;
    };
    // Maps are shared and never changed after construction, so copies stay cheap.
    using Value = std::variant<std::monostate, bool, std::int64_t, double, std::string, std::shared_ptr<const DataMap>,
        Timestamp, ServerTimestampMarker>;
    Value _value;
};

// Every marker in the map replaced by `now`.
DataMap ResolveServerTimestamps(const DataMap& data, Timestamp now);
