#pragma once

#include <filesystem>
#include <initializer_list>

// A file that cannot be read is kept for inspection instead of being overwritten:
// renamed to "<name>.damaged-<yyyyMMdd-HHmmss>", with "-2", "-3", ... when that name
// is taken, so that an earlier damaged copy is never replaced.
class DamagedFile {
public:
    // Renames the file and the companions that exist beside it (e.g. "-wal" for
    // "main.db-wal") to the same new name; returns the file's new path. Throws
    // std::filesystem::filesystem_error when the file itself cannot be renamed.
    static std::filesystem::path MoveAside(
        const std::filesystem::path& file, std::initializer_list<const char*> companionSuffixes = {});
};
