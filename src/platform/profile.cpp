#include "platform/profile.h"

#include "platform/files.h"
#include "platform/profiletext.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace profile {
namespace {

// Pieces of at most this size go to the temporary file per write call, so a fault can
// strike in the middle of a large file.
constexpr size_t WriteChunk = 64 * 1024;
// More parsed files than this and the cache starts again empty.
constexpr size_t MaxCachedFiles = 64;
// Symbolic links followed before a write gives up on the path.
constexpr int MaxLinkDepth = 40;
// Attempts to find an unused temporary name.
constexpr int MaxTempAttempts = 100;
// The numbers of a temporary name have at most this many digits, and a process id is at
// most MaxPid (the kernel's own ceiling, 2^22).
constexpr size_t MaxTempDigits = 18;
constexpr long long MaxPid = 1 << 22;
// Timestamps with no nanoseconds may come from a file system that keeps whole seconds (or
// two): a change that soon after a read could leave the time as it was.
constexpr time_t CoarseTimestampSlack = 2;

// ---- Timestamps and the cache ----

timespec CoarseNow() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME_COARSE, &t);
    return t;
}

bool Before(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// A file whose modification time is not strictly before the moment we started reading it
// could be changed again without its time moving (same clock tick): such a copy is checked
// byte for byte on its next use, until its time lies safely in the past.
bool IsRacy(const timespec& mtime, const timespec& readStart) {
    timespec m = mtime;
    if (m.tv_nsec == 0) m.tv_sec += CoarseTimestampSlack;
    return !Before(m, readStart);
}

struct Entry {
    TProfileText parsed;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    timespec ctime{};
    bool racy = true;
};

bool SameFile(const Entry& e, const struct stat& st) {
    return e.dev == st.st_dev && e.ino == st.st_ino && e.size == st.st_size &&
           e.mtime.tv_sec == st.st_mtim.tv_sec && e.mtime.tv_nsec == st.st_mtim.tv_nsec &&
           e.ctime.tv_sec == st.st_ctim.tv_sec && e.ctime.tv_nsec == st.st_ctim.tv_nsec;
}

void Remember(Entry& e, const struct stat& st, const timespec& readStart) {
    e.dev = st.st_dev;
    e.ino = st.st_ino;
    e.size = st.st_size;
    e.mtime = st.st_mtim;
    e.ctime = st.st_ctim;
    e.racy = IsRacy(st.st_mtim, readStart);
}

std::mutex gMutex;
std::unordered_map<std::string, std::unique_ptr<Entry>> gCache;
std::atomic<long> gFailAfter{-1};
std::atomic<WriteHook> gWriteHook{nullptr};

enum class LoadResult { Ok, Missing, Failed };

// Reads the whole of a regular file; st receives its status as it was when opened.
LoadResult ReadWhole(const std::string& file, std::string& out, struct stat& st) {
    switch (ReadRegularFile(file, out, SIZE_MAX, &st)) {
    case TFileResult::Ok:
        return LoadResult::Ok;
    case TFileResult::Missing:
        return LoadResult::Missing;
    case TFileResult::Refused:
        break;
    }
    return LoadResult::Failed;
}

// The parsed copy of file, fresh from disk when the file changed; nullptr when the file
// is missing (Missing) or cannot be read (Failed). Caller holds gMutex.
Entry* Load(const std::string& file, LoadResult* result) {
    LoadResult dummy;
    LoadResult& r = result ? *result : dummy;
    struct stat st;
    if (file.empty() || stat(file.c_str(), &st) != 0) {
        r = (file.empty() || errno == ENOENT) ? LoadResult::Missing : LoadResult::Failed;
        gCache.erase(file);
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        r = LoadResult::Failed;
        gCache.erase(file);
        return nullptr;
    }
    auto it = gCache.find(file);
    Entry* e = it == gCache.end() ? nullptr : it->second.get();
    if (e && SameFile(*e, st) && !e->racy) {
        r = LoadResult::Ok;
        return e;
    }
    const timespec readStart = CoarseNow();
    std::string text;
    r = ReadWhole(file, text, st);
    if (r != LoadResult::Ok) {
        gCache.erase(file);
        return nullptr;
    }
    if (e && text == e->parsed.Text()) {
        // The text is as we have it (a racy copy that still holds, or a file that was only
        // touched): keep the index, take the new status.
        Remember(*e, st, readStart);
        return e;
    }
    if (!e) {
        if (gCache.size() >= MaxCachedFiles) gCache.clear();
        e = gCache.emplace(file, std::make_unique<Entry>()).first->second.get();
    }
    e->parsed = TProfileText(std::move(text));
    Remember(*e, st, readStart);
    return e;
}

// ---- Writing ----

// The file a write must replace: symbolic links followed, so the link stays and its
// target gets the new text. A dangling link names the file to create.
bool ResolveLinks(const std::string& file, std::string& out) {
    out = file;
    for (int depth = 0; depth < MaxLinkDepth; ++depth) {
        struct stat st;
        if (lstat(out.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        std::string target(size_t(st.st_size > 0 ? st.st_size : 256) + 1, '\0');
        const ssize_t len = readlink(out.c_str(), target.data(), target.size());
        if (len < 0 || size_t(len) >= target.size()) return false;
        target.resize(size_t(len));
        if (target.empty()) return false;
        if (target[0] == '/') {
            out = target;
        } else {
            const size_t slash = out.rfind('/');
            out = (slash == std::string::npos ? std::string() : out.substr(0, slash + 1)) + target;
        }
    }
    return false;
}

// The temporary file of a write: tempname -> "." base ".tmp" pid "-" counter "-" tick, in the
// target's folder. The writer's process id lets RemoveStaleTemporaries tell a leftover of a
// dead writer from a write in progress.
constexpr std::string_view TempMark = ".tmp";

std::string TempName(const std::string& target, int attempt) {
    const size_t slash = target.rfind('/');
    const std::string dir =
        slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    static std::atomic<unsigned> counter{0};
    const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
    return dir + "." + base + std::string(TempMark) + std::to_string(getpid()) + "-" +
           std::to_string(counter++) + "-" + std::to_string((tick + attempt) & 0xFFFFFF);
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        size_t chunk = std::min(WriteChunk, text.size() - done);
        const long limit = gFailAfter.load();
        if (limit >= 0) {
            if (done >= size_t(limit)) {
                errno = ENOSPC;
                return false;
            }
            chunk = std::min(chunk, size_t(limit) - done);
        }
        const ssize_t put = write(fd, text.data() + done, chunk);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += size_t(put);
        if (WriteHook hook = gWriteHook.load()) hook(long(done));
    }
    return true;
}

// Whether the user may write the file itself. The rename that replaces it asks only the
// folder, so a file made read-only in a writable folder would be replaced all the same.
// The superuser passes every permission check: for it a file with no write bit at all
// counts as read-only.
bool MayWrite(const std::string& target, const struct stat& st) {
    return (st.st_mode & 0222) != 0 && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
}

// Replaces target by a file holding text: a temporary file in the same folder is written,
// flushed to disk and renamed over target. On failure target is untouched and the
// temporary file is gone. st receives the new file's status, readStart a moment after
// its last byte was written.
bool ReplaceFile(const std::string& target, const std::string& text, struct stat& st,
                 timespec& readStart) {
    struct stat old;
    const bool exists = lstat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return false;
    if (exists && (!S_ISREG(old.st_mode) || !MayWrite(target, old))) return false;

    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < MaxTempAttempts && fd < 0; ++attempt) {
        temp = TempName(target, attempt);
        // 0666 lets the umask decide for a new file; an old file's bits are copied below.
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;

    bool ok =
        (!exists || fchmod(fd, old.st_mode & 07777) == 0) && WriteAll(fd, text) && fsync(fd) == 0;
    if (ok) {
        readStart = CoarseNow();
        ok = rename(temp.c_str(), target.c_str()) == 0;
    }
    if (!ok) {
        close(fd);
        unlink(temp.c_str());
        return false;
    }
    // The rename changed the file's status time: take the status from the open file now.
    if (fstat(fd, &st) != 0) st = {}; // an identity that matches nothing: read again next time
    close(fd);
    // Make the rename itself durable; a failure here leaves a whole file either way.
    const size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    return true;
}

// Whether a name in a folder is a temporary file of a write (see TempName), and of which
// process.
bool IsTempName(std::string_view name, pid_t& pid) {
    const size_t mark = name.rfind(TempMark);
    if (name.size() < 2 || name[0] != '.' || mark == std::string_view::npos || mark < 2)
        return false;
    // pid "-" counter "-" tick, each a run of digits.
    std::string_view rest = name.substr(mark + TempMark.size());
    long long numbers[3] = {};
    for (int i = 0; i < 3; ++i) {
        size_t digits = 0;
        while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
        if (digits == 0 || digits > MaxTempDigits) return false;
        for (size_t d = 0; d < digits; ++d) numbers[i] = numbers[i] * 10 + (rest[d] - '0');
        rest.remove_prefix(digits);
        if (i < 2) {
            if (rest.empty() || rest[0] != '-') return false;
            rest.remove_prefix(1);
        }
    }
    if (!rest.empty() || numbers[0] <= 0 || numbers[0] > MaxPid) return false;
    pid = pid_t(numbers[0]);
    return true;
}

// A process of this id runs (perhaps under another user, which kill refuses to signal).
bool ProcessLives(pid_t pid) {
    return kill(pid, 0) == 0 || errno == EPERM;
}

} // namespace

std::string ReadString(const char* section, const char* key, const char* def, int capacity,
                       const std::string& file) {
    std::lock_guard<std::mutex> lock(gMutex);
    const Entry* e = section && key ? Load(file, nullptr) : nullptr;
    static const TProfileText Empty;
    return (e ? e->parsed : Empty).Read(section ? section : "", key ? key : "", def, capacity);
}

std::vector<std::string> ReadKeys(const char* section, int capacity, const std::string& file) {
    if (!section || capacity <= 0) return {};
    std::lock_guard<std::mutex> lock(gMutex);
    const Entry* e = Load(file, nullptr);
    return e ? e->parsed.Keys(section, capacity) : std::vector<std::string>{};
}

bool ReadLines(const std::string& file, TFileLines& lines) {
    std::lock_guard<std::mutex> lock(gMutex);
    const Entry* e = Load(file, nullptr);
    lines = e ? e->parsed.Lines() : TFileLines{};
    return e != nullptr;
}

std::vector<std::string> ReadSections(const std::string& file) {
    std::lock_guard<std::mutex> lock(gMutex);
    const Entry* e = Load(file, nullptr);
    return e ? e->parsed.Sections() : std::vector<std::string>{};
}

bool WriteString(const char* section, const char* key, const char* value, const std::string& file) {
    if (!key || !value) return false;
    return WriteStrings(section, {{key, value}}, file);
}

bool WriteStrings(const char* section,
                  const std::vector<std::pair<std::string, std::string>>& keyValues,
                  const std::string& file) {
    if (!section) return false;
    std::vector<TEdit> edits;
    for (const auto& [key, value] : keyValues) edits.push_back({section, key, value});
    return WriteEdits(edits, file);
}

bool WriteEdits(const std::vector<TEdit>& edits, const std::string& file) {
    if (file.empty()) return false;
    for (const TEdit& edit : edits)
        if (!CanWrite(Trim(edit.Section), Trim(edit.Key), edit.Value)) return false;

    std::lock_guard<std::mutex> lock(gMutex);
    LoadResult loaded;
    const Entry* e = Load(file, &loaded);
    if (loaded == LoadResult::Failed) return false; // never replace a file we cannot read

    // Each change is made on the text the one before left, so that keys added to a section
    // that was missing all go under the one header.
    static const TProfileText Empty;
    const TProfileText* current = e ? &e->parsed : &Empty;
    TProfileText edited;
    bool changed = false;
    for (const TEdit& edit : edits) {
        TProfileText next;
        if (!current->Edited(Trim(edit.Section), Trim(edit.Key), edit.Value, next)) continue;
        edited = std::move(next);
        current = &edited;
        changed = true;
    }
    if (!changed) return true;

    std::string target;
    if (!ResolveLinks(file, target)) return false;
    struct stat st;
    timespec readStart{};
    if (!ReplaceFile(target, edited.Text(), st, readStart)) return false;

    auto it = gCache.find(file);
    if (it == gCache.end()) {
        if (gCache.size() >= MaxCachedFiles) gCache.clear();
        it = gCache.emplace(file, std::make_unique<Entry>()).first;
    }
    Entry& fresh = *it->second;
    fresh.parsed = std::move(edited);
    Remember(fresh, st, readStart);
    return true;
}

int RemoveStaleTemporaries(const std::string& folder) {
    std::lock_guard<std::mutex> lock(gMutex);
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    const int fd = dirfd(dir);
    // A process id names a process of this system: a temporary that another machine wrote
    // into a shared folder may look dead here. Removing it only makes that write fail; the
    // file it would have replaced stays whole.
    while (dirent* entry = readdir(dir)) {
        pid_t pid = 0;
        struct stat st;
        if (!IsTempName(entry->d_name, pid) || ProcessLives(pid)) continue;
        if (fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (unlinkat(fd, entry->d_name, 0) == 0) ++removed;
    }
    closedir(dir);
    return removed;
}

void FlushCache() {
    std::lock_guard<std::mutex> lock(gMutex);
    gCache.clear();
}

TUpdateLock::TUpdateLock(const std::string& file) {
    const size_t slash = file.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    const std::string name = dir + "." + base + ".lock";
    Fd = open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (Fd < 0) return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(MaxLockWaitMs);
    while (flock(Fd, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= until) {
            close(Fd);
            Fd = -1;
            return;
        }
        usleep(1000);
    }
    std::lock_guard<std::mutex> lock(gMutex);
    gCache.erase(file);
}

TUpdateLock::~TUpdateLock() {
    // Closing the file releases the lock.
    if (Fd >= 0) close(Fd);
}

void FailWritesAfter(long bytes) {
    gFailAfter = bytes < 0 ? -1 : bytes;
}

void SetWriteHook(WriteHook hook) {
    gWriteHook = hook;
}

} // namespace profile
