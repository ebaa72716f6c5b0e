#include "displaykit/storage/SafeFile.h"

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
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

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

// The temporary files that other processes left in each folder this process
// has written into, by the file they were written for. A folder is listed
// once, at the first write into it, so that no write's cost grows with the
// folder's files; each later write of a target looks only at that target's.
class LeftTemporaries {
public:
    // Removes the temporary files of `target` (a name in the open folder
    // `folder`) that processes now gone left behind. Whatever cannot be read
    // or removed stays.
    void removeStale(const std::string& folder, int folderFd, const std::string& target) {
        std::vector<std::string> names;
        {
            const std::lock_guard<std::mutex> hold(mutex_);
            auto [found, first] = folders_.try_emplace(folder);
            if (first) found->second = list(folderFd);
            auto left = found->second.find(target);
            if (left == found->second.end()) return;
            names = std::move(left->second);
            found->second.erase(left);
        }
        std::vector<std::string> kept;
        for (std::string& name : names)
            if (!removeIfStale(folderFd, name)) kept.push_back(std::move(name));
        if (kept.empty()) return;
        // Those that stay (their process alive, or written too recently) are looked at again next time.
        const std::lock_guard<std::mutex> hold(mutex_);
        auto& left = folders_[folder][target];
        left.insert(left.end(), std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()));
    }

private:
    using ByTarget = std::unordered_map<std::string, std::vector<std::string>>;

    std::mutex mutex_;
    std::unordered_map<std::string, ByTarget> folders_;

    // The other processes' temporary files in the folder, by target.
    static ByTarget list(int folderFd) {
        ByTarget found;
        const int listFd = ::dup(folderFd);
        if (listFd < 0) return found;
        DIR* dir = ::fdopendir(listFd);
        if (!dir) {
            ::close(listFd);
            return found;
        }
        const pid_t self = ::getpid();
        while (const dirent* entry = ::readdir(dir)) {
            const std::optional<TemporaryName> name = parseTemporary(entry->d_name);
            if (name && name->pid != self) found[std::string(name->target)].emplace_back(entry->d_name);
        }
        ::closedir(dir);
        return found;
    }

    // Removes the temporary file when its process is gone and it is old
    // enough; true when it is no longer there.
    static bool removeIfStale(int folderFd, const std::string& name) {
        struct stat st;
        if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
        if (!S_ISREG(st.st_mode)) return false;
        const std::optional<TemporaryName> parsed = parseTemporary(name);
        if (!processIsGone(parsed->pid) || std::time(nullptr) - st.st_mtime < kStaleTemporaryAge)
            return false;
        return ::unlinkat(folderFd, name.c_str(), 0) == 0;
    }
};

LeftTemporaries& leftTemporaries() {
    static auto* left = new LeftTemporaries();  // writes at exit still use it
    return *left;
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
    leftTemporaries().removeStale(folder, folderFd, target.filename().string());
    ::close(folderFd);
}

bool SafeFile::isTemporary(std::string_view fileName) { return parseTemporary(fileName).has_value(); }

}  // namespace displaykit
