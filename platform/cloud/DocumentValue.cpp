/*
 * Holds one value in a variant and reads it back through typed getters that throw on a mismatch,
 * except that an integer also reads as a double. Server-timestamp markers are replaced by mutual
 * recursion: ResolveServerTimestamps calls WithServerTime on each value of a map, which calls back
 * for a nested map. Both build new values and leave their input unchanged.
 */
#include "platform/cloud/DocumentValue.h"

#include "platform/cloud/DocumentConversionException.h"

namespace {

[[noreturn]] void WrongType(DocumentValueType actual, DocumentValueType wanted)
{
    throw DocumentConversionException(
        std::string("a ") + EnumToName(actual) + " value cannot be read as a " + EnumToName(wanted));
}

} // namespace

DocumentValue::DocumentValue(DataMap value) : _value(std::make_shared<const DataMap>(std::move(value))) {}

DocumentValue DocumentValue::ServerTimestamp()
{
    DocumentValue v;
    v._value = ServerTimestampMarker{};
    return v;
}

DocumentValueType DocumentValue::Type() const
{
    // The cases follow the order of the alternatives in Value, so reordering or inserting one
    // there changes the types reported here.
    switch (_value.index()) {
    case 0: return DocumentValueType::Null;
    case 1: return DocumentValueType::Boolean;
    case 2: return DocumentValueType::Integer;
    case 3: return DocumentValueType::Double;
    case 4: return DocumentValueType::String;
    case 5: return DocumentValueType::Map;
    case 6: return DocumentValueType::Timestamp;
    default: return DocumentValueType::ServerTimestamp;
    }
}

bool DocumentValue::AsBoolean() const
{
    if (auto v = std::get_if<bool>(&_value)) {
        return *v;
    }
    WrongType(Type(), DocumentValueType::Boolean);
}

std::int64_t DocumentValue::AsInteger() const
{
    if (auto v = std::get_if<std::int64_t>(&_value)) {
        return *v;
    }
    WrongType(Type(), DocumentValueType::Integer);
}

double DocumentValue::AsDouble() const
{
    if (auto v = std::get_if<double>(&_value)) {
        return *v;
    }
    // Beyond 2^53 the result may be rounded: 9007199254740993 reads as 9007199254740992.
    if (auto v = std::get_if<std::int64_t>(&_value)) {
        return static_cast<double>(*v);
    }
    WrongType(Type(), DocumentValueType::Double);
}

const std::string& DocumentValue::AsString() const
{
    if (auto v = std::get_if<std::string>(&_value)) {
        return *v;
    }
    WrongType(Type(), DocumentValueType::String);
}

const DataMap& DocumentValue::AsMap() const
{
    if (auto v = std::get_if<std::shared_ptr<const DataMap>>(&_value)) {
        return **v;
    }
    WrongType(Type(), DocumentValueType::Map);
}

Timestamp DocumentValue::AsTimestamp() const
{
    if (auto v = std::get_if<Timestamp>(&_value)) {
        return *v;
    }
    WrongType(Type(), DocumentValueType::Timestamp);
}

bool DocumentValue::ContainsServerTimestamp() const
{
    if (std::holds_alternative<ServerTimestampMarker>(_value)) {
        return true;
    }
    if (auto m = std::get_if<std::shared_ptr<const DataMap>>(&_value)) {
        for (const auto& [name, value] : **m) {
            if (value.ContainsServerTimestamp()) {
                return true;
            }
        }
    }
    return false;
}

DocumentValue DocumentValue::WithServerTime(Timestamp now) const
{
    if (std::holds_alternative<ServerTimestampMarker>(_value)) {
        return DocumentValue(now);
    }
    // A map without a marker falls through to the plain copy, which shares the map instead of
    // rebuilding it.
    if (std::holds_alternative<std::shared_ptr<const DataMap>>(_value) && ContainsServerTimestamp()) {
        return DocumentValue(ResolveServerTimestamps(AsMap(), now));
    }
    return *this;
}

bool operator==(const DocumentValue& a, const DocumentValue& b)
{
    auto am = std::get_if<std::shared_ptr<const DataMap>>(&a._value);
    auto bm = std::get_if<std::shared_ptr<const DataMap>>(&b._value);
    // Comparing the variants would compare the shared pointers, so equal maps built separately
    // would differ.
    if (am && bm) {
        return **am == **bm;
    }
    // Different types are unequal: integer 1 does not equal double 1.0, though AsDouble reads both
    // as 1.0.
    return a._value == b._value;
}

DataMap ResolveServerTimestamps(const DataMap& data, Timestamp now)
{
    DataMap resolved;
    // The same `now` goes to every depth, so all markers resolved in one call get one time.
    for (const auto& [name, value] : data) {
        resolved.emplace(name, value.WithServerTime(now));
    }
    return resolved;
}
