// The program heard through a real PulseAudio daemon of the test's own (a
// private socket and runtime folder, a null sink recorded from its monitor),
// with two busy processes on the program's two cores: the menu music and a
// song have no gap of silence the program's own output lacks, and when the
// daemon stops and starts again the sound comes back and the loss is named once.
#include <sched.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "EndToEndSupport.h"
#include "displaykit/sound/AudioSource.h"

// Sanitized code is too slow to keep a device fed: there the runs check only
// the loss of the daemon, heard in the menus, not the gaps.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SOUND_SERVER_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SOUND_SERVER_SANITIZED 1
#endif
#endif
#ifdef SOUND_SERVER_SANITIZED
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

namespace {

constexpr int RATE = 44100;
// A sound is started at a device buffer's edge: natural gaps of two runs may
// differ by a buffer at each end.
constexpr int64_t SLACK = 2 * 2048;
// Shorter than the count-in's last gap, which is 1216 frames or more.
constexpr int64_t GAP = 512;

struct Silence {
    int64_t at, frames;
};

std::string onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((fs::path(dir) / name).c_str(), X_OK) == 0)
            return (fs::path(dir) / name).string();
    return "";
}

pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& out) {
    std::vector<std::string> all;
    for (char** e = environ; *e; ++e) all.push_back(*e);
    all.insert(all.end(), env.begin(), env.end());
    std::vector<char*> argv, envp;
    for (auto& a : const_cast<std::vector<std::string>&>(args)) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : all) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (out.string() + ".err").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void endProcess(pid_t& pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

// Interleaved stereo floats, as recorded so far.
std::vector<float> samples(const fs::path& file) {
    const std::string bytes = readAll(file);
    std::vector<float> out(bytes.size() / (2 * sizeof(float)) * 2);
    if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
    return out;
}

int64_t firstSound(const std::vector<float>& s, int64_t from = 0) {
    for (int64_t i = from; i < int64_t(s.size() / 2); ++i)
        if (s[size_t(2 * i)] != 0 || s[size_t(2 * i + 1)] != 0) return i;
    return -1;
}

// The runs of exact silence of at least 16 frames with sound on both sides.
std::vector<Silence> silences(const std::vector<float>& s) {
    std::vector<Silence> runs;
    int64_t start = -1;
    bool heard = false;
    for (int64_t i = 0; i < int64_t(s.size() / 2); ++i) {
        const bool silent = s[size_t(2 * i)] == 0 && s[size_t(2 * i + 1)] == 0;
        if (silent && start < 0) start = i;
        if (!silent) {
            if (heard && start >= 0 && i - start >= 16) runs.push_back({start, i - start});
            start = -1;
            heard = true;
        }
    }
    return runs;
}

// Where the menu music ends (the first silence of half a second, as the song
// loads) and where the song starts: after the count-in's gaps, sound that runs
// ten seconds without a gap of 512 frames. -1 when not yet heard.
struct Parts {
    int64_t menuEnd = -1, songStart = -1;
};
Parts parts(const std::vector<Silence>& runs, int64_t frames) {
    Parts p;
    for (const Silence& r : runs)
        if (r.frames >= RATE / 2) {
            p.menuEnd = r.at;
            break;
        }
    if (p.menuEnd < 0) return p;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (runs[i].at < p.menuEnd || runs[i].frames < GAP) continue;
        const int64_t start = runs[i].at + runs[i].frames;
        int64_t next = frames;
        for (size_t j = i + 1; j < runs.size(); ++j)
            if (runs[j].frames >= GAP) {
                next = runs[j].at;
                break;
            }
        if (next - start >= 10 * RATE) {
            p.songStart = start;
            break;
        }
    }
    return p;
}

std::string describe(const std::vector<Silence>& runs) {
    std::string text;
    for (const Silence& r : runs)
        text += std::to_string(double(r.at) / RATE) + " s: " + std::to_string(r.frames) + " frames\n";
    return text;
}

bool canConnect(const fs::path& socket) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, socket.c_str(), sizeof(addr.sun_path) - 1);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
    ::close(fd);
    return ok;
}

// Story mode into the tutorial week: the menus with their music, then the song.
const std::vector<std::string> kIntoTheSong = {"200 ENTER down",  "202 ENTER up",   "260 ENTER down",
                                               "262 ENTER up",    "750 ENTER down", "752 ENTER up",
                                               "1000 ENTER down", "1002 ENTER up"};
// Frames each run may take at most (minutes), so that none outlives a test
// that ends before it ends them; they are ended as soon as they are heard.
constexpr int kFramesAtMost = 20000;
// The song heard and compared before the daemon stops, in seconds.
constexpr int kSongSeconds = 20;

}  // namespace

