#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/ProgramIdentity.h"
#include "platform/core/Log.h"
#include "tests/support/TempDir.h"

// One scratch folder for the whole run of a fuzz target, and quiet logs: a reader that
// refuses its input logs why, and a run feeds it millions of inputs. The program's
// identity is handed in first, as main() does.
inline const TempDir& FuzzScratch()
{
    static TempDir scratch = [] {
        ProgramIdentity::HandIn();
        Log::SetStderr(false);
        return TempDir();
    }();
    return scratch;
}

inline std::string FuzzText(const std::uint8_t* data, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

inline void FuzzWrite(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
