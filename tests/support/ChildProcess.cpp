/*
 * Runs the test program again as its own child, so that one executable plays both sides. The
 * parent puts a flag, a part name and the part's arguments on the command line; in the new process
 * runChildPartIfAsked sees the flag, finds the name in the table filled by static initialisers,
 * and runs the part. The waiting calls hand back the raw waitpid status, so an exit code has to be
 * taken out with WEXITSTATUS.
 */
#include "ChildProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

extern char** environ;

namespace pixtest {
namespace {

constexpr const char* kChildFlag = "--pix-test-child";

// A local static, because registrations run from static initialisers of other files and the table
// must exist by the first one.
std::map<std::string, ChildPart>& parts() {
    static std::map<std::string, ChildPart> table;
    return table;
}

void (*&startupHook())() {
    static void (*hook)() = nullptr;
    return hook;
}

}  // namespace

bool registerChildPart(const char* name, ChildPart part) {
    parts()[name] = part;
    return true;
}

void setChildStartup(void (*startup)()) { startupHook() = startup; }

// The test program's own path, so the loader finds its libraries beside it.
std::string programPath() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, size_t(n)) : std::string("/proc/self/exe");
}

pid_t startChild(const std::string& name, const std::vector<std::string>& args) {
    const std::string program = programPath();
    std::vector<std::string> words = {program, kChildFlag, name};
    words.insert(words.end(), args.begin(), args.end());
    // These pointers lead into the strings of words, so words must stay unchanged until the spawn
    // has returned.
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        std::fprintf(stderr, "test child %s could not start: %s\n", name.c_str(), std::strerror(rc));
        return -1;
    }
    return pid;
}

int runChild(const std::string& name, const std::vector<std::string>& args) {
    const pid_t pid = startChild(name, args);
    if (pid < 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

std::optional<int> waitWithin(pid_t pid, double seconds) {
    // Polls about every 10 ms, so seconds * 100 is the number of sleeps: 0.5 s gives 50 sleeps and
    // 51 checks. A pid that is no child of this process also ends as nullopt.
    for (int waited = 0;; ++waited) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return status;
        if (done < 0 && errno != EINTR) return std::nullopt;
        if (waited >= seconds * 100) return std::nullopt;
        usleep(10000);
    }
}

int runChildWithin(int seconds, const std::string& name, const std::vector<std::string>& args) {
    const pid_t pid = startChild(name, args);
    if (pid < 0) return -1;
    if (const std::optional<int> status = waitWithin(pid, seconds)) return *status;
    std::fprintf(stderr, "test child %s still running after %d s: killed\n", name.c_str(), seconds);
    kill(pid, SIGKILL);
    // SIGKILL only ends the child; this wait collects it, so that no zombie is left.
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return -1;
}

int runChildPartIfAsked(int argc, char** argv, bool* wasChild) {
    *wasChild = argc >= 3 && std::strcmp(argv[1], kChildFlag) == 0;
    if (!*wasChild) return -1;
    auto it = parts().find(argv[2]);
    if (it == parts().end()) {
        std::fprintf(stderr, "test child: no part named %s\n", argv[2]);
        return 127;
    }
    if (startupHook()) startupHook()();
    return it->second(std::vector<std::string>(argv + 3, argv + argc));
}

}  // namespace pixtest
