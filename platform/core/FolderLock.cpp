/*
 * Takes an exclusive flock on a file, created if needed, and hands the descriptor to the returned
 * object, whose destructor closes it and so releases the lock.
 */
#include "platform/core/FolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/file.h>
#include <unistd.h>

std::unique_ptr<FolderLock> FolderLock::TryAcquire(const std::filesystem::path& file)
{
    // O_CLOEXEC keeps the descriptor out of programs started by exec, which would otherwise go on
    // holding the lock.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        throw std::runtime_error("cannot open " + file.string() + ": " + std::strerror(errno));
    }
    // An open file description of its own: a second open in this process is refused too.
    int locked = 0;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // Kept before close, which may change errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            return nullptr;
        }
        throw std::runtime_error("cannot lock " + file.string() + ": " + std::strerror(error));
    }
    return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

FolderLock::~FolderLock() { ::close(_fd); }
