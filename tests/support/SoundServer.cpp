/*
 * Runs a private sound server out of one folder and records what its null sink plays. The
 * SoundServer constructor writes the configuration, start() spawns the processes and polls their
 * sockets, and clientEnv() gives the settings that lead a client, the recorder included, to that
 * server. MonitorRecording spawns parec and lets a thread gather its bytes together with the
 * arrival time of each read; times() then turns those arrivals into a map between frame numbers
 * and monotonic milliseconds. The server has to be answering before a recording is made, since
 * parec connects as soon as it runs.
 */
#include "SoundServer.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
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

// Tries a real connection, because a socket file can exist with no process listening behind it.
// The address starts zeroed and the copy leaves out the last byte, so the path stays terminated.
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

// Reads up to the end of the stream and does not ask for a size first: files under /proc report a
// size of zero. A file that cannot be opened gives an empty string.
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
// A window with fewer reads than this gets no point of its own in times(); at() then draws its
// line across the gap.
constexpr size_t kFewestReads = 20;

}  // namespace

// Looks through the directories in PATH order and takes the first hit. Empty entries are skipped,
// so the working folder is not searched on their account.
std::string onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((fs::path(dir) / name).c_str(), X_OK) == 0)
            return (fs::path(dir) / name).string();
    return "";
}

