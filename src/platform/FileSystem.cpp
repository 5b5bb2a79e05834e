/*
 * Gives the game POSIX file access that finds files whatever the case of their names. ResolvePath
 * swaps each missing path part for an entry of its folder that differs only in ASCII case, and
 * reads and writes go through it. WriteFileAtomic writes a fresh temporary file beside the target,
 * syncs it and renames it over the target, asking an optional write hook before each step so a
 * test can make any step fail. A read hook sees each path ReadFile is given. DataRoot is a folder
 * a tool sets, or else the program's own folder.
 */
#include "platform/FileSystem.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace FileSystem {

namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

// Empty parts are dropped, so "a//b/" gives a and b. A leading slash leaves no trace, so callers
// keep absoluteness themselves.
std::vector<std::string> SplitComponents(const std::string& path) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (c == '/') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

// Finds an entry of dir whose name equals name ignoring ASCII case.
bool FindCaseInsensitive(const std::string& dir, const std::string& name, std::string& found) {
    // An empty folder means the current one. When several entries differ only in case, the first
    // one the listing yields wins.
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return false;
    bool ok = false;
    while (struct dirent* e = ::readdir(d)) {
        if (::strcasecmp(e->d_name, name.c_str()) == 0) {
            found = e->d_name;
            ok = true;
            break;
        }
    }
    ::closedir(d);
    return ok;
}

}  // namespace

// A path that exists as written comes back untouched. Otherwise each missing part is swapped for a
// same-name entry in another case: with a folder data holding img.png, Data/Img.PNG becomes
// data/img.png. If any part has no match, the path comes back as written, with only its
// backslashes turned.
std::string ResolvePath(const std::string& path) {
    const std::string norm = Slashed(path);
    if (norm.empty() || Exists(norm)) return norm;

    const bool absolute = norm[0] == '/';
    const bool trailingSlash = norm.back() == '/';
    std::string resolved = absolute ? "/" : "";
    for (const std::string& part : SplitComponents(norm)) {
        std::string candidate = resolved + part;
        // "." and ".." are kept as they are and never looked up.
        if (part != "." && part != ".." && !Exists(candidate)) {
            std::string match;
            if (!FindCaseInsensitive(resolved, part, match)) return norm;
            candidate = resolved + match;
        }
        resolved = candidate + "/";
    }
    // The loop leaves a slash after every part; it is kept only when the input ended with one.
    if (!trailingSlash && !resolved.empty() && resolved != "/") resolved.pop_back();
    return resolved;
}

bool FileExists(const std::string& path) {
    struct stat st;
    const std::string p = ResolvePath(path);
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat st;
    const std::string p = ResolvePath(path);
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

ReadHook& ReadHookOf() {
    static ReadHook hook;
    return hook;
}

}  // namespace

void SetReadHook(ReadHook hook) { ReadHookOf() = std::move(hook); }

// out is emptied first, so a failed read leaves it empty.
bool ReadFile(const std::string& path, std::string& out) {
    out.clear();
    // The hook is told the path as given, before it is resolved, even when the read then fails.
    if (const ReadHook& hook = ReadHookOf()) hook(path);
    const std::string p = ResolvePath(path);
    struct stat st;
    if (::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // Never waits on a pipe or device put where the file was just now.
    const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    FILE* f = fd < 0 ? nullptr : ::fdopen(fd, "rb");
    // The opened descriptor is checked again, since the path may have changed between stat and
    // open. On failure the stream is closed, or the bare descriptor when fdopen failed.
    if (!f || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (f) std::fclose(f);
        else if (fd >= 0) ::close(fd);
        return false;
    }
    std::string data;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    // A read error throws away everything read; out is filled only by a whole read.
    if (failed) return false;
    out.swap(data);
    return true;
}

// The target of a write: the folder resolved case-insensitively, then an existing
// file of the same name in any case, else the name as given.
static std::string ResolveForWrite(const std::string& path) {
    // With a folder save holding game.dat, Save/Game.dat resolves the folder to save/ and, finding
    // no Game.dat there, picks game.dat. A name without a folder is matched in the current folder.
    const std::string norm = Slashed(path);
    const size_t slash = norm.find_last_of('/');
    if (slash == std::string::npos) {
        std::string match;
        return FindCaseInsensitive(".", norm, match) ? match : norm;
    }
    const std::string dir = ResolvePath(norm.substr(0, slash + 1));
    const std::string name = norm.substr(slash + 1);
    std::string match;
    if (!Exists(dir + name) && FindCaseInsensitive(dir, name, match)) return dir + match;
    return dir + name;
}

namespace {

WriteHook& Hook() {
    static WriteHook hook;
    return hook;
}

// Asks the hook about a step; true lets it go ahead.
bool StepAllowed(WriteStep step, const std::string& target) {
    // Without a hook, every step goes ahead. A hook answering false makes the step fail with the
    // error code chosen at the call.
    const WriteHook& hook = Hook();
    return !hook || hook(step, target);
}

// Zero bytes count as written without calling fwrite.
bool WriteAll(FILE* f, const char* data, size_t size) { return size == 0 || std::fwrite(data, 1, size, f) == size; }

// A new file of its own at the name: whatever stands there (a stale file of
// a killed run, a link, a pipe) is taken away, never followed or opened.
FILE* CreateAfresh(const std::string& name) {
    ::unlink(name.c_str());
    // O_EXCL with O_NOFOLLOW means that anything appearing at the name after the unlink makes
    // creation fail, rather than being written into.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    FILE* f = ::fdopen(fd, "wb");
    // errno is kept across close, so the caller's message names why fdopen failed.
    if (!f) {
        const int code = errno;
        ::close(fd);
        errno = code;
    }
    return f;
}

void SyncFolderOf(const std::string& target) {
    const size_t slash = target.find_last_of('/');
    // The folder of "/x" is the root; the folder of a bare name is the current one.
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);  // best effort: the rename itself is already atomic
    ::close(fd);
}

}  // namespace

