/*
 * Reads fields from an optional map: no map means the document does not exist, an empty one that
 * it has no fields.
 */
#include "platform/cloud/DocumentSnapshot.h"

#include <stdexcept>

DocumentSnapshot::DocumentSnapshot(DocumentReference reference, std::optional<DataMap> data)
    : _reference(std::move(reference)), _data(std::move(data))
{}

DataMap DocumentSnapshot::ToDictionary() const { return _data ? *_data : DataMap(); }

bool DocumentSnapshot::ContainsField(const std::string& field) const { return _data && _data->count(field) > 0; }

const DocumentValue& DocumentSnapshot::GetValue(const std::string& field) const
{
    if (_data) {
        auto it = _data->find(field);
        if (it != _data->end()) {
            return it->second;
        }
    }
    // A document that does not exist ends here too, with the same message.
    throw std::out_of_range("the document " + _reference.Path() + " has no field " + field);
}
