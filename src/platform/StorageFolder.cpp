/*
 * Supplies the per-user base folder, the write test for a candidate folder and the two storage
 * messages. DataHomeFolder tries XDG_DATA_HOME, then HOME, then the password database. It always
 * returns a folder ending in "/", or "" when no folder is known. The messages appear in a message
 * box unless the run is headless, and standard error serves as the other channel or the fallback.
 */
#include "platform/StorageFolder.h"

#include <SDL.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/PlatformEnv.h"

namespace {

const char* const kMessage = "Unable to find suitable folder to save data";
const char* const kCaption = "Storage path error";

}  // namespace

void ReportNoStorageFolder() {
    const bool quiet = PlatformEnv::Current().headless;
    // SDL_ShowSimpleMessageBox returns 0 when the box was shown. Any failure falls through to
    // standard error, as headless runs do.
    if (!quiet && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kCaption, kMessage, nullptr) == 0) return;
    std::fprintf(stderr, "%s: %s\n", kCaption, kMessage);
}

void ReportStorageFolderInUse(const std::string& caption, const std::string& text, const std::string& folder) {
    // An empty folder stands for the working folder and is printed as "./".
    std::fprintf(stderr, "%s: %s (%s)\n", caption.c_str(), text.c_str(), folder.empty() ? "./" : folder.c_str());
    if (!PlatformEnv::Current().headless)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption.c_str(), text.c_str(), nullptr);
}

std::string DataHomeFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, and HOME is used instead.
    if (xdg && xdg[0] == '/') {
        std::string base = xdg;
        if (base.back() != '/') base += '/';
        return base;
    }
    const char* home = std::getenv("HOME");
    std::string h = (home && *home) ? home : "";
    // If HOME is unset or empty, the user's password database entry gives the home folder.
    if (h.empty())
        if (const struct passwd* pw = ::getpwuid(::getuid()))
            if (pw->pw_dir) h = pw->pw_dir;
    if (h.empty()) return "";
    if (h.back() != '/') h += '/';
    // HOME=/home/a gives "/home/a/.local/share/".
    return h + ".local/share/";
}

bool TestWritable(const std::string& folder) {
    // A name no one can have planted: made afresh and exclusively (never
    // through a link, never a pipe or device that is already there).
    std::string name = folder + "writetest.XXXXXX.dat";
    // The suffix length of 4 keeps ".dat" at the end while the six X's are replaced. O_CLOEXEC
    // closes the descriptor across exec.
    const int fd = ::mkostemps(name.data(), 4, O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    // Anything other than a regular file fails the test.
    const bool sized = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const bool written = ::write(fd, "12345", 5) == 5;
    // A write that fails only as the file is closed fails the test.
    const bool closed = ::close(fd) == 0;
    ::unlink(name.c_str());
    return sized && written && closed;
}
