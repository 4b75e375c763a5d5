#pragma once

#include <filesystem>
#include <string>

// The secret that proves to the shared database that a write comes from the game that
// created the document. It lives in the data folder, readable by its owner only, and is
// never logged or shown.
class PlayerKey {
public:
    // Reads the key, making one the first time. Two games starting together on one
    // folder agree on the same key. Throws DocumentDatabaseException when the file
    // cannot be kept or holds no key.
    static std::string LoadOrCreate(const std::filesystem::path& file);
};
