/*
 * Renames a damaged file and its companions to one new name stamped with the local time. A
 * candidate counts as free only when neither it nor its companion names exist, so the set stays
 * together under one number. The file itself moves first, and if that throws no companion has been
 * touched.
 */
#include "platform/core/DamagedFile.h"

#include <ctime>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string LocalStamp()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool Taken(const fs::path& candidate, std::initializer_list<const char*> suffixes)
{
    std::error_code ec;
    if (fs::exists(candidate, ec)) {
        return true;
    }
    for (const char* suffix : suffixes) {
        if (fs::exists(fs::path(candidate.string() + suffix), ec)) {
            return true;
        }
    }
    return false;
}

} // namespace

fs::path DamagedFile::MoveAside(const fs::path& file, std::initializer_list<const char*> companionSuffixes)
{
    const std::string base = file.string() + ".damaged-" + LocalStamp();
    fs::path aside = base;
    for (int n = 2; Taken(aside, companionSuffixes); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    fs::rename(file, aside);
    for (const char* suffix : companionSuffixes) {
        fs::path companion = file.string() + suffix;
        // A companion that cannot be renamed stays where it is; its error is dropped and the new
        // path is still returned.
        std::error_code ec;
        if (fs::exists(companion, ec)) {
            fs::rename(companion, fs::path(aside.string() + suffix), ec);
        }
    }
    return aside;
}
