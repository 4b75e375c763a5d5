#include "platform/core/Paths.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> g_persistent;
std::optional<fs::path> g_packaged;

fs::path ExecutableDir()
{
    std::error_code ec;
    auto exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

fs::path FindPackaged()
{
    if (const char* env = std::getenv("BRIMVALE_ASSETS_DIR"); env && *env) {
        return env;
    }
    std::error_code ec;
    // An installed program finds its assets beside its own prefix.
    auto installed = ExecutableDir() / ".." / "share" / "brimvale" / "assets";
    if (fs::is_directory(installed, ec)) {
        return fs::weakly_canonical(installed, ec);
    }
    if (fs::is_directory(BRIMVALE_BUILD_ASSETS_DIR, ec)) {
        return BRIMVALE_BUILD_ASSETS_DIR;
    }
    return BRIMVALE_INSTALL_ASSETS_DIR;
}

} // namespace

fs::path Paths::DefaultPersistentDataPath()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return fs::path(xdg) / "brimvale";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return fs::path(home) / ".local" / "share" / "brimvale";
    }
    return fs::current_path() / "brimvale-data";
}

const fs::path& Paths::PersistentDataPath()
{
    if (!g_persistent) {
        g_persistent = DefaultPersistentDataPath();
    }
    return *g_persistent;
}

const fs::path& Paths::PackagedDataPath()
{
    if (!g_packaged) {
        g_packaged = FindPackaged();
    }
    return *g_packaged;
}

void Paths::SetPersistentDataPath(const fs::path& path) { g_persistent = path; }
void Paths::SetPackagedDataPath(const fs::path& path) { g_packaged = path; }
