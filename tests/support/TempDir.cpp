/*
 * Owns a uniquely named folder from construction to destruction.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

TempDir::TempDir()
{
    auto pattern = (std::filesystem::temp_directory_path() / "brimvale-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    _path = pattern;
}

TempDir::~TempDir()
{
    // With an error code remove_all reports failure without throwing, as a destructor must not
    // throw.
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}
