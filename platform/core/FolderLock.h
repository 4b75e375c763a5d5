#pragma once

#include <filesystem>
#include <memory>

// Holds a lock file for one process at a time. The system lets go of it when the
// process ends in any way (a crash or kill -9 too), so a lock is never left stale.
class FolderLock {
public:
    // Null when another holder, in this process or another, has it. Throws naming the
    // file when it cannot be opened at all.
    static std::unique_ptr<FolderLock> TryAcquire(const std::filesystem::path& file);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    explicit FolderLock(int fd) : _fd(fd) {}
    int _fd;
};
