#include "FuzzSupport.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <typeinfo>

#include "PixError.h"
#include "PixStartup.h"
#include "PixTrace.h"
#include "displaykit/KitError.h"
#include "windowkit/AssetLibrary.h"
#include "windowkit/Assets.h"

namespace fs = std::filesystem;

namespace fuzzsupport {

namespace {
std::string& folder() {
    static std::string f;
    return f;
}

constexpr const char* kFolderPrefix = "pixfuzz-";

// The process a work folder's name gives, or 0 when the name gives none.
pid_t folderProcess(const std::string& name) {
    const std::string prefix = kFolderPrefix;
    if (name.size() <= prefix.size() || name.size() > prefix.size() + 9 || name.compare(0, prefix.size(), prefix) != 0)
        return 0;
    pid_t pid = 0;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    return pid;
}

// A process that crashes or runs out of time never removes its folder: each
// new process removes those of processes that have ended. A process that
// exists but is not ours to signal is still running.
void removeFoldersOfEndedProcesses(const fs::path& root) {
    std::error_code ec;
    std::vector<fs::path> ended;
    for (const auto& entry : fs::directory_iterator(root, ec)) {
        const pid_t pid = folderProcess(entry.path().filename().string());
        if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) ended.push_back(entry.path());
    }
    for (const fs::path& path : ended) fs::remove_all(path, ec);
}
}  // namespace

std::string workFoldersRoot() {
    std::error_code ec;
    return (::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm") : fs::temp_directory_path(ec)).string();
}

void setUp() {
    static bool done = false;
    if (done) return;
    done = true;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // A folder of this process's own: readers that write (saves, replays,
    // damaged files set aside) never touch the player's data.
    // In memory where the machine has it: every input is written to a file
    // and the writes sync, which a disk makes a hundred times slower.
    std::error_code ec;
    const fs::path temp = workFoldersRoot();
    removeFoldersOfEndedProcesses(temp);
    std::string base = (temp / (kFolderPrefix + std::to_string(::getpid()))).string();
    fs::remove_all(base, ec);
    fs::create_directories(base + "/data", ec);
    folder() = base;
    fs::current_path(base, ec);
    setenv("XDG_DATA_HOME", (base + "/data").c_str(), 1);
    PixTrace::setSilent(true);
    PixStartup::run();
    // The folder goes when the process ends normally (a crash keeps it for a look).
    std::atexit([] {
        std::error_code e;
        fs::current_path(fs::temp_directory_path(), e);
        fs::remove_all(folder(), e);
    });
}

const std::string& workFolder() { return folder(); }

bool readerErrorsOnly(const std::function<void()>& reader) {
    try {
        reader();
        return true;
    } catch (const PixError& e) {
        if (!*e.what()) {
            std::fprintf(stderr, "fuzz: a PixError without a message\n");
            std::abort();
        }
    } catch (const displaykit::KitError& e) {
        if (!*e.what()) {
            std::fprintf(stderr, "fuzz: a KitError without a message\n");
            std::abort();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fuzz: the reader let a %s escape: %s\n", typeid(e).name(), e.what());
        std::abort();
    } catch (...) {
        std::fprintf(stderr, "fuzz: the reader let an unknown exception escape\n");
        std::abort();
    }
    return false;
}

void writeFile(const std::string& path, std::string_view bytes) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
        std::abort();
    }
}

AssetFolder::AssetFolder(const std::vector<std::string>& ids) {
    setUp();
    root_ = folder() + "/assetlib";
    for (const auto& id : ids) writeFile(path(id), "");
    auto library = windowkit::AssetLibrary::fromFolder("default", root_);
    library->load();
    windowkit::Assets::registerLibrary("default", library);
}

void AssetFolder::put(const std::string& id, std::string_view bytes) const { writeFile(path(id), bytes); }

std::string AssetFolder::path(const std::string& id) const { return root_ + "/" + id; }

}  // namespace fuzzsupport
