#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

// Writes a whole file so that a crash leaves either the old file or the new one,
// never a torn mix: write a temporary beside it, flush it to disk, then rename.
class AtomicFile {
public:
    enum class Flush {
        ToDisk,
        // For a file made again at every start before anything reads it: other programs
        // still see the old file or the new one, and a crash that tears it costs nothing,
        // while the flushes wait tens of milliseconds on a busy disk.
        No,
    };

    // Throws std::runtime_error naming the file when any step fails.
    static void Write(const std::filesystem::path& path, std::string_view bytes, Flush flush = Flush::ToDisk);
};
