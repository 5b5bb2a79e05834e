#include "platform/StorageLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

StorageLock::~StorageLock() { Release(); }

StorageLock::Result StorageLock::Take(const std::string& folder) {
    Release();
    // The folder's own descriptor: opening it for reading changes nothing in
    // it and needs no write access.
    const std::string path = folder.empty() ? "." : folder;
    int fd = -1;
    do fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return m_status = Result::Unavailable;
    int locked = -1;
    do locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return m_status = held ? Result::InUse : Result::Unavailable;
    }
    m_fd = fd;
    return m_status = Result::Taken;
}

void StorageLock::Release() {
    m_status = Result::Unavailable;
    if (m_fd < 0) return;
    // Closing the one descriptor drops the lock.
    ::close(m_fd);
    m_fd = -1;
}
