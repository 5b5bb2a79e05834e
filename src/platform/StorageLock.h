// One running game per storage folder: an advisory lock (flock) on the folder
// itself, held while the game runs. Nothing in the folder carries it, so no
// file deleted or planted there can lose it or hang it, and taking it writes
// nothing. The system drops it when the process ends in any way, a crash or a
// kill included, so nothing is left that keeps the next start out.
#pragma once

#include <string>

class StorageLock {
public:
    enum class Result {
        Taken,        // this object holds the folder now
        InUse,        // another running process holds it; nothing was written
        Unavailable,  // no lock can be had (no such folder, no locks on the
                      // file system): the caller goes on without one
    };

    StorageLock() = default;
    ~StorageLock();
    StorageLock(const StorageLock&) = delete;
    StorageLock& operator=(const StorageLock&) = delete;

    // Takes the lock of the folder (ending with "/", or "" for the working
    // folder) without waiting; a lock held before is released first. The
    // answer is also kept (Status).
    Result Take(const std::string& folder);
    void Release();
    // The answer of the last Take (Unavailable before any, and after Release).
    Result Status() const { return m_status; }

private:
    int m_fd = -1;
    Result m_status = Result::Unavailable;
};
