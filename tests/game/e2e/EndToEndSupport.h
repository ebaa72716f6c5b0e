// The fixture of the end-to-end tests: the real program, run headless from a
// program folder the way a player starts it, driven by a key script
// (PIX_INPUT_SCRIPT) and looked at through its trace output, its exit code and
// the last frame (PIX_SCREENSHOT). Its update check goes to a loopback
// address, so no run leaves the machine. Every file a run writes (its folder,
// its saves, its script, its log and its frame) is the test's own, so tests
// run side by side, each in its own process.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Dynamic.h"
#include "windowkit/Image.h"

extern char** environ;

namespace fs = std::filesystem;

// Everything here is inline and outside any anonymous namespace: the test
// files that include it, compiled together or apart, share one fixture class,
// as googletest wants of the tests of one suite.

struct ProgramRun {
    int exitCode = -1000;
    std::string out;  // standard output and error, interleaved
    windowkit::Image frame;
    bool hasFrame = false;
    std::string frameFile;  // the bytes of the frame's PNG

    bool says(const std::string& text) const { return out.find(text) != std::string::npos; }
    // The position of a line in the output, npos when absent.
    size_t where(const std::string& text) const { return out.find(text); }
};

inline std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        bin_ = fs::path(PIX_BINARY_DIR) / "bin";
        program_ = bin_ / "PixRhythm";
        if (!fs::exists(program_) || !fs::exists(bin_ / "manifest" / "default.json"))
            GTEST_SKIP() << "the program or its generated assets are not built";
        dir_ = fs::path(PIX_BINARY_DIR) / "test-data" / ("e2e-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
        // The program writes in its folder (the replays' folder, a song's replay).
        ownFolder();
    }
    void TearDown() override {
        std::error_code ec;
        // PIX_KEEP_TEST_DATA=1 keeps what a passing run wrote, for a look.
        if (!dir_.empty() && !HasFailure() && !keepData()) fs::remove_all(dir_, ec);
    }

    static bool keepData() {
        const char* keep = std::getenv("PIX_KEEP_TEST_DATA");
        return keep && *keep && std::string(keep) != "0";
    }

    // Runs the program for `frames` frames with the key script's lines.
    ProgramRun run(int frames, const std::vector<std::string>& script,
                   const std::vector<std::string>& args = {}) {
        return finish(start(frames, script, args));
    }

    // A run started and not yet waited for; runs side by side take tags of
    // their own, which name their script, log and frame files.
    struct StartedRun {
        pid_t pid = -1;
        fs::path log, shot;
    };
    StartedRun start(int frames, const std::vector<std::string>& script,
                     const std::vector<std::string>& args = {}, const std::string& tag = "") {
        fs::path scriptFile = dir_ / ("keys" + tag + ".txt");
        {
            std::ofstream s(scriptFile);
            for (const std::string& line : script) s << line << "\n";
        }
        StartedRun started;
        started.shot = dir_ / ("frame" + tag + ".png");
        started.log = dir_ / ("out" + tag + ".txt");
        fs::remove(started.shot);

        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            std::string v = *e;
            if (v.rfind("PIX_", 0) == 0 || v.rfind("SDL_VIDEODRIVER=", 0) == 0 ||
                v.rfind("SDL_AUDIODRIVER=", 0) == 0 || v.rfind("XDG_DATA_HOME=", 0) == 0)
                continue;
            env.push_back(v);
        }
        env.push_back("SDL_VIDEODRIVER=offscreen");
        if (!audioDriver_.empty()) env.push_back("SDL_AUDIODRIVER=" + audioDriver_);
        env.push_back("XDG_DATA_HOME=" + (dataHome_.empty() ? dir_ / "data" : dataHome_).string());
        env.push_back("PIX_INPUT_SCRIPT=" + scriptFile.string());
        env.push_back("PIX_EXIT_AFTER_FRAMES=" + std::to_string(frames));
        env.push_back("PIX_SCREENSHOT=" + started.shot.string());
        // The title's update check stays on this machine: nothing listens on
        // the loopback's discard port, so it fails at once, with or without a network.
        env.push_back("PIX_UPDATE_HOST=" + std::string(kUpdateHost));
        env.insert(env.end(), extraEnv_.begin(), extraEnv_.end());
        std::vector<char*> envp;
        for (auto& v : env) envp.push_back(v.data());
        envp.push_back(nullptr);

        std::vector<std::string> argStrings = {program_.string()};
        argStrings.insert(argStrings.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : argStrings) argv.push_back(a.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, started.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_addchdir_np(&actions, folder_.c_str());
        int rc = posix_spawn(&started.pid, program_.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            ADD_FAILURE() << "cannot start " << program_;
            started.pid = -1;
        }
        return started;
    }

    // Whether a started run has ended; its exit is left for finish.
    static bool hasEnded(const StartedRun& started) {
        siginfo_t info{};
        info.si_pid = 0;
        return started.pid <= 0 ||
               (::waitid(P_PID, id_t(started.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                info.si_pid == started.pid);
    }

    // Waits for a started run to end, and gathers what it left.
    ProgramRun finish(const StartedRun& started) {
        ProgramRun r;
        if (started.pid <= 0) return r;
        int status = 0;
        if (secondsAtMost_ <= 0) {
            waitpid(started.pid, &status, 0);
        } else if (std::optional<int> ended = pixtest::waitWithin(started.pid, secondsAtMost_)) {
            status = *ended;
        } else {
            kill(started.pid, SIGKILL);
            waitpid(started.pid, &status, 0);
            ADD_FAILURE() << "still running after " << secondsAtMost_ << " s, ended";
        }
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        r.out = readAll(started.log);
        if (fs::exists(started.shot)) {
            r.frame = windowkit::Image::fromFile(started.shot.string());
            r.hasFrame = true;
            r.frameFile = readAll(started.shot);
        }
        return r;
    }

    // A program folder of the test's own, made afresh: the manifests and
    // assets of the built one as hard links (the asset libraries follow no
    // link out of their folder), less the files left out. Runs start in it,
    // and a "mods" folder goes there. Every test starts with one, so nothing
    // is written in the built folder.
    fs::path ownFolder(const std::vector<std::string>& leftOut = {}) {
        folder_ = dir_ / "game";
        fs::remove_all(folder_);
        for (const char* top : {"manifest", "assets"}) {
            const fs::path from = bin_ / top;
            fs::create_directories(folder_ / top);
            for (auto it = fs::recursive_directory_iterator(from); it != fs::recursive_directory_iterator(); ++it) {
                const fs::path rel = fs::path(top) / fs::relative(it->path(), from);
                if (std::find(leftOut.begin(), leftOut.end(), rel.generic_string()) != leftOut.end()) continue;
                if (it->is_directory())
                    fs::create_directories(folder_ / rel);
                else if (it->is_regular_file())
                    fs::create_hard_link(it->path(), folder_ / rel);
            }
        }
        return folder_;
    }
    // A file of the mod folder the game overlays on its assets.
    void modFile(const std::string& asset, const std::string& bytes) {
        const fs::path file = folder_ / "mods" / "introMod" / asset;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    static constexpr const char* kUpdateHost = "127.0.0.1:9";
    static constexpr const char* kDrawReadFramesOnly = "PIX_DRAW_READ_FRAMES_ONLY=1";
    fs::path bin_, program_, dir_, folder_;
    // More variables for the program's environment. Every run is on the frame
    // clock, so its keys land on the same frames of the game however busy the
    // machine is, and draws only the frame it shows the test, which has the
    // pixels it would have with every frame drawn (DrawnFramesEndToEndTest).
    std::vector<std::string> extraEnv_ = {"PIX_FIXED_CLOCK=1", kDrawReadFramesOnly};
    // SDL's audio driver for the runs; empty lets SDL choose as on a desktop.
    std::string audioDriver_ = "dummy";
    // When positive, a run still going after this many seconds is ended, and the test fails.
    double secondsAtMost_ = 0;
    // The data folder of the runs started next (their saves); empty for the test's own "data".
    fs::path dataHome_;
};

// The replays in the program's replay folder, by name.
inline std::vector<std::string> replayFiles(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file()) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The key lines that hit every note of the player's lanes of a chart, for a
// play state made at frame `madeAt` whose song clock reaches 0 after
// `countIn` ms; a frame is 1/120 s.
struct NoteKeys {
    std::vector<std::string> lines;
    int notes = 0;
    double lastMs = 0;  // the end of the last note
};
inline NoteKeys hitEveryNote(Dynamic song, double madeAt, double countIn) {
    const double frameMs = 1000.0 / 120;
    const char* lanes[] = {"LEFT", "DOWN", "UP", "RIGHT"};
    NoteKeys keys;
    for (size_t s = 0; s < song["notes"].size(); ++s) {
        Dynamic section = song["notes"][s];
        const bool mustHit = section["mustHitSection"].asBool();
        for (size_t n = 0; n < section["sectionNotes"].size(); ++n) {
            Dynamic note = section["sectionNotes"][n];
            const double time = note[0].asFloat(), sustain = note[2].asFloat();
            const int data = note[1].asInt();
            if (mustHit != (data < 4)) continue;  // the opponent's note
            const long down = std::lround(madeAt + (time + countIn) / frameMs);
            const long up = down + 2 + std::lround(sustain / frameMs);
            keys.lines.push_back(std::to_string(down) + " " + lanes[data % 4] + " down");
            keys.lines.push_back(std::to_string(up) + " " + lanes[data % 4] + " up");
            ++keys.notes;
            keys.lastMs = std::max(keys.lastMs, time + sustain);
        }
    }
    return keys;
}

inline size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// To the main menu: ENTER skips the title's intro, a second ENTER confirms.
inline const std::vector<std::string> kToMainMenu = {"200 ENTER down", "202 ENTER up", "260 ENTER down", "262 ENTER up"};

inline std::vector<std::string> keys(std::vector<std::string> more) {
    std::vector<std::string> all = kToMainMenu;
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

// Free play into the tutorial on normal (the play state is made at frame
// 1287), then SEVEN for the chart editor.
inline const std::vector<std::string> kIntoTheEditor =
    keys({"720 DOWN down", "722 DOWN up", "750 ENTER down", "752 ENTER up", "1200 ENTER down",
          "1202 ENTER up", "1700 SEVEN down", "1702 SEVEN up"});

// The lines of a key script kept beside this test, in scripts/.
inline std::vector<std::string> scriptFile(const std::string& name) {
    std::ifstream in(fs::path(PIX_SOURCE_DIR) / "tests" / "game" / "e2e" / "scripts" / name);
    EXPECT_TRUE(in) << name;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

inline std::vector<std::string> plus(std::vector<std::string> script, const std::vector<std::string>& more) {
    script.insert(script.end(), more.begin(), more.end());
    return script;
}

// The share of the frame below the frame-rate counter that is not black, from every fourth pixel.
inline double litShare(const windowkit::Image& frame) {
    int lit = 0, all = 0;
    for (int y = 40; y < frame.height; y += 4)
        for (int x = 0; x < frame.width; x += 4, ++all) {
            const uint32_t p = frame.pixels[size_t(y) * frame.width + x];
            if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 30) ++lit;
        }
    return all ? double(lit) / all : 0;
}

inline uint32_t pixelAt(const ProgramRun& r, int x, int y) { return r.frame.pixels[size_t(y) * r.frame.width + x]; }
