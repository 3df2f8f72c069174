#include "app/userfiles.h"

#include "platform/profile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Home() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && user->pw_dir[0] == '/')
        return user->pw_dir;
    return "";
}

std::string BaseFolder(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    std::string base;
    if (value && value[0] == '/') {
        base = value;
    } else {
        const std::string home = Home();
        if (home.empty()) return "";
        base = home + "/" + fallback;
    }
    if (base.back() != '/') base += '/';
    return base + "davav/";
}

} // namespace

std::string UserConfigFolder() {
    return BaseFolder("XDG_CONFIG_HOME", ".config");
}

std::string UserDataFolder() {
    return BaseFolder("XDG_DATA_HOME", ".local/share");
}

bool MakeFolder(const std::string& folder) {
    if (folder.empty()) return false;
    std::string path;
    for (size_t at = 0; at != std::string::npos;) {
        const size_t next = folder.find('/', at + 1);
        path = folder.substr(0, next);
        at = next;
        if (path.empty() || path == "/") continue;
        if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat info {};
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

namespace {

// As the profile service decides: the superuser, whom no permission stops, counts a file
// without any write bit as one not to write.
bool Writable(const std::string& path) {
    if (geteuid() != 0) return access(path.c_str(), W_OK) == 0;
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && (info.st_mode & 0222) != 0;
}

} // namespace

bool CanWriteFile(const std::string& path) {
    if (access(path.c_str(), F_OK) == 0) return Writable(path);
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    return Writable(folder);
}

namespace {

// A rename that never replaces a file already there; false (errno EEXIST) when one is.
bool RenameNew(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: a link cannot replace either.
    if (link(from.c_str(), to.c_str()) != 0) return false;
    unlink(from.c_str());
    return true;
}

} // namespace

std::string MoveAside(const std::string& file, const std::string& mark) {
    const size_t slash = file.find_last_of('/');
    const size_t dot = file.find_last_of('.');
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    const std::string stem = hasExtension ? file.substr(0, dot) : file;
    const std::string extension = hasExtension ? file.substr(dot) : "";
    constexpr int MaxTries = 1000;
    for (int n = 1; n <= MaxTries; ++n) {
        const std::string to =
            stem + "-" + mark + (n > 1 ? "-" + std::to_string(n) : "") + extension;
        if (RenameNew(file, to)) return to;
        if (errno != EEXIST) return "";
    }
    return "";
}

std::string WhyNotWritten(const std::string& file) {
    if (file.empty()) return "there is no home folder to keep it in";
    struct stat info {};
    if (stat(file.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return "a folder stands in its place";
        if (!S_ISREG(info.st_mode)) return "it is no regular file";
        if (!CanWriteFile(file)) return "it is read-only";
    }
    const size_t slash = file.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : file.substr(0, slash + 1);
    if (stat(folder.c_str(), &info) != 0) return "its folder cannot be made";
    if (!S_ISDIR(info.st_mode)) return "its folder is a file";
    if (!CanWriteFile(folder + ".")) return "its folder is read-only";
    return "the disk refused the write";
}

void TidyUserFolders() {
    for (const std::string& folder : {UserConfigFolder(), UserDataFolder()})
        if (!folder.empty()) profile::RemoveStaleTemporaries(folder);
}
