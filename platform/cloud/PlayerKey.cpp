#include "platform/cloud/PlayerKey.h"

#include <cerrno>
#include <cstdio>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/cloud/DocumentDatabaseException.h"
#include "platform/core/Resources.h"

namespace {

constexpr std::size_t KEY_LENGTH = 64;

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& why)
{
    throw DocumentDatabaseException(
        DocumentErrorCode::Internal, "cannot keep the player key in " + file.string() + ": " + why);
}

bool IsKey(const std::string& text)
{
    if (text.size() != KEY_LENGTH) {
        return false;
    }
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

std::string NewKey()
{
    std::random_device device;
    static const char HEX[] = "0123456789abcdef";
    std::string key;
    while (key.size() < KEY_LENGTH) {
        auto word = device();
        for (int i = 0; i < 8 && key.size() < KEY_LENGTH; ++i, word >>= 4) {
            key += HEX[word & 15];
        }
    }
    return key;
}

std::string Read(const std::filesystem::path& file)
{
    std::string key;
    try {
        // A key and its line end; anything much longer is no key, and is not read whole.
        key = Resources::ReadFile(file, KEY_LENGTH + 2);
    } catch (const std::exception&) {
        Fail(file, "the file holds no key");
    }
    while (!key.empty() && (key.back() == '\n' || key.back() == '\r')) {
        key.pop_back();
    }
    if (!IsKey(key)) {
        // A new key would lock the player out of their own documents, so say so instead.
        Fail(file, "the file holds no key");
    }
    return key;
}

} // namespace

std::string PlayerKey::LoadOrCreate(const std::filesystem::path& file)
{
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        return Read(file);
    }
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    // Written whole beside the file, then linked into place: the link fails when another
    // game was quicker, and then its key is the one.
    auto temporary = file;
    temporary += ".new-" + std::to_string(::getpid());
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        Fail(file, "the folder is not writable");
    }
    auto key = NewKey() + "\n";
    bool written = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        ::unlink(temporary.c_str());
        Fail(file, "the key could not be written");
    }
    int linked = ::link(temporary.c_str(), file.c_str());
    ::unlink(temporary.c_str());
    if (linked != 0 && errno != EEXIST) {
        Fail(file, "the key could not be put in place");
    }
    return Read(file);
}
