#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/cloud/DocumentMapping.h"
#include "platform/cloud/DocumentReference.h"
#include "platform/cloud/DocumentValue.h"

// A document as read: its reference, whether it exists, and its fields.
class DocumentSnapshot {
public:
    DocumentSnapshot(DocumentReference reference, std::optional<DataMap> data);

    bool Exists() const { return _data.has_value(); }
    const std::string& Id() const { return _reference.Id(); }
    const DocumentReference& Reference() const { return _reference; }

    // The fields; empty for a document that does not exist.
    DataMap ToDictionary() const;
    bool ContainsField(const std::string& field) const;
    // Throws std::out_of_range when the field is absent.
    const DocumentValue& GetValue(const std::string& field) const;

    // Throws DocumentConversionException when a field has the wrong type, and
    // std::logic_error for a document that does not exist.
    template <MappedDocument T>
    T ConvertTo() const
    {
        if (!_data) {
            throw std::logic_error("the document " + _reference.Path() + " does not exist");
        }
        return T::Mapping().FromData(Id(), *_data);
    }

private:
    DocumentReference _reference;
    std::optional<DataMap> _data;
};