// The program is started by the path in args[0], with no search of PATH, so callers pass it
// through onPath() first. A program that was not found arrives here as an empty path, the spawn
// fails, and the caller gets -1.
pid_t spawnProgram(const std::vector<std::string>& args, const std::vector<std::string>& env,
                   const std::string& log, int stdoutFd) {
    std::vector<std::string> all;
    for (char** e = environ; *e; ++e) all.push_back(*e);
    all.insert(all.end(), env.begin(), env.end());
    std::vector<std::string> argStrings = args;
    // Both arrays hold pointers into argStrings and all, which is why those two are complete
    // before the first pointer is taken: a later push_back could move the strings.
    std::vector<char*> argv, envp;
    for (auto& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : all) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0) {
        // The copy made by dup2 does not carry the close-on-exec flag, so the program keeps its
        // standard output even when stdoutFd itself closes on exec.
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
    // Besides making a second call harmless, this keeps 0 and -1 away from kill(), where they mean
    // a process group or every process that may be signalled.
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

ScopedEnvironment::ScopedEnvironment(const std::vector<std::string>& settings) {
    for (const std::string& e : settings) {
        const std::string name = e.substr(0, e.find('='));
        const char* was = std::getenv(name.c_str());
        // The old value is copied before setenv runs, since setenv may invalidate the pointer that
        // getenv returned.
        kept_.emplace_back(name, was ? std::optional<std::string>(was) : std::nullopt);
        ::setenv(name.c_str(), e.substr(e.find('=') + 1).c_str(), 1);
    }
}

ScopedEnvironment::~ScopedEnvironment() {
    // Restores backwards so that a name set twice ends at its first value: with A=0 outside and
    // the settings A=1, A=2, the kept values are 0 and 1, and undoing them in reverse sets 1, then
    // 0.
    for (auto it = kept_.rbegin(); it != kept_.rend(); ++it)
        if (it->second)
            ::setenv(it->first.c_str(), it->second->c_str(), 1);
        else
            ::unsetenv(it->first.c_str());
}

SoundServer::SoundServer(const std::string& folder, Kind kind)
    : folder_(folder),
      socket_(kind == Kind::PulseAudio ? folder + "/socket" : folder + "/runtime/pulse/native"),
      kind_(kind) {
    const fs::path dir(folder_);
    fs::create_directories(dir / "runtime");
    std::ofstream(dir / "client.conf") << "autospawn = no\n";
    if (kind_ == Kind::PulseAudio) {
        // Float stereo at RATE is also what the recorder asks parec for, and its frame counts rest
        // on that layout of eight bytes a frame.
        std::ofstream(dir / "daemon.pa")
            << "load-module module-null-sink sink_name=pix format=float32le rate=" << RATE
            << " channels=2\nload-module module-native-protocol-unix auth-anonymous=1 socket=" << socket_
            << "\n";
        return;
    }
    // PipeWire's files beside Debian's (XDG_CONFIG_HOME), which they add to:
    // the graph at our rate, and the null sink; WirePlumber with no devices
    // of the machine and no bus to ask for them.
    const fs::path config = dir / "config";
    fs::create_directories(config / "pipewire" / "pipewire.conf.d");
    fs::create_directories(config / "wireplumber" / "main.lua.d");
    fs::create_directories(config / "wireplumber" / "bluetooth.lua.d");
    // The allowed rates hold only RATE, so a client that plays at another rate cannot make the
    // graph switch to it.
    std::ofstream(config / "pipewire" / "pipewire.conf.d" / "pix.conf")
        << "context.properties = {\n    default.clock.rate = " << RATE
        << "\n    default.clock.allowed-rates = [ " << RATE
        << " ]\n}\ncontext.objects = [\n    { factory = adapter\n        args = {\n"
           "            factory.name = support.null-audio-sink\n            node.name = pix\n"
           "            node.description = pix\n            media.class = Audio/Sink\n"
           "            object.linger = true\n            audio.format = F32\n            audio.rate = "
        << RATE << "\n            audio.channels = 2\n            audio.position = [ FL FR ]\n        }\n    }\n]\n";
    std::ofstream(config / "wireplumber" / "main.lua.d" / "51-pix.lua")
        << "alsa_monitor.enabled = false\nalsa_monitor.properties[\"alsa.reserve\"] = false\n"
           "v4l2_monitor.enabled = false\nlibcamera_monitor.enabled = false\n"
           "default_access.properties[\"enable-flatpak-portal\"] = false\n";
    std::ofstream(config / "wireplumber" / "bluetooth.lua.d" / "51-pix.lua")
        << "bluez_monitor.enabled = false\nbluez_monitor.properties[\"with-logind\"] = false\n";
}

SoundServer::~SoundServer() { kill(); }

std::string SoundServer::missing(Kind kind) {
    std::vector<std::string> programs = {"parec"};
    if (kind == Kind::PulseAudio)
        programs.push_back("pulseaudio");
    else
        programs.insert(programs.end(), {"pipewire", "wireplumber", "pipewire-pulse"});
    std::string none;
    for (const std::string& p : programs)
        if (onPath(p).empty()) none += (none.empty() ? "" : ", ") + p;
    return none;
}

std::vector<std::string> SoundServer::clientEnv() const {
    std::vector<std::string> env = {"PULSE_CLIENTCONFIG=" + folder_ + "/client.conf",
                                    "PULSE_SERVER=unix:" + socket_};
    if (kind_ == Kind::PipeWire) env.push_back("PIPEWIRE_RUNTIME_DIR=" + folder_ + "/runtime");
    return env;
}

// Can be called again after a kill() or on a running server, which is ended first. A killed
// process leaves its socket file behind, and bind refuses a path that exists, so the old file goes
// before the new server comes up.
std::string SoundServer::start(const std::string& tag) {
    kill();
    fs::remove(socket_);
    std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + folder_ + "/runtime", "HOME=" + folder_,
                                    // No session bus: nothing of the machine's is asked for.
                                    "DBUS_SESSION_BUS_ADDRESS=unix:path=" + folder_ + "/no-bus"};
    for (const std::string& e : clientEnv()) env.push_back(e);
    return kind_ == Kind::PulseAudio ? startPulseAudio(env, tag) : startPipeWire(env, tag);
}