TEST_F(EndToEnd, ThroughARealSoundServerTheMusicHasNoGapsAndComesBackWithTheServer) {
    const std::string daemon = onPath("pulseaudio"), recorder = onPath("parec");
    if (daemon.empty() || recorder.empty())
        GTEST_SKIP() << "pulseaudio or parec is not installed (scripts/setup.sh installs them)";
    // The real clock: the mixer plays to a device, not frame by frame.
    extraEnv_ = {kDrawReadFramesOnly};
    secondsAtMost_ = 0;

    // The program's own output: the same run through SDL's disk driver.
    std::vector<float> mine;
    Parts mineParts;
    if (!kSanitized) {
        const fs::path own = dir_ / "own.raw";
        audioDriver_ = "disk";
        extraEnv_.push_back("SDL_DISKAUDIOFILE=" + own.string());
        StartedRun reference = start(kFramesAtMost, kIntoTheSong, {}, "-disk");
        for (int waited = 0; waited < 240 && !hasEnded(reference); ++waited) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            mine = samples(own);
            mineParts = parts(silences(mine), int64_t(mine.size() / 2));
            if (mineParts.songStart >= 0 &&
                int64_t(mine.size() / 2) > mineParts.songStart + (kSongSeconds + 1) * RATE)
                break;
        }
        ::kill(reference.pid, SIGKILL);
        finish(reference);
        ASSERT_GE(mineParts.songStart, 0) << "no song in the program's own output\n"
                                          << describe(silences(mine));
    }

    // The daemon, its null sink and socket, all in a folder of the test's own.
    const fs::path pulse = dir_ / "pulse", socket = pulse / "socket";
    fs::create_directories(pulse / "runtime");
    std::ofstream(pulse / "daemon.pa")
        << "load-module module-null-sink sink_name=pix format=float32le rate=44100 "
           "channels=2\nload-module module-native-protocol-unix auth-anonymous=1 "
           "socket="
        << socket.string() << "\n";
    std::ofstream(pulse / "client.conf") << "autospawn = no\n";
    const std::vector<std::string> pulseEnv = {
        "XDG_RUNTIME_DIR=" + (pulse / "runtime").string(),
        "PULSE_RUNTIME_PATH=" + (pulse / "runtime").string(), "HOME=" + pulse.string(),
        "PULSE_CLIENTCONFIG=" + (pulse / "client.conf").string(), "PULSE_SERVER=unix:" + socket.string()};
    pid_t server = -1, recording = -1;
    std::vector<pid_t> busy;
    // Whatever fails, nothing the test started outlives it.
    struct Ends {
        std::function<void()> run;
        ~Ends() { run(); }
    } ends{[&] {
        for (pid_t& child : busy) endProcess(child);
        endProcess(recording);
        endProcess(server);
    }};
    auto startServer = [&](const std::string& tag) {
        fs::remove(socket);
        server = spawn({daemon, "-n", "--daemonize=no", "--exit-idle-time=-1", "--log-target=stderr", "-F",
                        (pulse / "daemon.pa").string()},
                       pulseEnv, pulse / ("daemon" + tag + ".log"));
        for (int i = 0; i < 100 && !canConnect(socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(canConnect(socket)) << readAll(pulse / ("daemon" + tag + ".log.err"));
        recording = spawn({recorder, "-d", "pix.monitor", "--format=float32le", "--rate=44100",
                           "--channels=2", "--latency-msec=20", "--raw"},
                          pulseEnv, pulse / ("heard" + tag + ".raw"));
        ASSERT_GT(recording, 0);
    };
    startServer("1");
    if (HasFatalFailure()) return;

    // Two busy processes and the program on the same two cores.
    cpu_set_t allowed, two;
    sched_getaffinity(0, sizeof(allowed), &allowed);
    CPU_ZERO(&two);
    for (int cpu = CPU_SETSIZE - 1, taken = 0; cpu >= 0 && taken < 2; --cpu)
        if (CPU_ISSET(cpu, &allowed)) CPU_SET(cpu, &two), ++taken;
    sched_setaffinity(0, sizeof(two), &two);
    for (int i = 0; i < 2; ++i)
        if (pid_t child = ::fork(); child == 0) {
            // Ends with the test, however the test ends.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            for (std::atomic<unsigned> spin{0};; spin.fetch_add(1, std::memory_order_relaxed)) {
            }
        } else {
            busy.push_back(child);
        }
    audioDriver_ = "";
    extraEnv_ = {kDrawReadFramesOnly};
    extraEnv_.insert(extraEnv_.end(), pulseEnv.begin() + 3, pulseEnv.end());
    StartedRun game = start(kFramesAtMost, kIntoTheSong);
    sched_setaffinity(0, sizeof(allowed), &allowed);

    // Until the song has played as long as it is compared.
    std::vector<float> heard;
    Parts heardParts;
    for (int waited = 0; waited < 300 && !hasEnded(game); ++waited) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        heard = samples(pulse / "heard1.raw");
        const int64_t first = firstSound(heard);
        if (kSanitized && first >= 0 && int64_t(heard.size() / 2) > first + 3 * RATE) break;
        heardParts = parts(silences(heard), int64_t(heard.size() / 2));
        if (heardParts.songStart >= 0 &&
            int64_t(heard.size() / 2) > heardParts.songStart + kSongSeconds * RATE)
            break;
    }
    // The daemon stops mid-song, and starts again two seconds later.
    endProcess(server);
    endProcess(recording);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    startServer("2");
    if (HasFatalFailure()) {
        ::kill(game.pid, SIGKILL);
        finish(game);
        return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(6));
    const std::vector<float> after = samples(pulse / "heard2.raw");
    ::kill(game.pid, SIGKILL);
    ProgramRun r = finish(game);

    // The sound is back within five seconds of the daemon, and the loss was said once.
    const int64_t back = firstSound(after);
    EXPECT_GE(back, 0) << "nothing heard after the daemon started again\n" << r.out;
    EXPECT_LT(back, 5 * RATE) << r.out;
    EXPECT_EQ(count(r.out, "the audio device was lost"), 1u) << r.out;
    if (kSanitized) return;

    ASSERT_GE(heardParts.songStart, 0) << "no song heard\n" << describe(silences(heard)) << r.out;
    // Every gap heard is one the program's own output has: in the menus one
    // as long, in the song one as long at the same time of the song.
    // The menu theme starts again when it ends, from the frame loop: the gap
    // there lasts as long as the frames do, which the load makes slower.
    const int64_t theme =
        displaykit::AudioSource::streamFile((bin_ / "assets" / "music" / "menuTheme.ogg").string())->frames();
    const int64_t menuStart = firstSound(heard);
    const std::vector<Silence> heardRuns = silences(heard), mineRuns = silences(mine);
    std::vector<Silence> unexplained;
    for (const Silence& h : heardRuns) {
        const bool inMenus = h.at < heardParts.menuEnd;
        const int64_t intoTheme = (h.at - menuStart) % theme;
        if (inMenus && h.at - menuStart >= theme / 2 && std::min(intoTheme, theme - intoTheme) < 2 * RATE)
            continue;
        // The song from its first second: its start follows the count-in by
        // a time that varies by device buffers from run to run.
        const int64_t songTime = h.at - heardParts.songStart;
        if (!inMenus && (songTime < RATE || songTime > kSongSeconds * RATE)) continue;
        bool found = false;
        for (const Silence& m : mineRuns) {
            if (std::llabs(m.frames - h.frames) > SLACK) continue;
            if (inMenus ? m.at < mineParts.menuEnd
                        : std::llabs(m.at - mineParts.songStart - songTime) < SLACK)
                found = true;
        }
        if (!found) unexplained.push_back(h);
    }
    EXPECT_TRUE(unexplained.empty()) << "gaps heard that the program does not make:\n"
                                     << describe(unexplained) << "heard:\n"
                                     << describe(heardRuns) << "its own:\n"
                                     << describe(mineRuns);
}

