#pragma once

#include <string>

#include "platform/cloud/DocumentValue.h"

// One document as a backend hands it back: its id and its fields.
struct StoredDocument {
    std::string id;
    DataMap data;
};