std::string SoundServer::startPulseAudio(const std::vector<std::string>& base, const std::string& tag) {
    std::vector<std::string> env = base;
    env.push_back("PULSE_RUNTIME_PATH=" + folder_ + "/runtime");
    const std::string log = folder_ + "/daemon" + tag + ".log";
    const pid_t pid = spawnProgram({onPath("pulseaudio"), "-n", "--daemonize=no", "--exit-idle-time=-1",
                                    "--log-target=stderr", "-F", folder_ + "/daemon.pa"},
                                   env, log);
    if (pid <= 0) return "pulseaudio did not start";
    // Stored before the wait, so that kill() also ends a daemon that runs but does not answer.
    pids_.push_back(pid);
    // Up to 100 pauses of 50 ms, about five seconds; the loop stops early once the socket accepts
    // a connection.
    for (int i = 0; i < 100 && !canConnect(socket_); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (canConnect(socket_)) return "";
    kill();
    return "the daemon does not answer: " + readFile(log + ".err");
}

std::string SoundServer::startPipeWire(const std::vector<std::string>& base, const std::string& tag) {
    std::vector<std::string> env = base;
    env.push_back("XDG_CONFIG_HOME=" + folder_ + "/config");
    env.push_back("PULSE_RUNTIME_PATH=" + folder_ + "/runtime/pulse");
    const std::string graph = folder_ + "/runtime/pipewire-0";
    // The graph has a socket of its own beside the one start() removed, and it too can be left
    // over from a killed run.
    fs::remove(graph);
    std::string said;
    // The graph first: WirePlumber and the PulseAudio interface are its clients.
    for (const char* program : {"pipewire", "wireplumber", "pipewire-pulse"}) {
        const std::string log = folder_ + "/" + program + tag + ".log";
        const pid_t pid = spawnProgram({onPath(program)}, env, log);
        if (pid <= 0) {
            kill();
            return std::string(program) + " did not start";
        }
        pids_.push_back(pid);
        const std::string& socket = std::string(program) == "pipewire" ? graph : socket_;
        // WirePlumber is only a client of the graph and has no socket to wait for here, so the
        // loop goes straight on to the next program.
        if (std::string(program) == "wireplumber") continue;
        for (int i = 0; i < 100 && !canConnect(socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!canConnect(socket)) {
            kill();
            return std::string(program) + " does not answer: " + readFile(log + ".err");
        }
    }
    return "";
}

// Runs from start(), from the failure paths and from the destructor; with no processes it changes
// nothing. Afterwards running() is false and the files in the folder are still there for the next
// start().
void SoundServer::kill() {
    if (frozen_)
        for (pid_t pid : pids_) ::kill(pid, SIGCONT);
    frozen_ = false;
    // The clients before the graph, as a crash of the whole would leave them.
    for (auto it = pids_.rbegin(); it != pids_.rend(); ++it) endProcess(*it);
    pids_.clear();
}

// A stopped process keeps its sockets open, so clients meet a server that has gone silent and not
// a closed connection. One successful stop is enough to set the flag that thaw() and kill() go by.
void SoundServer::freeze() {
    for (pid_t pid : pids_)
        if (::kill(pid, SIGSTOP) == 0) frozen_ = true;
}

void SoundServer::thaw() {
    if (frozen_)
        for (pid_t pid : pids_) ::kill(pid, SIGCONT);
    frozen_ = false;
}

std::string SoundServer::scheduling() const {
    std::string text;
    for (pid_t pid : pids_) text += threadScheduling(pid);
    return text;
}

bool realtimeAllowed() {
    bool allowed = false;
    // The attempt is made on a thread of its own, so the caller's scheduling stays as it was. The
    // join comes before allowed is read.
    std::thread([&] {
        sched_param p{};
        p.sched_priority = 1;
        allowed = pthread_setschedparam(pthread_self(), SCHED_RR, &p) == 0;
    }).join();
    return allowed;
}

std::string threadScheduling(pid_t pid) {
    std::ostringstream text;
    const fs::path tasks = fs::path("/proc") / std::to_string(pid) / "task";
    std::error_code ec;
    for (const auto& task : fs::directory_iterator(tasks, ec)) {
        // After the name (in brackets, which may hold spaces): the state is
        // field 3; the nice level 19, the real-time priority 40, the policy 41.
        const std::string stat = readFile((task.path() / "stat").string());
        // The last closing bracket ends the name, because the name may hold one itself: in "12 (a)
        // b) S 1" open is 3 and close is 8, which gives the name "a) b", and the fields begin at
        // "S". A thread that ended meanwhile gives empty text and is skipped.
        const size_t close = stat.rfind(')'), open = stat.find('(');
        if (close == std::string::npos || open == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 2));
        std::vector<std::string> fields;
        for (std::string f; rest >> f;) fields.push_back(f);
        // Field n of the stat line sits at index n - 3 here, so the policy, field 41, is
        // fields[38] and needs at least 39 entries.
        if (fields.size() < 39) continue;
        static const char* const policies[] = {"other", "fifo", "rr", "batch", "iso", "idle", "deadline"};
        const int policy = std::atoi(fields[38].c_str());
        std::string cores;
        std::istringstream status(readFile((task.path() / "status").string()));
        for (std::string line; std::getline(status, line);)
            if (line.rfind("Cpus_allowed_list:", 0) == 0) cores = line.substr(line.find_first_not_of(" \t", 18));
        text << "  " << pid << "/" << task.path().filename().string() << " "
             << stat.substr(open + 1, close - open - 1) << ": "
             << (policy >= 0 && policy < 7 ? policies[policy] : "?") << " " << fields[37] << ", nice "
             << fields[16] << ", cores " << cores << "\n";
    }
    return text.str();
}

// Held by the recording and by its reader thread. The lock covers bytes and arrivals; fd is set
// before the thread starts and closed after it is joined, so it needs no lock.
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
    // Both ends close on exec, so parec gets just the copy made for its standard output. The
    // parent closes its own write end after the spawn: while that stayed open, the reader would
    // see no end of file and end() would wait forever in join.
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
    // The read end is already stored at this point, so end() closes it even when parec did not
    // start.
    if (pid_ <= 0) return;
    shared_->reader = std::thread([s = shared_] {
        std::vector<char> chunk(1 << 16);
        for (;;) {
            const ssize_t n = ::read(s->fd, chunk.data(), chunk.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            // Taken right after the read and before the lock, so that time spent waiting for
            // samples() or times() does not count as arrival delay.
            const double at = monotonicMs();
            std::lock_guard<std::mutex> hold(s->lock);
            s->bytes.append(chunk.data(), size_t(n));
            // Counted from the total, because a read may stop inside a frame: 8196 bytes make 1024
            // frames, and four more bytes complete frame 1025.
            s->arrivals.emplace_back(int64_t(s->bytes.size() / (2 * sizeof(float))), at);
        }
    });
}

MonitorRecording::~MonitorRecording() { end(); }

// The order matters: ending parec closes the last write end, the reader takes what is still in the
// pipe and then meets the end of file, and only after the join is the descriptor closed. A second
// call finds nothing left to do.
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
    // A start beyond the end gives an empty result, and a negative one starts at 0. From frame 100
    // of 300, the copy begins at byte 800 and fills 400 floats.
    from = std::clamp<int64_t>(from, 0, all);
    std::vector<float> out(size_t(all - from) * 2);
    if (!out.empty())
        std::memcpy(out.data(), shared_->bytes.data() + from * 2 * sizeof(float), out.size() * sizeof(float));
    return out;
}

// For each read, the offset is its arrival minus the nominal time of its frame: frame 44100
// arriving at 5003 ms gives 4003. Delays only raise an offset, so the low ones lie nearest to the
// time of playing. The arrivals are copied first, so the reader is not held up by the sorting.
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
            // A twentieth of the way up the sorted offsets: the second lowest of 20, the sixth
            // lowest of 100.
            t.offsets_.push_back(offsets[offsets.size() / 20]);
        }
        offsets.clear();
    };
    // No frame falls in window -1, so the first read closes an empty window, which adds no point.
    // Frame counts do not fall, so the centres come out in rising order, as the search in at()
    // needs.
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
    // With no points, the result is the time since frame 0 and not a time on the monotonic clock;
    // empty() tells the two apart.
    if (centres_.empty()) return base;
    const double f = double(frame);
    const size_t i = size_t(std::lower_bound(centres_.begin(), centres_.end(), f) - centres_.begin());
    if (i == 0) return base + offsets_.front();
    if (i == centres_.size()) return base + offsets_.back();
    // With offsets of 4000 at frame 11025 and 4002 at frame 33075, frame 22050 lies halfway: 500 +
    // 4000 + 1 = 4501 ms. Before the first centre and after the last, the nearest offset is used
    // unchanged.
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