void SetWriteHook(WriteHook hook) { Hook() = std::move(hook); }

// Both write halves share one name in messages.
const char* WriteStepName(WriteStep step) {
    switch (step) {
        case WriteStep::Open: return "open";
        case WriteStep::WriteFirstHalf: return "write";
        case WriteStep::WriteRest: return "write";
        case WriteStep::Flush: return "flush";
        case WriteStep::Sync: return "sync";
        case WriteStep::Close: return "close";
        case WriteStep::Rename: return "rename";
        case WriteStep::Done: return "done";
    }
    return "?";
}

bool WriteFileAtomic(const std::string& path, const std::string& data) { return WriteFileAtomic(path, data, nullptr); }

bool WriteFileAtomic(const std::string& path, const std::string& data, std::string* error) {
    const std::string target = ResolveForWrite(path);
    std::string failed;  // the step that failed, with the system's reason
    // Only the first failure is kept. Later steps test failed and are skipped, so the message
    // names the step that broke.
    auto fail = [&failed](WriteStep step, int code) {
        if (failed.empty()) failed = std::string("cannot ") + WriteStepName(step) + ": " + std::strerror(code);
    };
    // A target ending in a slash names a folder, not a file.
    if (target.empty() || target.back() == '/') {
        if (error) *error = "not a file name";
        return false;
    }
    // The temporary file sits beside the target (game.dat.tmp for game.dat), so the rename stays
    // within one folder.
    const std::string temp = target + ".tmp";

    FILE* f = nullptr;
    // A refused open fails with ENOSPC, as do refused writes; refused flush, sync, close and
    // rename steps fail with EIO.
    if (!StepAllowed(WriteStep::Open, target)) {
        fail(WriteStep::Open, ENOSPC);
    } else if (!(f = CreateAfresh(temp))) {
        fail(WriteStep::Open, errno);
    }
    if (f) {
        // The first half reaches the file before the rest is written, so a stop
        // in between leaves a half-written temporary file, never a half-written target.
        const size_t half = data.size() / 2;
        // The split rounds down: 7 bytes go out as 3, a flush, then 4. Empty data writes nothing
        // in either half.
        if (!StepAllowed(WriteStep::WriteFirstHalf, target)) fail(WriteStep::WriteFirstHalf, ENOSPC);
        else if (!WriteAll(f, data.data(), half) || std::fflush(f) != 0) fail(WriteStep::WriteFirstHalf, errno);
        if (failed.empty() && !StepAllowed(WriteStep::WriteRest, target)) fail(WriteStep::WriteRest, ENOSPC);
        else if (failed.empty() && !WriteAll(f, data.data() + half, data.size() - half)) fail(WriteStep::WriteRest, errno);
        if (failed.empty() && !StepAllowed(WriteStep::Flush, target)) fail(WriteStep::Flush, EIO);
        else if (failed.empty() && std::fflush(f) != 0) fail(WriteStep::Flush, errno);
        if (failed.empty() && !StepAllowed(WriteStep::Sync, target)) fail(WriteStep::Sync, EIO);
        else if (failed.empty() && ::fsync(::fileno(f)) != 0) fail(WriteStep::Sync, errno);
        // The file is closed whatever happened before.
        const bool closeAllowed = !failed.empty() || StepAllowed(WriteStep::Close, target);
        // The close hook is asked only when nothing failed before. Its refusal after a successful
        // fclose is still recorded as a failed close.
        if (std::fclose(f) != 0) fail(WriteStep::Close, errno);
        else if (!closeAllowed) fail(WriteStep::Close, EIO);
    }
    // The rename replaces the target in one step, so readers see either the old file or the new
    // one.
    if (failed.empty() && !StepAllowed(WriteStep::Rename, target)) fail(WriteStep::Rename, EIO);
    else if (failed.empty() && std::rename(temp.c_str(), target.c_str()) != 0) fail(WriteStep::Rename, errno);

    // Any failure, a refused open included, removes the temporary file and returns the message.
    if (!failed.empty()) {
        ::unlink(temp.c_str());  // also a stale one of an earlier, killed run
        if (error) *error = failed;
        return false;
    }
    // After the rename, the folder is synced and the hook is told Done; its answer is ignored.
    SyncFolderOf(target);
    StepAllowed(WriteStep::Done, target);
    if (error) error->clear();
    return true;
}

