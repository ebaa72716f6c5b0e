#include "displaykit/SafeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "displaykit/KitError.h"

namespace displaykit {

namespace {

[[noreturn]] void fail(const std::string& path, const std::string& tmp, int error) {
    ::unlink(tmp.c_str());
    throw KitError("Cannot write " + path + ": " + std::strerror(error));
}

// Makes the rename itself durable; a folder that cannot be opened or synced
// (some file systems refuse) still holds the new file.
void syncFolder(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void SafeFile::write(const std::string& path, std::string_view bytes) {
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) fail(path, tmp, errno);
    size_t at = 0;
    while (at < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int error = n < 0 ? errno : EIO;
            ::close(fd);
            fail(path, tmp, error);
        }
        at += size_t(n);
    }
    if (::fsync(fd) != 0) {
        int error = errno;
        ::close(fd);
        fail(path, tmp, error);
    }
    if (::close(fd) != 0) fail(path, tmp, errno);
    if (std::rename(tmp.c_str(), path.c_str()) != 0) fail(path, tmp, errno);
    syncFolder(path);
}

}  // namespace displaykit
