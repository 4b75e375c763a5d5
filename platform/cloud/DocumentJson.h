#pragma once

#include <string>
#include <string_view>

#include "platform/cloud/DocumentValue.h"

// The stored form of a document: JSON in which every value carries its type, so that
// integers, doubles and timestamps come back as what was written.
class DocumentJson {
public:
    // Throws std::invalid_argument for a server-timestamp marker: the server resolves those first.
    static std::string Encode(const DataMap& data);
    // Throws std::runtime_error when the text is not a stored document.
    static DataMap Decode(std::string_view text);
};
