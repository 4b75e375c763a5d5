/*
 * Converts objects to document fields and back through a table of accessors. Each Field() call
 * adds an entry whose two closures reach one member, writing through ToValue and reading through
 * FromValue; ToData and FromData then walk that table in the order it was filled. The member's
 * type picks the conversion at compile time, so an unsupported member type stops the build, while
 * a stored value of the wrong type throws at run time. Building the mapping changes it, but
 * converting only reads it.
 */
#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/cloud/DocumentConversionException.h"
#include "platform/cloud/DocumentValue.h"

// How a class is stored as a document: each marked member as a field of exactly the
// member's name, and one text member that receives the document id on reading and is
// never stored. A class marks itself with a static Mapping() returning one of these.
template <class T>
class DocumentMapping {
public:
    DocumentMapping& DocumentId(std::string T::*member)
    {
        _id = member;
        return *this;
    }

    template <class M>
    DocumentMapping& Field(std::string name, M T::*member)
    {
        // The closures hold a pointer to member, not an object, so one mapping serves every
        // instance of T. The reading closure also keeps its own copy of the name, which the
        // conversion errors quote.
        _fields.push_back(FieldEntry{name, [member](const T& object) { return ToValue(object.*member); },
            [member, name](T& object, const DocumentValue& value) { FromValue(value, object.*member, name); }});
        return *this;
    }

    DataMap ToData(const T& object) const
    {
        DataMap data;
        for (const auto& f : _fields) {
            data.emplace(f.name, f.write(object));
        }
        return data;
    }

    // Fields the document lacks keep the class's defaults; fields the class lacks are
    // ignored. A field of the wrong type throws DocumentConversionException.
    T FromData(const std::string& id, const DataMap& data) const
    {
        T object{};
        // Without a DocumentId() call the pointer is null and the id is dropped.
        if (_id) {
            object.*_id = id;
        }
        for (const auto& f : _fields) {
            auto it = data.find(f.name);
            // Only an absent field keeps its default. One that is present but null still goes to
            // its reader, which empties a text and throws for the other member types.
            if (it != data.end()) {
                f.read(object, it->second);
            }
        }
        return object;
    }

private:
    // The std::function pair hides the member's type, so that fields of different types fit in one
    // vector.
    struct FieldEntry {
        std::string name;
        std::function<DocumentValue(const T&)> write;
        std::function<void(T&, const DocumentValue&)> read;
    };

    template <class M>
    static DocumentValue ToValue(const M& member)
    {
        if constexpr (std::is_same_v<M, std::map<std::string, std::string>>) {
            DataMap map;
            for (const auto& [k, v] : member) {
                map.emplace(k, DocumentValue(v));
            }
            return DocumentValue(std::move(map));
        } else {
            return DocumentValue(member);
        }
    }

    [[noreturn]] static void Wrong(const std::string& name, const DocumentValue& value, const char* wanted)
    {
        throw DocumentConversionException(
            "the field " + name + " holds a " + EnumToName(value.Type()) + " value where a " + wanted + " is expected");
    }

    template <class M>
    static void FromValue(const DocumentValue& value, M& member, const std::string& name)
    {
        using V = DocumentValueType;
        if constexpr (std::is_same_v<M, std::string>) {
            // Null reads as empty text, replacing even a non-empty default.
            if (value.Type() == V::Null) {
                member.clear();
            } else if (value.Type() == V::String) {
                member = value.AsString();
            } else {
                Wrong(name, value, "text");
            }
        } else if constexpr (std::is_same_v<M, bool>) {
            // This branch must stay ahead of the integral one: std::is_integral_v is true for bool
            // as well, and a flag would then be expected as an Integer value.
            if (value.Type() != V::Boolean) {
                Wrong(name, value, "boolean");
            }
            member = value.AsBoolean();
        } else if constexpr (std::is_integral_v<M>) {
            if (value.Type() != V::Integer) {
                Wrong(name, value, "whole number");
            }
            // The check runs on the 64-bit value, before the cast could cut it. A 32-bit int
            // member takes 2147483647, but 2147483648 throws.
            auto v = value.AsInteger();
            if (v < std::numeric_limits<M>::min() || v > std::numeric_limits<M>::max()) {
                throw DocumentConversionException(
                    "the field " + name + " holds " + std::to_string(v) + ", which does not fit its member");
            }
            member = static_cast<M>(v);
        } else if constexpr (std::is_floating_point_v<M>) {
            if (!value.IsNumber()) {
                Wrong(name, value, "number");
            }
            // NaN and the infinities skip the range check and reach the member as they are;
            // without the isfinite test an infinity would count as too large. For a float member
            // 1e39 throws, its maximum being about 3.4e38.
            const double v = value.AsDouble();
            // A double beyond the member's range would not convert, only break.
            if (std::isfinite(v) && std::fabs(v) > static_cast<double>(std::numeric_limits<M>::max())) {
                throw DocumentConversionException(
                    "the field " + name + " holds " + std::to_string(v) + ", which does not fit its member");
            }
            member = static_cast<M>(v);
        } else if constexpr (std::is_same_v<M, Timestamp>) {
            if (value.Type() != V::Timestamp) {
                Wrong(name, value, "timestamp");
            }
            member = value.AsTimestamp();
        } else if constexpr (std::is_same_v<M, std::map<std::string, std::string>>) {
            if (value.Type() != V::Map) {
                Wrong(name, value, "map");
            }
            // Emptied first, because emplace keeps an existing key: a default entry would
            // otherwise survive or even win over the stored one.
            member.clear();
            for (const auto& [k, v] : value.AsMap()) {
                // The error names the inner key too, as in "labels.color" for the key color of the
                // field labels.
                if (v.Type() != V::String) {
                    Wrong(name + "." + k, v, "text");
                }
                member.emplace(k, v.AsString());
            }
        } else if constexpr (std::is_same_v<M, DataMap>) {
            if (value.Type() != V::Map) {
                Wrong(name, value, "map");
            }
            member = value.AsMap();
        } else {
            // The condition depends on M, so it fails only when this branch is instantiated for a
            // type, not whenever the header is included.
            static_assert(sizeof(M) == 0, "this member type cannot be stored in a document");
        }
    }

    std::string T::*_id = nullptr;
    std::vector<FieldEntry> _fields;
};

// The return type must match exactly: a Mapping() that returns by value or by non-const reference
// does not satisfy this.
template <class T>
concept MappedDocument = requires
{
    {
        T::Mapping()
        } -> std::same_as<const DocumentMapping<T>&>;
};
