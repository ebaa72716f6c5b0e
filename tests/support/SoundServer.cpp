#include "SoundServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

extern char** environ;

namespace pixtest {
namespace {

namespace fs = std::filesystem;

bool canConnect(const std::string& socket) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, socket.c_str(), sizeof(addr.sun_path) - 1);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
    ::close(fd);
    return ok;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

double monotonicMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Half a second of frames: long enough for a hundred reads or more, short
// enough that the server's clock, a little off the monotonic one, moves
// less than a tenth of a millisecond within one.
constexpr int64_t kWindow = SoundServer::RATE / 2;
constexpr size_t kFewestReads = 20;

}  // namespace

std::string onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((fs::path(dir) / name).c_str(), X_OK) == 0)
            return (fs::path(dir) / name).string();
    return "";
}

pid_t spawnProgram(const std::vector<std::string>& args, const std::vector<std::string>& env,
                   const std::string& log, int stdoutFd) {
    std::vector<std::string> all;
    for (char** e = environ; *e; ++e) all.push_back(*e);
    all.insert(all.end(), env.begin(), env.end());
    std::vector<std::string> argStrings = args;
    std::vector<char*> argv, envp;
    for (auto& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : all) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
        posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, (log + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    }
    pid_t pid = -1;
    if (posix_spawn(&pid, argStrings[0].c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void endProcess(pid_t& pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

SoundServer::SoundServer(const std::string& folder) : folder_(folder), socket_(folder + "/socket") {
    fs::create_directories(fs::path(folder_) / "runtime");
    std::ofstream(fs::path(folder_) / "daemon.pa")
        << "load-module module-null-sink sink_name=pix format=float32le rate=" << RATE
        << " channels=2\nload-module module-native-protocol-unix auth-anonymous=1 socket=" << socket_ << "\n";
    std::ofstream(fs::path(folder_) / "client.conf") << "autospawn = no\n";
}

SoundServer::~SoundServer() { kill(); }

bool SoundServer::installed() { return !onPath("pulseaudio").empty() && !onPath("parec").empty(); }

std::vector<std::string> SoundServer::clientEnv() const {
    return {"PULSE_CLIENTCONFIG=" + folder_ + "/client.conf", "PULSE_SERVER=unix:" + socket_};
}

std::string SoundServer::start(const std::string& tag) {
    kill();
    fs::remove(socket_);
    std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + folder_ + "/runtime",
                                    "PULSE_RUNTIME_PATH=" + folder_ + "/runtime", "HOME=" + folder_};
    for (const std::string& e : clientEnv()) env.push_back(e);
    const std::string log = folder_ + "/daemon" + tag + ".log";
    pid_ = spawnProgram({onPath("pulseaudio"), "-n", "--daemonize=no", "--exit-idle-time=-1",
                         "--log-target=stderr", "-F", folder_ + "/daemon.pa"},
                        env, log);
    if (pid_ <= 0) return "pulseaudio did not start";
    for (int i = 0; i < 100 && !canConnect(socket_); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (canConnect(socket_)) return "";
    kill();
    return "the daemon does not answer: " + readFile(log + ".err");
}

void SoundServer::kill() {
    if (pid_ > 0 && frozen_) ::kill(pid_, SIGCONT);
    frozen_ = false;
    endProcess(pid_);
}

void SoundServer::freeze() {
    if (pid_ > 0 && ::kill(pid_, SIGSTOP) == 0) frozen_ = true;
}

void SoundServer::thaw() {
    if (pid_ > 0 && frozen_) ::kill(pid_, SIGCONT);
    frozen_ = false;
}

struct MonitorRecording::Shared {
    mutable std::mutex lock;
    std::string bytes;
    // After each read: the frames received so far, and when (monotonic ms).
    std::vector<std::pair<int64_t, double>> arrivals;
    std::thread reader;
    int fd = -1;
};

MonitorRecording::MonitorRecording(const SoundServer& server, const std::string& errorLog)
    : shared_(std::make_shared<Shared>()) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return;
    std::vector<std::string> env = server.clientEnv();
    env.push_back("HOME=" + server.folder());
    // A short latency: the reads come a few milliseconds apart.
    pid_ = spawnProgram(
        {onPath("parec"), "-d", "pix.monitor", "--format=float32le",
         "--rate=" + std::to_string(SoundServer::RATE), "--channels=2", "--latency-msec=20", "--raw"},
        env, errorLog, pipeFds[1]);
    ::close(pipeFds[1]);
    shared_->fd = pipeFds[0];
    if (pid_ <= 0) return;
    shared_->reader = std::thread([s = shared_] {
        std::vector<char> chunk(1 << 16);
        for (;;) {
            const ssize_t n = ::read(s->fd, chunk.data(), chunk.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            const double at = monotonicMs();
            std::lock_guard<std::mutex> hold(s->lock);
            s->bytes.append(chunk.data(), size_t(n));
            s->arrivals.emplace_back(int64_t(s->bytes.size() / (2 * sizeof(float))), at);
        }
    });
}

MonitorRecording::~MonitorRecording() { end(); }

void MonitorRecording::end() {
    endProcess(pid_);
    if (shared_->reader.joinable()) shared_->reader.join();
    if (shared_->fd >= 0) ::close(shared_->fd);
    shared_->fd = -1;
}

int64_t MonitorRecording::frames() const {
    std::lock_guard<std::mutex> hold(shared_->lock);
    return int64_t(shared_->bytes.size() / (2 * sizeof(float)));
}

std::vector<float> MonitorRecording::samples(int64_t from) const {
    std::lock_guard<std::mutex> hold(shared_->lock);
    const int64_t all = int64_t(shared_->bytes.size() / (2 * sizeof(float)));
    from = std::clamp<int64_t>(from, 0, all);
    std::vector<float> out(size_t(all - from) * 2);
    if (!out.empty())
        std::memcpy(out.data(), shared_->bytes.data() + from * 2 * sizeof(float), out.size() * sizeof(float));
    return out;
}

MonitorRecording::Times MonitorRecording::times() const {
    std::vector<std::pair<int64_t, double>> arrivals;
    {
        std::lock_guard<std::mutex> hold(shared_->lock);
        arrivals = shared_->arrivals;
    }
    Times t;
    std::vector<double> offsets;
    auto close = [&](int64_t window) {
        if (offsets.size() >= kFewestReads) {
            std::sort(offsets.begin(), offsets.end());
            t.centres_.push_back(double(window * kWindow + kWindow / 2));
            t.offsets_.push_back(offsets[offsets.size() / 20]);
        }
        offsets.clear();
    };
    int64_t window = -1;
    for (const auto& [frame, ms] : arrivals) {
        if (frame / kWindow != window) {
            close(window);
            window = frame / kWindow;
        }
        offsets.push_back(ms - double(frame) * 1000.0 / SoundServer::RATE);
    }
    close(window);
    return t;
}

double MonitorRecording::Times::at(int64_t frame) const {
    const double base = double(frame) * 1000.0 / SoundServer::RATE;
    if (centres_.empty()) return base;
    const double f = double(frame);
    const size_t i = size_t(std::lower_bound(centres_.begin(), centres_.end(), f) - centres_.begin());
    if (i == 0) return base + offsets_.front();
    if (i == centres_.size()) return base + offsets_.back();
    const double share = (f - centres_[i - 1]) / (centres_[i] - centres_[i - 1]);
    return base + offsets_[i - 1] + (offsets_[i] - offsets_[i - 1]) * share;
}

int64_t MonitorRecording::Times::frameAt(double ms) const {
    // at() rises with the frame (the offsets change by far less than the frames' time).
    int64_t lo = 0, hi = int64_t(1) << 40;
    while (lo < hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (at(mid) < ms)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

}  // namespace pixtest