// With no sound server at the start, the game says so once and plays on in
// silence; it looks for a device again only through the sound servers, so no
// driver's own complaints (ALSA's lines about a missing card) follow the
// first try every second and a half.
TEST_F(EndToEnd, StartedWithNoSoundServerItSaysSoOnceAndLooksAgainOnlyForAServer) {
    const fs::path none = dir_ / "no-server";
    fs::create_directories(none / "runtime");
    std::ofstream(none / "client.conf") << "autospawn = no\n";
    audioDriver_ = "";
    extraEnv_ = {kDrawReadFramesOnly,
                 "XDG_RUNTIME_DIR=" + (none / "runtime").string(),
                 "PULSE_RUNTIME_PATH=" + (none / "runtime").string(),
                 "HOME=" + none.string(),
                 "PULSE_CLIENTCONFIG=" + (none / "client.conf").string(),
                 "PULSE_SERVER=unix:" + (none / "socket").string()};
    // About five seconds on the real clock: three tries or more after the first.
    ProgramRun r = run(600, kToMainMenu);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(count(r.out, "Sound: no audio device could be opened"), 1u) << r.out;
    const size_t said = r.out.find("Sound: ");
    ASSERT_NE(said, std::string::npos) << r.out;
    const size_t lineEnd = r.out.find('\n', said);
    EXPECT_EQ(r.out.find("ALSA lib", lineEnd), std::string::npos)
        << "a driver complained after the first try\n"
        << r.out;
}
