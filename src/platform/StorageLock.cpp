#include "platform/StorageLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileSystem.h"

StorageLock::~StorageLock() { Release(); }

StorageLock::Result StorageLock::Take(const std::string& folder) {
    Release();
    // Opening the file of a running game changes nothing in it: a second copy
    // leaves the folder as it found it. The lock needs no write access.
    const std::string path = FileSystem::Slashed(folder) + kFileName;
    int fd = -1;
    do fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return Result::Unavailable;
    int locked = -1;
    do locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held ? Result::InUse : Result::Unavailable;
    }
    m_fd = fd;
    return Result::Taken;
}

void StorageLock::Release() {
    if (m_fd < 0) return;
    // Closing the one descriptor drops the lock.
    ::close(m_fd);
    m_fd = -1;
}
