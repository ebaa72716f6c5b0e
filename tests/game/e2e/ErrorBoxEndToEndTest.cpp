// The error box on a real display: an X server of the test's own (Xvfb), where
// the box waits for the player as it does on a desktop, and the program still
// ends at once when the session asks it to.
#include <poll.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <thread>

#include "ChildProcess.h"
#include "EndToEndSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
    return false;
}

// Starts a program found on PATH with its output in `log` (or nowhere), in
// `folder` when one is given, with SIGTERM and SIGINT as they are by default
// and every descriptor but `closeFd` inherited.
pid_t spawn(const std::vector<std::string>& words, const std::vector<std::string>& env, const fs::path& log,
            const fs::path& folder = {}, int closeFd = -1) {
    std::vector<std::string> w = words, e = env;
    std::vector<char*> argv, envp;
    for (auto& s : w) argv.push_back(s.data());
    argv.push_back(nullptr);
    for (auto& s : e) envp.push_back(s.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.empty() ? "/dev/null" : log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (closeFd >= 0) posix_spawn_file_actions_addclose(&actions, closeFd);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGINT);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return pid;
}

// Ends the process and the processes it started (a box of its own) at once.
void endNow(pid_t pid) {
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream children(task.path() / "children");
        for (pid_t child = 0; children >> child;) kill(child, SIGKILL);
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

// An X server on a display number it picks itself, ended with the test.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const fs::path& log) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = spawn(
            {"Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-screen", "0", "1280x720x24"},
            {"PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "")}, log, {}, fds[0]);
        close(fds[1]);
        // It writes the number once it listens.
        std::string number;
        pollfd ready = {fds[0], POLLIN, 0};
        char c = 0;
        while (pid_ > 0 && poll(&ready, 1, 20000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~VirtualDisplay() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        if (!pixtest::waitWithin(pid_, 10)) endNow(pid_);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", or "" when the server did not start.
    const std::string& name() const { return name_; }
    bool hasWindow(const std::string& title) const {
        const pid_t pid = spawn({"xwininfo", "-display", name_, "-name", title}, {}, {});
        int status = 0;
        return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t pid_ = -1;
    std::string name_;
};

}  // namespace

// The box waits for the player; SIGTERM (as a session's logout or `timeout`
// sends) and SIGINT end the program all the same, at once and with the error's
// exit code, the log and the saves written and the box gone with it.
TEST_F(EndToEnd, TheErrorBoxWaitsAndSigtermOrSigintStillEndTheProgram) {
    if (!onPath("Xvfb") || !onPath("xwininfo"))
        GTEST_SKIP() << "no Xvfb or xwininfo (scripts/setup.sh installs them)";
    struct Case {
        const char* name;
        int signal;
        std::vector<std::string> leftOut;  // files of the game taken away
        std::vector<std::string> script;   // the key script's lines
        std::string traced;                // a line of standard output from before the error, or ""
        bool saves;                        // whether the save slots are bound when the error comes
    };
    const Case cases[] = {
        {"SIGTERM, an error at start-up", SIGTERM, {}, {"5 NOSUCHKEY down"}, "", false},
        // The title's intro starts the menu music a second in; its logo's
        // frames are traced as missing before.
        {"SIGINT, an error inside a frame",
         SIGINT,
         {"assets/music/menuTheme.ogg", "assets/images/logoBumpin.xml"},
         {},
         "\"assets/images/logoBumpin.xml\" is missing",
         true},
        // The library the title draws from is loaded before the first frame.
        {"SIGTERM, a library the start needs missing", SIGTERM, {"manifest/default.json"}, {}, "", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string tag = "box-" + std::to_string(n++);
        if (!c.leftOut.empty()) ownFolder(c.leftOut);
        VirtualDisplay display(dir_ / (tag + "-xvfb.txt"));
        ASSERT_FALSE(display.name().empty()) << c.name << ": Xvfb did not start";
        const fs::path data = dir_ / (tag + "-data"), log = dir_ / (tag + "-out.txt"),
                       keys = dir_ / (tag + ".txt");
        {
            std::ofstream s(keys);
            for (const std::string& line : c.script) s << line << "\n";
        }
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            if (v.rfind("PIX_", 0) == 0 || v.rfind("SDL_", 0) == 0 || v.rfind("XDG_DATA_HOME=", 0) == 0 ||
                v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0)
                continue;
            env.push_back(v);
        }
        env.insert(env.end(), {"DISPLAY=" + display.name(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                               "XDG_DATA_HOME=" + data.string(), "PIX_INPUT_SCRIPT=" + keys.string(),
                               "PIX_UPDATE_HOST=" + std::string(kUpdateHost)});
        env.insert(env.end(), extraEnv_.begin(), extraEnv_.end());
        const pid_t pid = spawn({program_.string()}, env, log, folder_.empty() ? bin_ : folder_);
        ASSERT_GT(pid, 0) << c.name;

        // The box opens, and the program waits on it.
        bool open = false;
        std::optional<int> ended;
        for (const auto until = Clock::now() + std::chrono::seconds(120);
             !open && !ended && Clock::now() < until;)
            if (!(ended = pixtest::waitWithin(pid, 0.2))) open = display.hasWindow("Error");
        if (!ended) ended = pixtest::waitWithin(pid, 1);
        if (!open || ended) {
            if (!ended) endNow(pid);
            FAIL() << c.name << ": the box did not open and wait\n" << readAll(log);
        }

        kill(pid, c.signal);
        std::optional<int> status = pixtest::waitWithin(pid, 5);
        if (!status) {
            endNow(pid);
            ADD_FAILURE() << c.name << ": still running 5 s after the signal\n" << readAll(log);
            continue;
        }
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 255)
            << c.name << ": "
            << (WIFEXITED(*status) ? "exit " + std::to_string(WEXITSTATUS(*status))
                                   : "signal " + std::to_string(WTERMSIG(*status)));
        const std::string out = readAll(log);
        EXPECT_NE(out.find("Error: "), std::string::npos) << c.name << "\n" << out;
        // What the exit writes is written before the box opens: the log and the saves.
        EXPECT_NE(out.find(c.traced), std::string::npos) << c.name << "\n" << out;
        if (c.saves) {
            EXPECT_TRUE(fs::exists(data / "pixgame" / "pix.json")) << c.name << "\n" << out;
        }
        // The box's own process, if it has one, goes with the program.
        bool gone = false;
        for (const auto until = Clock::now() + std::chrono::seconds(5); !gone && Clock::now() < until;)
            if (!(gone = !display.hasWindow("Error")))
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_TRUE(gone) << c.name << ": the box is still open";
    }
}
