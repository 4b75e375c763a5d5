#pragma once

#include <filesystem>

// The engine's two data folders: the persistent one that holds the player's files,
// and the packaged one that holds what ships with the program (the assets).
class Paths {
public:
    static const std::filesystem::path& PersistentDataPath();
    static const std::filesystem::path& PackagedDataPath();

    static void SetPersistentDataPath(const std::filesystem::path& path);
    static void SetPackagedDataPath(const std::filesystem::path& path);

    // The XDG data folder of the program, used when no folder is given.
    static std::filesystem::path DefaultPersistentDataPath();
};