// Writes land straight in the file, with no temporary copy. In append mode the file is created if
// missing.
FILE* OpenInPlace(const std::string& path, bool append) {
    const std::string target = ResolveForWrite(path);
    // Without append there is no O_CREAT, so the file must already exist. O_NOFOLLOW refuses a
    // link as the last part, and the fstat test refuses anything but a regular file.
    const int flags = append ? O_WRONLY | O_APPEND | O_CREAT : O_RDWR;
    const int fd = ::open(target.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    struct stat st;
    FILE* f = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? ::fdopen(fd, append ? "ab" : "rb+") : nullptr;
    if (!f) ::close(fd);
    return f;
}

// Returns false both when dst already exists in any case and when the read or the write fails.
bool CopyFileIfAbsent(const std::string& src, const std::string& dst) {
    if (Exists(ResolveForWrite(dst))) return false;
    std::string data;
    if (!ReadFile(src, data)) return false;
    return WriteFileAtomic(dst, data);
}

bool MakeDirectories(const std::string& path) {
    const std::string norm = Slashed(path);
    if (norm.empty()) return false;
    std::string cur = norm[0] == '/' ? "/" : "";
    for (const std::string& part : SplitComponents(norm)) {
        cur += part;
        // Existing parts are passed over and EEXIST is tolerated. Parts keep their given case,
        // unlike ResolvePath. The final stat is true only when the whole path is a folder.
        if (!Exists(cur) && ::mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST) return false;
        cur += "/";
    }
    struct stat st;
    return ::stat(norm.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool RemoveFile(const std::string& path) { return ::unlink(ResolvePath(path).c_str()) == 0; }

bool RenameFile(const std::string& from, const std::string& to) {
    return std::rename(ResolvePath(from).c_str(), ResolveForWrite(to).c_str()) == 0;
}

std::string ProgramDir() {
    char buf[4096];
    // readlink does not end the text with a zero, so its length is used. Any failure falls back to
    // "./".
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "./";
    std::string exe(buf, size_t(n));
    const size_t slash = exe.find_last_of('/');
    return slash == std::string::npos ? "./" : exe.substr(0, slash + 1);
}

namespace {

// The data root a tool set; empty for the program folder.
std::string& ChosenRoot() {
    static std::string root;
    return root;
}

}  // namespace

// After SetDataRoot with an empty folder, this is the program folder again.
std::string DataRoot() { return ChosenRoot().empty() ? ProgramDir() : ChosenRoot(); }

// Backslashes are turned and a trailing slash added, so tools\root becomes tools/root/.
void SetDataRoot(const std::string& folder) {
    std::string& root = ChosenRoot();
    root = Slashed(folder);
    if (!root.empty() && root.back() != '/') root += '/';
}

std::string Slashed(const std::string& path) {
    std::string out = path;
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

// A leading backslash counts too, as Slashed would turn it into a slash.
bool IsAbsolute(const std::string& path) { return !path.empty() && (path[0] == '/' || path[0] == '\\'); }

}  // namespace FileSystem
