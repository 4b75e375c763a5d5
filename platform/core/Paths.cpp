/*
 * Settles the two data folders on first request and keeps each one until a setter replaces it. The
 * packaged folder comes from an environment variable, else from a share folder near the
 * executable, else from the program's identity. The persistent one follows XDG_DATA_HOME, then
 * HOME, then the working directory.
 */
#include "platform/core/Paths.h"

#include <climits>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <unistd.h>

#include "platform/core/AppInfo.h"

namespace fs = std::filesystem;

namespace {

// Empty until first read or set. A later set assigns in place, so references already handed out
// show the new path.
std::optional<fs::path> g_persistent;
std::optional<fs::path> g_packaged;

fs::path ExecutableDir()
{
    // Read as a link at once: asking first whether it is one costs the process's
    // file system a second walk of /proc.
    std::string exe(PATH_MAX, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", exe.data(), exe.size());
    // readlink cuts a long path silently, so a result that fills the buffer may be incomplete and
    // counts as a failure.
    if (length <= 0 || static_cast<std::size_t>(length) >= exe.size()) {
        return {};
    }
    exe.resize(static_cast<std::size_t>(length));
    return fs::path(exe).parent_path();
}

fs::path FindPackaged()
{
    const auto& identity = AppInfo::Identity();
    if (const char* env = std::getenv(AppInfo::EnvironmentVariable("ASSETS_DIR").c_str()); env && *env) {
        return env;
    }
    std::error_code ec;
    // An installed program finds its assets beside its own prefix.
    auto installed = ExecutableDir() / ".." / "share" / identity.name / "assets";
    // An executable /opt/x/bin/demo with the identity name demo gives /opt/x/share/demo/assets
    // once the ".." is resolved.
    if (fs::is_directory(installed, ec)) {
        return fs::weakly_canonical(installed, ec);
    }
    if (!identity.buildAssetsDir.empty() && fs::is_directory(identity.buildAssetsDir, ec)) {
        return identity.buildAssetsDir;
    }
    // The last choice is returned without a look at whether it exists.
    return identity.installAssetsDir;
}

} // namespace

fs::path Paths::DefaultPersistentDataPath()
{
    const auto& folder = AppInfo::Identity().dataFolderName;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return fs::path(xdg) / folder;
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return fs::path(home) / ".local" / "share" / folder;
    }
    return fs::current_path() / (folder + "-data");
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
