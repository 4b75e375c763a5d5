/*
 * Creates a uniquely named folder and sets it as the persistent data path.
 */
#include "tests/support/TempDataDir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/core/Paths.h"

TempDataDir::TempDataDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "brimvale-test-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so `pattern` then holds the real path.
    if (!::mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    _path = pattern;
    Paths::SetPersistentDataPath(_path);
}

TempDataDir::~TempDataDir()
{
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}
