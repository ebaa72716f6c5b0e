/*
 * Lets a caller save bytes under a name without blocking the main thread. The main thread checks
 * the name, reads the environment and settles everything in a plan, and a worker thread then
 * either runs a desktop dialog and writes where it points, or writes into the export folder.
 * Results travel back as closures posted to the main thread queue, which look up the owning object
 * only when they run. Worker and object share one job record, whose lock covers the dialog's
 * process id and the abandoned flag. An object runs one save at a time, and its destructor kills
 * an open dialog and joins the worker.
 */
#include "displaykit/storage/FileReference.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <vector>

#include "displaykit/events/IOErrorEvent.h"
#include "displaykit/MainThreadQueue.h"
#include "displaykit/storage/SafeFile.h"
#include "displaykit/storage/SharedObject.h"

extern char** environ;

namespace displaykit {

namespace fs = std::filesystem;

// What the worker shares with its object. The object and the delivered events
// live on the main thread; the dialog's process group and the abandoned flag
// are shared with the worker under the lock.
struct FileSaveJob {
    std::atomic<FileReference*> owner{nullptr};
    // Set by the worker as its last step; until then a further save on the same object is refused.
    std::atomic<bool> done{false};
    std::mutex lock;
    // Zero when there is no dialog to signal. The dialog leads its own group, so this id also
    // names the group.
    pid_t dialog = 0;
    bool abandoned = false;
};

namespace {

// Checked before each append, so the kept answer can pass it by less than one 4096-byte read.
constexpr size_t kMaxDialogAnswer = 64 * 1024;

std::string& exportSetting() {
    static std::string folder;
    return folder;
}

std::string env(const char* name) {
    const char* v = std::getenv(name);
    // An unset variable and an empty one look the same to the callers.
    return v ? v : "";
}

// One file name: no folder part, nothing the file system reads specially.
bool plainSegment(const std::string& s) {
    if (s.empty() || s == "." || s == "..") return false;
    // The bytes are taken as unsigned so that UTF-8 bytes of 128 and up pass; as signed chars they
    // would be negative and fail the c < 32 test.
    for (unsigned char c : s)
        if (c < 32 || c == 127 || c == '/' || c == '\\' || c == ':') return false;
    return true;
}

bool hasDisplay() {
    std::string driver = env("SDL_VIDEODRIVER");
    // Only the first driver of a comma-separated list counts: "offscreen,x11" gives "offscreen".
    // Without a comma, find returns npos and the whole text stays.
    driver = driver.substr(0, driver.find(','));
    if (driver == "offscreen" || driver == "dummy") return false;
    return !env("DISPLAY").empty() || !env("WAYLAND_DISPLAY").empty();
}

// The program's path in a PATH folder (empty entries, the working folder, are skipped).
std::string onPath(const std::string& program, const std::string& path) {
    size_t at = 0;
    // With "/a:/b" (size 5) the entries end at 2 and 5, and at = 6 stops the loop. An empty path
    // gives one empty entry, which is skipped.
    while (at <= path.size()) {
        size_t end = path.find(':', at);
        if (end == std::string::npos) end = path.size();
        std::string folder = path.substr(at, end - at);
        at = end + 1;
        if (folder.empty()) continue;
        std::string candidate = folder + "/" + program;
        struct stat st {};
        // The regular-file test matters because a folder with search permission also passes access
        // with X_OK.
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return "";
}

// Everything the worker needs, read on the main thread (the environment can change under a thread).
struct Plan {
    std::string data;
    std::string defaultName;
    std::string refusal;              // set: nothing is tried, the save fails with this text
    std::string program;              // the dialog's path; empty: write into the folder
    std::vector<std::string> argv;    // the dialog's arguments, its name first
    std::string folder;
    bool makeFolder = false;
};

using Job = FileSaveJob;

void post(const std::shared_ptr<Job>& job, std::function<void(FileReference&)> deliver) {
    MainThreadQueue::post([job, deliver = std::move(deliver)] {
        // The owner is read at delivery, not at posting, so an event still queued when the
        // destructor clears it is dropped. The captured job keeps this pointer readable after the
        // object is gone.
        if (FileReference* owner = job->owner.load()) deliver(*owner);
    });
}

void postError(const std::shared_ptr<Job>& job, const std::string& text) {
    post(job, [text](FileReference& f) {
        f.dispatchEvent(IOErrorEvent(IOErrorEvent::IO_ERROR, false, false, text));
    });
}

void postSimple(const std::shared_ptr<Job>& job, const char* type) {
    // Only the pointer is captured, so the type must be a string that outlives the queue, such as
    // the Event constants.
    post(job, [type](FileReference& f) { f.dispatchEvent(Event(type)); });
}

void postSelect(const std::shared_ptr<Job>& job, const std::string& chosen) {
    post(job, [chosen](FileReference& f) {
        // Set on the main thread just before the event, so listeners already see the new name.
        f.name = chosen;
        f.dispatchEvent(Event(Event::SELECT));
    });
}

bool abandoned(Job& job) {
    std::lock_guard<std::mutex> g(job.lock);
    return job.abandoned;
}

struct DialogAnswer {
    bool started = false;
    std::string error;   // why it could not start
    int exitCode = -1;   // -1 when it did not exit by itself
    std::string output;
};

// Starts the dialog in a process group of its own (so closing it reaches
// whatever it started), reads its answer and waits for it.
DialogAnswer runDialog(Job& job, const Plan& plan) {
    DialogAnswer answer;
    int out[2];
    // Close-on-exec keeps the pipe's own descriptors out of the dialog; the copy made on
    // descriptor 1 does not carry the flag and stays open.
    if (::pipe2(out, O_CLOEXEC) != 0) {
        answer.error = std::strerror(errno);
        return answer;
    }
    std::vector<char*> argv;
    // The pointers borrow from plan.argv, which must stay unchanged until the spawn.
    for (const auto& a : plan.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    // A spawned process inherits the calling thread's signal mask; an empty one leaves the dialog
    // with nothing blocked.
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = 0;
    int rc;
    {
        // Spawning and recording the id happen under one lock. The destructor therefore either
        // sets abandoned first, and nothing starts, or finds the id and can kill the dialog.
        std::lock_guard<std::mutex> g(job.lock);
        rc = job.abandoned ? ECANCELED
                           : posix_spawn(&pid, plan.program.c_str(), &actions, &attr, argv.data(), environ);
        if (rc == 0) job.dialog = pid;
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        answer.error = std::strerror(rc);
        return answer;
    }
    answer.started = true;

    char buffer[4096];
    for (;;) {
        // Reading ends once no process holds the write end, which is why the parent's copy is
        // closed above. Output past the limit is still read and discarded, so the dialog cannot
        // block on a full pipe.
        ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (answer.output.size() < kMaxDialogAnswer) answer.output.append(buffer, size_t(n));
    }
    ::close(out[0]);

    // Wait without reaping first, so the destructor never signals a process id
    // that has been handed to another process.
    siginfo_t info{};
    while (::waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    {
        // The exited process still holds its id here, as it is reaped only below. Once this is
        // zero the destructor sends no signal.
        std::lock_guard<std::mutex> g(job.lock);
        job.dialog = 0;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A dialog ended by a signal keeps exitCode at -1, which the caller reports as an abnormal
    // end.
    if (WIFEXITED(status)) answer.exitCode = WEXITSTATUS(status);
    return answer;
}

// Writes the data to `path`, reporting "complete" or "ioError".
void writeAndReport(const std::shared_ptr<Job>& job, const std::string& path, const std::string& data) {
    // Checked just before writing; a write already begun runs to its end while the destructor
    // waits in join.
    if (abandoned(*job)) return;
    try {
        SafeFile::write(path, data);
    } catch (const std::exception& e) {
        postError(job, e.what());
        return;
    }
    postSimple(job, Event::COMPLETE);
}

void saveWithDialog(const std::shared_ptr<Job>& job, const Plan& plan) {
    DialogAnswer answer = runDialog(*job, plan);
    if (abandoned(*job)) return;
    const std::string& program = plan.argv.front();
    if (!answer.started) {
        postError(job, "Cannot save " + plan.defaultName + ": the save dialog " + program +
                           " did not start: " + answer.error);
        return;
    }
    std::string chosen = answer.output;
    while (!chosen.empty() && (chosen.back() == '\n' || chosen.back() == '\r')) chosen.pop_back();
    // Exit status 1, or success with no path printed, counts as the player cancelling, not as an
    // error.
    if (answer.exitCode == 1 || (answer.exitCode == 0 && chosen.empty())) {
        postSimple(job, Event::CANCEL);
        return;
    }
    if (answer.exitCode != 0) {
        postError(job, "Cannot save " + plan.defaultName + ": the save dialog " + program +
                           (answer.exitCode < 0 ? " ended abnormally"
                                                : " failed with exit status " + std::to_string(answer.exitCode)));
        return;
    }
    // "/tmp/chart.png" gives "chart.png"; "/tmp/" gives an empty name and is refused below.
    std::string fileName = fs::path(chosen).filename().string();
    if (fileName.empty()) {
        postError(job, "Cannot save to " + chosen + ": not a file");
        return;
    }
    // Posted before the write, so "select" is queued ahead of "complete" or "ioError".
    postSelect(job, fileName);
    writeAndReport(job, chosen, plan.data);
}

void saveIntoFolder(const std::shared_ptr<Job>& job, const Plan& plan) {
    std::error_code ec;
    if (plan.makeFolder) {
        // A folder that already exists is not an error here.
        fs::create_directories(plan.folder, ec);
        if (ec) {
            postError(job, "Cannot make the export folder " + plan.folder + ": " + ec.message());
            return;
        }
    } else if (!fs::is_directory(plan.folder, ec)) {
        postError(job, "Cannot save " + plan.defaultName + ": the export folder " + plan.folder +
                           " does not exist");
        return;
    }
    postSelect(job, plan.defaultName);
    writeAndReport(job, (fs::path(plan.folder) / plan.defaultName).string(), plan.data);
}

// Takes its own copies of the job pointer and the plan, so it never touches the FileReference
// directly.
void work(std::shared_ptr<Job> job, Plan plan) {
    try {
        if (!plan.refusal.empty())
            postError(job, plan.refusal);
        else if (!plan.program.empty())
            saveWithDialog(job, plan);
        else
            saveIntoFolder(job, plan);
    } catch (const std::exception& e) {
        // An exception leaving a thread's function would end the program, so it becomes an error
        // event.
        postError(job, "Cannot save " + plan.defaultName + ": " + e.what());
    }
    job->done = true;
}

}  // namespace

FileReference::FileReference() = default;

FileReference::~FileReference() {
    if (!job_) return;
    // The order matters: the owner is cleared first, then the dialog is killed, which ends the
    // worker's read, and only then is the worker joined. Joining first would wait for the player
    // to close the dialog.
    job_->owner = nullptr;
    {
        std::lock_guard<std::mutex> g(job_->lock);
        job_->abandoned = true;
        // The negative id signals the whole process group.
        if (job_->dialog > 0) ::kill(-job_->dialog, SIGKILL);
    }
    if (worker_.joinable()) worker_.join();
}

void FileReference::setExportFolder(const std::string& folder) { exportSetting() = folder; }

std::string FileReference::exportFolder() {
    std::string folder = env("CHART_EXPORT_DIR");
    if (folder.empty()) folder = exportSetting();
    if (folder.empty()) folder = SharedObject::storageFolder() + "/exports";
    return folder;
}

void FileReference::save(const std::string& data, const std::string& defaultName) {
    if (job_ && !job_->done) {
        // The running save keeps its job; the refusal goes through the same queue.
        postError(job_, "Cannot save " + defaultName + ": a save is already in progress");
        return;
    }
    // A finished thread stays joinable, and assigning a new one over it would end the program. The
    // wait is short, since the worker set done as its last step.
    if (worker_.joinable()) worker_.join();
    job_ = std::make_shared<FileSaveJob>();
    job_->owner = this;

    Plan plan;
    plan.data = data;
    plan.defaultName = defaultName;
    if (!plainSegment(defaultName)) {
        // Even a refusal goes through the worker, so its event arrives later through the queue and
        // not inside this call.
        plan.refusal = "Cannot save \"" + defaultName + "\": the name must be one plain file name";
    } else if (hasDisplay()) {
        const std::string path = env("PATH");
        if (std::string zenity = onPath("zenity", path); !zenity.empty()) {
            plan.program = zenity;
            plan.argv = {"zenity", "--file-selection", "--save", "--filename=" + defaultName};
        } else if (std::string kdialog = onPath("kdialog", path); !kdialog.empty()) {
            plan.program = kdialog;
            plan.argv = {"kdialog", "--getsavefilename", defaultName};
        }
    }
    if (plan.program.empty() && plan.refusal.empty()) {
        // Only the built-in default folder may be created. With CHART_EXPORT_DIR or the setting
        // given, this is false and a missing folder is reported as an error.
        plan.makeFolder = env("CHART_EXPORT_DIR").empty() && exportSetting().empty();
        plan.folder = exportFolder();
    }
    worker_ = std::thread(work, job_, std::move(plan));
}

}  // namespace displaykit
