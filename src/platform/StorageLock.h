// One running game per storage folder: an advisory lock (flock) on the file
// "app.lock" in the folder, held while the game runs. The system drops it when
// the process ends in any way, a crash or a kill included, so nothing is left
// that keeps the next start out; the file itself stays and means nothing while
// no process holds it.
#pragma once

#include <string>

class StorageLock {
public:
    static constexpr const char* kFileName = "app.lock";

    enum class Result {
        Taken,        // this object holds the folder now
        InUse,        // another running process holds it; nothing was written
        Unavailable,  // no lock can be had (an unwritable folder, no locks on the
                      // file system): the caller goes on without one
    };

    StorageLock() = default;
    ~StorageLock();
    StorageLock(const StorageLock&) = delete;
    StorageLock& operator=(const StorageLock&) = delete;

    // Takes the lock of the folder (ending with "/", or "" for the working
    // folder) without waiting; a lock held before is released first.
    Result Take(const std::string& folder);
    void Release();

private:
    int m_fd = -1;
};
