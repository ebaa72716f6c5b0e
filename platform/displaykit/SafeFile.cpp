#include "displaykit/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>

#include "displaykit/KitError.h"

namespace displaykit {

namespace {

// A temporary file whose process is gone is removed only once it has not been
// written for this long: a copy of the program in a sandbox of its own sees
// other sandboxes' process ids as gone, and its writes must not lose their
// temporary files to one another.
constexpr time_t kStaleTemporaryAge = 60;

// Numbers the writes of this process, so no two of its temporary files share a name.
std::atomic<unsigned long> gTemporaryCount{0};

bool allDigits(std::string_view s) {
    if (s.empty() || s.size() > 19) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

struct TemporaryName {
    std::string_view target;  // the file name it is written for
    pid_t pid = 0;            // the process writing it
};

// The parts of a temporary file's name "<target>.<pid>.<n>.tmp", or nullopt.
std::optional<TemporaryName> parseTemporary(std::string_view name) {
    constexpr std::string_view kSuffix = ".tmp";
    if (!name.ends_with(kSuffix)) return std::nullopt;
    name.remove_suffix(kSuffix.size());
    const size_t countDot = name.rfind('.');
    if (countDot == std::string_view::npos || !allDigits(name.substr(countDot + 1))) return std::nullopt;
    name = name.substr(0, countDot);
    const size_t pidDot = name.rfind('.');
    if (pidDot == std::string_view::npos || pidDot == 0) return std::nullopt;
    const std::string_view pid = name.substr(pidDot + 1);
    if (!allDigits(pid) || pid.size() > 9) return std::nullopt;
    TemporaryName parsed{name.substr(0, pidDot), pid_t(std::stol(std::string(pid)))};
    if (parsed.pid <= 0) return std::nullopt;
    return parsed;
}

bool processIsGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// Removes the temporary files of `target` (a name in the open folder) that
// processes now gone left behind. Whatever cannot be read or removed stays.
void removeStaleTemporaries(int folderFd, std::string_view target) {
    const int listFd = ::dup(folderFd);
    if (listFd < 0) return;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return;
    }
    const time_t now = std::time(nullptr);
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(dir)) {
        const std::optional<TemporaryName> name = parseTemporary(entry->d_name);
        if (!name || name->target != target || name->pid == self || !processIsGone(name->pid)) continue;
        struct stat st;
        if (::fstatat(folderFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (now - st.st_mtime < kStaleTemporaryAge) continue;
        ::unlinkat(folderFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

[[noreturn]] void failWrite(const std::string& path, const std::string& tmp, int error) {
    if (!tmp.empty()) ::unlink(tmp.c_str());
    throw KitError("Cannot write " + path + ": " + std::strerror(error));
}

// Creates this write's own temporary file beside `path`; sets `tmp` to its name.
int createTemporary(const std::string& path, std::string& tmp) {
    const std::string stem = path + "." + std::to_string(::getpid()) + ".";
    for (int attempt = 0;; ++attempt) {
        // A name left by an earlier process with this id is passed over, never opened.
        std::string name = stem + std::to_string(gTemporaryCount++) + ".tmp";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            tmp = std::move(name);
            return fd;
        }
        if (errno != EEXIST || attempt == 100) failWrite(path, "", errno);
    }
}

}  // namespace

void SafeFile::write(const std::string& path, std::string_view bytes) {
    std::string tmp;
    const int fd = createTemporary(path, tmp);
    size_t at = 0;
    while (at < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int error = n < 0 ? errno : EIO;
            ::close(fd);
            failWrite(path, tmp, error);
        }
        at += size_t(n);
    }
    if (::fsync(fd) != 0) {
        int error = errno;
        ::close(fd);
        failWrite(path, tmp, error);
    }
    if (::close(fd) != 0) failWrite(path, tmp, errno);
    if (std::rename(tmp.c_str(), path.c_str()) != 0) failWrite(path, tmp, errno);

    // The folder is synced so that the rename itself is durable; a folder that
    // cannot be opened or synced (some file systems refuse) still holds the new file.
    const std::filesystem::path target(path);
    std::string folder = target.parent_path().string();
    if (folder.empty()) folder = ".";
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return;
    ::fsync(folderFd);
    removeStaleTemporaries(folderFd, target.filename().string());
    ::close(folderFd);
}

bool SafeFile::isTemporary(std::string_view fileName) { return parseTemporary(fileName).has_value(); }

}  // namespace displaykit
