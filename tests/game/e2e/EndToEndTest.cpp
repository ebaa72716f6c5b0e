// The real program, run headless from its own folder the way a player starts
// it, driven by a key script (PIX_INPUT_SCRIPT) and looked at through its
// trace output, its exit code and the last frame (PIX_SCREENSHOT). Its update
// check goes to a loopback address, so no run leaves the machine.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Dynamic.h"
#include "windowkit/Image.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct ProgramRun {
    int exitCode = -1000;
    std::string out;  // standard output and error, interleaved
    windowkit::Image frame;
    bool hasFrame = false;

    bool says(const std::string& text) const { return out.find(text) != std::string::npos; }
    // The position of a line in the output, npos when absent.
    size_t where(const std::string& text) const { return out.find(text); }
};

std::string readAll(const fs::path& file) {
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
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_, ec);
    }

    // Runs the program for `frames` frames with the key script's lines.
    ProgramRun run(int frames, const std::vector<std::string>& script,
                   const std::vector<std::string>& args = {}) {
        fs::path scriptFile = dir_ / "keys.txt";
        {
            std::ofstream s(scriptFile);
            for (const std::string& line : script) s << line << "\n";
        }
        fs::path shot = dir_ / "frame.png";
        fs::path log = dir_ / "out.txt";
        fs::remove(shot);

        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            std::string v = *e;
            if (v.rfind("PIX_", 0) == 0 || v.rfind("SDL_VIDEODRIVER=", 0) == 0 ||
                v.rfind("SDL_AUDIODRIVER=", 0) == 0 || v.rfind("XDG_DATA_HOME=", 0) == 0)
                continue;
            env.push_back(v);
        }
        env.push_back("SDL_VIDEODRIVER=offscreen");
        env.push_back("SDL_AUDIODRIVER=dummy");
        env.push_back("XDG_DATA_HOME=" + (dir_ / "data").string());
        env.push_back("PIX_INPUT_SCRIPT=" + scriptFile.string());
        env.push_back("PIX_EXIT_AFTER_FRAMES=" + std::to_string(frames));
        env.push_back("PIX_SCREENSHOT=" + shot.string());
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
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_addchdir_np(&actions, (folder_.empty() ? bin_ : folder_).c_str());
        pid_t pid = 0;
        ProgramRun r;
        int rc = posix_spawn(&pid, program_.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            ADD_FAILURE() << "cannot start " << program_;
            return r;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        r.out = readAll(log);
        if (fs::exists(shot)) {
            r.frame = windowkit::Image::fromFile(shot.string());
            r.hasFrame = true;
        }
        return r;
    }

    // A program folder of the test's own, for runs that change the game's
    // files: the manifests and assets of the built one as hard links (the
    // asset libraries follow no link out of their folder), less the files
    // left out. Runs then start in it, and a "mods" folder goes there.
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
    fs::path bin_, program_, dir_, folder_;
    // More variables for the program's environment. Every run is on the frame
    // clock, so its keys land on the same frames of the game however busy the
    // machine is.
    std::vector<std::string> extraEnv_ = {"PIX_FIXED_CLOCK=1"};
};

}  // namespace

TEST_F(EndToEnd, StartsHeadlessAndShowsTheFrameRate) {
    ProgramRun r = run(30, {});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    ASSERT_TRUE(r.hasFrame);
    EXPECT_EQ(r.frame.width, 1280);
    EXPECT_EQ(r.frame.height, 720);
    // The frame-rate counter's white text near (10, 3).
    int white = 0;
    for (int y = 3; y < 20; ++y)
        for (int x = 10; x < 60; ++x)
            if ((r.frame.pixels[size_t(y) * r.frame.width + x] & 0xFFFFFF) == 0xFFFFFF) ++white;
    EXPECT_GT(white, 10);
}

TEST_F(EndToEnd, AnUnknownKeyInTheScriptEndsWithTheErrorBox) {
    ProgramRun r = run(30, {"5 NOSUCHKEY down"});
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_TRUE(r.says("Error: ")) << r.out;
    EXPECT_TRUE(r.says("NOSUCHKEY")) << r.out;
    EXPECT_TRUE(r.says("line 1")) << r.out;
}

TEST_F(EndToEnd, FromTheTitleThroughTheIntroToTheMainMenu) {
    // ENTER skips the intro once the title is built, a second ENTER confirms;
    // the main menu comes after the confirmation's two seconds and the fade.
    ProgramRun r = run(800, {"200 ENTER down", "202 ENTER up", "260 ENTER down", "262 ENTER up"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // The main menu is the first state made with the default transitions.
    EXPECT_TRUE(r.says("reg (x: -200 | y: -200 | w: 1792 | h: 1008)")) << r.out;
    ASSERT_TRUE(r.hasFrame);
    // Its background is warm yellow-orange, not the title's black.
    uint32_t p = r.frame.pixels[size_t(360) * r.frame.width + 40];
    EXPECT_GT((p >> 16) & 0xFF, 0xC0) << std::hex << p;
    EXPECT_GT((p >> 8) & 0xFF, 0x80) << std::hex << p;
}

TEST_F(EndToEnd, FromTheTitleThroughTheStoryMenuIntoTheFirstSongOfAWeek) {
    // To the main menu as above; ENTER on "story mode", then ENTER on the
    // tutorial week once the story menu is up: a second later the play state.
    ProgramRun r = run(1500, {"200 ENTER down", "202 ENTER up", "260 ENTER down", "262 ENTER up",
                              "750 ENTER down", "752 ENTER up", "1000 ENTER down", "1002 ENTER up"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const size_t story = r.where("Story Menu Selected");
    ASSERT_NE(story, std::string::npos) << r.out;
    const size_t built = r.out.find("Line 165", story);
    ASSERT_NE(built, std::string::npos) << r.out;
    // The play state maps the chart's tempo changes when it is made.
    EXPECT_NE(r.out.find("new BPM map", built), std::string::npos) << r.out;
    EXPECT_FALSE(r.says("Error")) << r.out;
    ASSERT_TRUE(r.hasFrame);
    // The health bar: the opponent's red on the left, the player's green on the right.
    uint32_t left = r.frame.pixels[size_t(657) * r.frame.width + 360];
    uint32_t right = r.frame.pixels[size_t(657) * r.frame.width + 925];
    EXPECT_GT((left >> 16) & 0xFF, 0xC0) << std::hex << left;
    EXPECT_LT((left >> 8) & 0xFF, 0x40) << std::hex << left;
    EXPECT_GT((right >> 8) & 0xFF, 0xC0) << std::hex << right;
    EXPECT_LT((right >> 16) & 0xFF, 0x80) << std::hex << right;
}

TEST_F(EndToEnd, TheReplayMenuListsAReplayAndPlaysItBack) {
    // A replay of the tutorial in the program's replay folder, named to sort first.
    // In a program folder of the test's own, so the built one gains no file.
    const std::string name = "aaa-e2e-" + std::to_string(::getpid()) + "-time1.velkReplay";
    const fs::path file = ownFolder() / "assets" / "replays" / name;
    fs::create_directories(file.parent_path());
    {
        std::ofstream out(file);
        out << "{\"timestamp\":\"2026-12-17 05:00:00\",\"keyPresses\":[],\"keyReleases\":[],"
               "\"replayGameVer\":\"1.0\",\"songDiff\":1,\"songName\":\"tutorial\"}";
    }
    // Main menu, up to "options", its last row "Load replays", then the first replay.
    ProgramRun r =
        run(1850, {"200 ENTER down", "202 ENTER up", "260 ENTER down", "262 ENTER up", "720 UP down",
                   "722 UP up", "750 ENTER down", "752 ENTER up", "1250 UP down", "1252 UP up",
                   "1270 ENTER down", "1272 ENTER up", "1600 ENTER down", "1602 ENTER up"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const size_t opened = r.where("switch");
    ASSERT_NE(opened, std::string::npos) << r.out;
    const size_t chosen = r.out.find("loading " + name, opened);
    ASSERT_NE(chosen, std::string::npos) << r.out;
    EXPECT_NE(r.out.find("new BPM map", chosen), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("cannot be played"), std::string::npos) << r.out;
}

TEST_F(EndToEnd, FromTheMainMenuThroughFreePlayIntoASong) {
    // Main menu, down to "freeplay", then the first row on normal.
    ProgramRun r =
        run(1300, {"200 ENTER down", "202 ENTER up", "260 ENTER down", "262 ENTER up", "720 DOWN down",
                   "722 DOWN up", "750 ENTER down", "752 ENTER up", "1200 ENTER down", "1202 ENTER up"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const size_t menu = r.where("Freeplay Menu Selected");
    ASSERT_NE(menu, std::string::npos) << r.out;
    // The chart's name, the song's week, then the play state.
    const size_t chart = r.out.find(": tutorial\n", menu);
    ASSERT_NE(chart, std::string::npos) << r.out;
    const size_t week = r.out.find("CUR WEEK1", chart);
    ASSERT_NE(week, std::string::npos) << r.out;
    EXPECT_NE(r.out.find("new BPM map", week), std::string::npos) << r.out;
}

namespace {

// The replays in the program's replay folder, by name.
std::vector<std::string> replayFiles(const fs::path& folder) {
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
NoteKeys hitEveryNote(Dynamic song, double madeAt, double countIn) {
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

}  // namespace

TEST_F(EndToEnd, AFreePlaySongPlayedToItsEndStoresItsScoreAndAReplayTheReplayMenuPlaysBack) {
    const fs::path chartFile = bin_ / "assets" / "data" / "tutorial" / "tutorial.json";
    Dynamic song = Dynamic::parseJson(readAll(chartFile))["song"];
    ASSERT_GT(song["notes"].size(), 0u);

    // Main menu, free play, the first row (the tutorial on normal) as in the
    // run above. The play state is made at frame 1287 and counts in five beats
    // (3000 ms at 100 bpm) before the song's clock reaches 0; a frame is 1/120 s.
    std::vector<std::string> script = {"200 ENTER down", "202 ENTER up",  "260 ENTER down",
                                       "262 ENTER up",   "720 DOWN down", "722 DOWN up",
                                       "750 ENTER down", "752 ENTER up",  "1200 ENTER down",
                                       "1202 ENTER up"};
    const double madeAt = 1287, countIn = 3000, frameMs = 1000.0 / 120;
    const NoteKeys notes = hitEveryNote(song, madeAt, countIn);
    script.insert(script.end(), notes.lines.begin(), notes.lines.end());
    const int playerNotes = notes.notes;
    const double lastMs = notes.lastMs;
    ASSERT_GT(playerNotes, 0);

    // The runs play in a program folder of the test's own: the replays they
    // write never reach the built one, whether the test passes or not.
    const fs::path replays = ownFolder() / "assets" / "replays";
    fs::create_directories(replays);
    const std::vector<std::string> before = replayFiles(replays);
    // Past the song's end (its last note plus a few seconds) and back in free play.
    const int frames = int(madeAt + (countIn + lastMs + 6000) / frameMs) + 300;
    ProgramRun r = run(frames, script);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_FALSE(r.says("Error")) << r.out;
    const size_t menu = r.where("Freeplay Menu Selected");
    ASSERT_NE(menu, std::string::npos) << r.out;

    // Exactly one new replay, holding the run's presses and releases.
    std::vector<std::string> after = replayFiles(replays);
    std::vector<std::string> added;
    for (const std::string& n : after)
        if (std::find(before.begin(), before.end(), n) == before.end()) added.push_back(n);
    ASSERT_EQ(added.size(), 1u) << r.out;
    const fs::path replayFile = replays / added[0];
    EXPECT_EQ(added[0].rfind("replay-" + song["song"].str() + "-time", 0), 0u) << added[0];
    const std::string replayText = readAll(replayFile);
    Dynamic replay = Dynamic::parseJson(replayText);
    EXPECT_EQ(replay["songName"].str(), "tutorial");
    EXPECT_EQ(replay["songDiff"].asInt(), 1);
    EXPECT_EQ(replay["replayGameVer"].str(), "1.0");
    EXPECT_EQ(int(replay["keyPresses"].size()), playerNotes);
    EXPECT_EQ(int(replay["keyReleases"].size()), playerNotes);
    // Every note was hit, so the stored score is the replay's full score.
    const std::string save = readAll(dir_ / "data" / "pixgame" / "corvo17" / "quaverly.json");
    Dynamic stored = Dynamic::parseJson(save)["songScores"];
    int best = 0;
    for (const auto& key : {"Tutorial", "tutorial"}) best = std::max(best, stored.get(key).asInt());
    EXPECT_GE(best, 350 * playerNotes / 2) << save;

    // The replay menu lists that replay and plays it: the play state loads it
    // and starts the song, writing no second file.
    const auto row = std::find(after.begin(), after.end(), added[0]) - after.begin();
    std::vector<std::string> menuKeys = {"200 ENTER down", "202 ENTER up", "260 ENTER down",
                                         "262 ENTER up",   "720 UP down",  "722 UP up",
                                         "750 ENTER down", "752 ENTER up", "1250 UP down",
                                         "1252 UP up",     "1270 ENTER down", "1272 ENTER up"};
    int at = 1600;
    for (long i = 0; i < row; ++i, at += 10) {
        menuKeys.push_back(std::to_string(at) + " DOWN down");
        menuKeys.push_back(std::to_string(at + 2) + " DOWN up");
    }
    menuKeys.push_back(std::to_string(at + 20) + " ENTER down");
    menuKeys.push_back(std::to_string(at + 22) + " ENTER up");
    ProgramRun watched = run(at + 120 + int((countIn + 8000) / frameMs), menuKeys);
    ASSERT_EQ(watched.exitCode, 0) << watched.out;
    EXPECT_FALSE(watched.says("Error")) << watched.out;
    const size_t listed = watched.where("loading " + added[0]);
    ASSERT_NE(listed, std::string::npos) << watched.out;
    EXPECT_NE(watched.out.find("Keys Length: " + std::to_string(playerNotes), listed), std::string::npos)
        << watched.out;
    EXPECT_NE(watched.out.find("new BPM map", listed), std::string::npos) << watched.out;
    EXPECT_EQ(replayFiles(replays).size(), after.size()) << watched.out;
}

namespace {

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

}  // namespace

TEST_F(EndToEnd, SevenInASongOpensTheChartEditorAndEnterPlaysTheEditedChart) {
    // Free play into the tutorial as above (made at frame 1287), then SEVEN.
    std::vector<std::string> script = {"200 ENTER down", "202 ENTER up",  "260 ENTER down", "262 ENTER up",
                                       "720 DOWN down",  "722 DOWN up",   "750 ENTER down", "752 ENTER up",
                                       "1200 ENTER down", "1202 ENTER up", "1700 SEVEN down", "1702 SEVEN up"};
    ProgramRun editor = run(1900, script);
    ASSERT_EQ(editor.exitCode, 0) << editor.out;
    EXPECT_FALSE(editor.says("Error")) << editor.out;
    // The play state and then the editor each map the chart's tempo changes.
    EXPECT_EQ(count(editor.out, "new BPM map"), 2u) << editor.out;
    ASSERT_TRUE(editor.hasFrame);
    // The checkerboard below the strum line, centred by the camera on the
    // grid's left half: every cell in one of the two greys.
    for (int y : {420, 500, 620})
        for (int x : {420, 460, 540, 620}) {
            const uint32_t p = editor.frame.pixels[size_t(y) * editor.frame.width + x] & 0xFFFFFF;
            EXPECT_TRUE(p == 0xE7E6E6 || p == 0xD9D5D5) << std::hex << p << " at " << std::dec << x << "," << y;
        }
    // The black line between the two singers' halves.
    EXPECT_EQ(editor.frame.pixels[size_t(600) * editor.frame.width + 480] & 0xFFFFFF, 0u);
    // The tab box's panel on the right, fixed on the screen: dark, under the kit's white labels.
    const uint32_t panel = editor.frame.pixels[size_t(300) * editor.frame.width + 800];
    for (int shift : {0, 8, 16}) EXPECT_LT((panel >> shift) & 0xFF, 0x70u) << std::hex << panel;

    // ENTER hands the chart back to a new play state.
    script.insert(script.end(), {"1960 ENTER down", "1962 ENTER up"});
    ProgramRun back = run(2250, script);
    ASSERT_EQ(back.exitCode, 0) << back.out;
    EXPECT_FALSE(back.says("Error")) << back.out;
    EXPECT_EQ(count(back.out, "new BPM map"), 3u) << back.out;
    ASSERT_TRUE(back.hasFrame);
    uint32_t left = back.frame.pixels[size_t(657) * back.frame.width + 360];
    uint32_t right = back.frame.pixels[size_t(657) * back.frame.width + 925];
    EXPECT_GT((left >> 16) & 0xFF, 0xC0u) << std::hex << left;
    EXPECT_GT((right >> 8) & 0xFF, 0xC0u) << std::hex << right;
}

namespace {

// To the main menu: ENTER skips the title's intro, a second ENTER confirms.
const std::vector<std::string> kToMainMenu = {"200 ENTER down", "202 ENTER up", "260 ENTER down", "262 ENTER up"};

std::vector<std::string> keys(std::vector<std::string> more) {
    std::vector<std::string> all = kToMainMenu;
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

}  // namespace

TEST_F(EndToEnd, TheUpdateCheckAsksTheRunsHostOnThisMachine) {
    ProgramRun r = run(800, kToMainMenu);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(r.says("error: cannot connect to 127.0.0.1")) << r.out;
    EXPECT_FALSE(r.says("raw.githubusercontent.com")) << r.out;
}

// An error raised inside a running frame ends the program with its message
// and -1 (255 to the shell), the game torn down and nothing aborting at exit.
TEST_F(EndToEnd, AnErrorInsideARunningFrameEndsWithItsMessageAndMinusOne) {
    struct Case {
        const char* name;
        std::string leftOut;
        int frames;
        std::vector<std::string> script;
    };
    const Case cases[] = {
        // The title's intro starts the menu music a second in.
        {"menu music removed", "assets/music/menuTheme.ogg", 300, {}},
        // The confirmation on the title plays the confirm sound.
        {"confirm sound removed", "assets/sounds/confirmMenu.ogg", 400, kToMainMenu},
    };
    for (const Case& c : cases) {
        ownFolder({c.leftOut});
        ProgramRun r = run(c.frames, c.script);
        EXPECT_EQ(r.exitCode, 255) << c.name << "\n" << r.out;
        const size_t error = r.where("Error: ");
        ASSERT_NE(error, std::string::npos) << c.name << "\n" << r.out;
        EXPECT_NE(r.out.find(fs::path(c.leftOut).filename().string(), error), std::string::npos)
            << c.name << "\n" << r.out;
        EXPECT_FALSE(r.says("terminate called")) << c.name << "\n" << r.out;
        EXPECT_FALSE(r.hasFrame) << c.name;
    }
}

TEST_F(EndToEnd, AModsBrokenChartKeepsTheStoryMenuAndTheMainMenu) {
    const auto rgb = [](const windowkit::Image& frame, int x, int y) {
        return frame.pixels[size_t(y) * frame.width + x] & 0xFFFFFF;
    };
    const auto channel = [](uint32_t p, int shift) { return int((p >> shift) & 0xFF); };
    // The story menu: black bars above and below the week's yellow band.
    const auto storyMenuShown = [&](const windowkit::Image& frame) {
        const uint32_t band = rgb(frame, 40, 250);
        return rgb(frame, 900, 30) == 0 && rgb(frame, 40, 650) == 0 && channel(band, 16) > 0xE0 &&
               channel(band, 8) > 0xB0 && channel(band, 0) < 0x90;
    };
    // The main menu: its warm yellow-orange from top to bottom.
    const auto mainMenuShown = [&](const windowkit::Image& frame) {
        for (int y : {30, 360, 650}) {
            const uint32_t p = rgb(frame, 40, y);
            if (channel(p, 16) < 0xC0 || channel(p, 8) < 0x80 || channel(p, 0) > 0x90) return false;
        }
        return true;
    };
    struct Case {
        const char* name;
        std::string chart;
        std::vector<std::string> script;
        std::function<bool(const windowkit::Image&)> onScreen;
    };
    const Case cases[] = {
        // ENTER on "story mode", then on the tutorial week.
        {"story mode", "assets/data/tutorial/tutorial.json",
         keys({"750 ENTER down", "752 ENTER up", "1000 ENTER down", "1004 ENTER up"}), storyMenuShown},
        // D, J and F held together on the main menu.
        {"hidden week", "assets/data/rib-rumble/rib-rumble-hard.json",
         keys({"800 D down", "800 J down", "800 F down", "806 D up", "806 J up", "806 F up"}), mainMenuShown},
    };
    for (const Case& c : cases) {
        ownFolder();
        modFile(c.chart, "{\"song\": {\"notes\": [1, 2}");
        ProgramRun r = run(1300, c.script);
        ASSERT_EQ(r.exitCode, 0) << c.name << "\n" << r.out;
        // One trace, naming the chart by its path and saying why it is refused.
        EXPECT_EQ(count(r.out, fs::path(c.chart).filename().string()), 1u) << c.name << "\n" << r.out;
        EXPECT_TRUE(r.says("Chart \"" + c.chart + "\" is not valid JSON")) << c.name << "\n" << r.out;
        EXPECT_FALSE(r.says("new BPM map")) << c.name << "\n" << r.out;
        EXPECT_FALSE(r.says("Error")) << c.name << "\n" << r.out;
        ASSERT_TRUE(r.hasFrame) << c.name;
        EXPECT_TRUE(c.onScreen(r.frame)) << c.name << std::hex << ": " << rgb(r.frame, 900, 30) << " "
                                         << rgb(r.frame, 40, 250) << " " << rgb(r.frame, 40, 650);
    }
}

// A damaged image, sound or atlas description from a mod, or a song file that
// is not there, is left out: the game goes on without it, traced once by name.
TEST_F(EndToEnd, ADamagedOrMissingAssetKeepsFreePlayAndTheSongRunning) {
    struct Case {
        const char* name;
        std::string asset;
        std::string bytes;     // the mod's file
        bool removed = false;  // the game's own file taken away, no mod
    };
    std::string cutSong = readAll(bin_ / "assets" / "songs" / "tutorial" / "Inst.ogg");
    ASSERT_GT(cutSong.size(), 1000u);
    cutSong.resize(1000);
    const std::string logo = readAll(bin_ / "assets" / "images" / "logoBumpin.xml");
    ASSERT_GT(logo.size(), 600u);
    std::string hero = readAll(bin_ / "assets" / "shared" / "images" / "HERO.xml");
    const size_t frameY = hero.find(" frameY=\"");
    ASSERT_NE(frameY, std::string::npos);
    hero.erase(frameY, hero.find('"', frameY + 9) + 1 - frameY);
    const Case cases[] = {
        {"not a PNG", "assets/images/menuBGBlue.png", "not a png"},
        {"a cut song", "assets/songs/tutorial/Inst.ogg", cutSong},
        // The title's logo, at the start.
        {"a cut atlas", "assets/images/logoBumpin.xml", logo.substr(0, 600)},
        {"an empty atlas", "assets/images/logoBumpin.xml", ""},
        // The player's character, when the song starts.
        {"an atlas entry without frameY", "assets/shared/images/HERO.xml", hero},
        {"no instrumental", "assets/songs/tutorial/Inst.ogg", "", true},
    };
    for (const Case& c : cases) {
        if (c.removed) {
            ownFolder({c.asset});
        } else {
            ownFolder();
            modFile(c.asset, c.bytes);
        }
        // Main menu, down to "freeplay", then the first row on normal.
        ProgramRun r = run(1500, keys({"720 DOWN down", "722 DOWN up", "750 ENTER down", "752 ENTER up",
                                        "1200 ENTER down", "1202 ENTER up"}));
        ASSERT_EQ(r.exitCode, 0) << c.name << "\n" << r.out;
        const size_t menu = r.where("Freeplay Menu Selected");
        ASSERT_NE(menu, std::string::npos) << c.name << "\n" << r.out;
        // One trace naming the file and what is wrong with it.
        const std::string file = fs::path(c.asset).filename().string();
        const char* const wrong = c.removed ? "is missing and left out" : "is damaged and left out: ";
        EXPECT_EQ(count(r.out, "and left out"), 1u) << c.name << "\n" << r.out;
        const size_t traced = r.where(wrong);
        ASSERT_NE(traced, std::string::npos) << c.name << "\n" << r.out;
        const size_t lineStart = r.out.rfind('\n', traced) + 1;
        const std::string line = r.out.substr(lineStart, r.out.find('\n', traced) - lineStart);
        EXPECT_NE(line.find(file), std::string::npos) << c.name << ": " << line;
        EXPECT_NE(r.out.find("new BPM map", menu), std::string::npos) << c.name << "\n" << r.out;
        // No error box (the parser's reason in the trace may say "Error parsing").
        EXPECT_FALSE(r.says("Error: ")) << c.name << "\n" << r.out;
    }
}

TEST_F(EndToEnd, AModsSongListThatIsNotUtf8KeepsTheRunsScoreForTheNextRun) {
    Dynamic song =
        Dynamic::parseJson(readAll(bin_ / "assets" / "data" / "tutorial" / "tutorial.json"))["song"];
    // A list saved in Windows-1252: "Café" first, so opening free play selects
    // it and stores its score of 0, then the tutorial, then a name whose bytes
    // are invalid in both encodings.
    ownFolder();
    modFile("assets/data/freeplaySonglist.txt", "Caf\xE9\r\nTutorial\r\nSong \xFF\xFE\x81\r\n");
    // Main menu, free play, down to the tutorial, played on normal to its end.
    const std::vector<std::string> toTutorial = keys(
        {"720 DOWN down", "722 DOWN up", "750 ENTER down", "752 ENTER up", "1150 DOWN down", "1152 DOWN up"});
    std::vector<std::string> script = toTutorial;
    script.insert(script.end(), {"1200 ENTER down", "1202 ENTER up"});
    const double madeAt = 1287, countIn = 3000, frameMs = 1000.0 / 120;
    const NoteKeys notes = hitEveryNote(song, madeAt, countIn);
    ASSERT_GT(notes.notes, 0);
    script.insert(script.end(), notes.lines.begin(), notes.lines.end());
    ProgramRun played = run(int(madeAt + (countIn + notes.lastMs + 6000) / frameMs) + 300, script);
    ASSERT_EQ(played.exitCode, 0) << played.out;
    EXPECT_FALSE(played.says("Error")) << played.out;
    EXPECT_FALSE(played.says("could not be written")) << played.out;
    EXPECT_NE(played.out.find("new BPM map", played.where("Freeplay Menu Selected")), std::string::npos)
        << played.out;
    // The list is traced once, by its file.
    EXPECT_EQ(count(played.out, "is not UTF-8"), 1u) << played.out;
    EXPECT_TRUE(played.says("mods/introMod/assets/data/freeplaySonglist.txt is not UTF-8")) << played.out;

    // The slot holds the rows' names as UTF-8 and the tutorial's score.
    const fs::path saveFile = dir_ / "data" / "pixgame" / "corvo17" / "quaverly.json";
    ASSERT_TRUE(fs::exists(saveFile)) << played.out;
    const std::string save = readAll(saveFile);
    Dynamic scores = Dynamic::parseJson(save)["songScores"];
    EXPECT_TRUE(scores.has("Caf\xC3\xA9")) << save;
    const int best = std::max(scores.get("Tutorial").asInt(), scores.get("tutorial").asInt());
    EXPECT_GE(best, 350 * notes.notes / 2) << save;

    // A second run shows that score on the tutorial's row, where a run
    // without the save shows none: only the score's corner differs.
    ProgramRun shown = run(1300, toTutorial);
    ASSERT_EQ(shown.exitCode, 0) << shown.out;
    EXPECT_FALSE(fs::exists(saveFile.string() + ".damaged"));
    fs::rename(dir_ / "data", dir_ / "data-played");
    ProgramRun unsaved = run(1300, toTutorial);
    ASSERT_EQ(unsaved.exitCode, 0) << unsaved.out;
    ASSERT_TRUE(shown.hasFrame && unsaved.hasFrame);
    int inCorner = 0, elsewhere = 0;
    for (int y = 0; y < shown.frame.height; ++y)
        for (int x = 0; x < shown.frame.width; ++x) {
            const size_t at = size_t(y) * shown.frame.width + x;
            if (shown.frame.pixels[at] == unsaved.frame.pixels[at]) continue;
            (x >= 880 && y < 45 ? inCorner : elsewhere)++;
        }
    EXPECT_GT(inCorner, 50);
    EXPECT_EQ(elsewhere, 0);
}

// The program ended in the middle of a week's intro, its dialogue still waiting
// on a timer: the game's objects go with the game, and nothing is freed twice
// or written after it is freed at exit.
TEST_F(EndToEnd, EndingTheProgramDuringAWeeksIntroExitsCleanly) {
    // The story menu, down to the sixth week, and into its first song.
    std::vector<std::string> script = keys({"750 ENTER down", "752 ENTER up"});
    for (int row = 0; row < 6; row++) {
        script.push_back(std::to_string(1020 + 20 * row) + " DOWN down");
        script.push_back(std::to_string(1022 + 20 * row) + " DOWN up");
    }
    script.insert(script.end(), {"1200 ENTER down", "1202 ENTER up"});
    for (int frames : {1450, 1520}) {
        ProgramRun r = run(frames, script);
        EXPECT_EQ(r.exitCode, 0) << frames << "\n" << r.out;
        EXPECT_TRUE(r.says("new BPM map")) << frames << "\n" << r.out;
        EXPECT_FALSE(r.says("corrupted")) << frames << "\n" << r.out;
        EXPECT_FALSE(r.says("Sanitizer")) << frames << "\n" << r.out;
    }
}

// The program and its libraries find each other beside themselves only: a
// program copied without them does not load the build folder's.
TEST_F(EndToEnd, AProgramCopiedWithoutItsLibrariesLoadsNoneFromTheBuildFolder) {
    const fs::path alone = dir_ / "alone";
    fs::create_directories(alone);
    fs::copy_file(program_, alone / program_.filename());
    program_ = alone / program_.filename();
    ProgramRun r = run(30, {});
    EXPECT_EQ(r.exitCode, 127) << r.out;
    EXPECT_TRUE(r.says("error while loading shared libraries")) << r.out;
}

namespace {

// The lines of a key script kept beside this test, in scripts/.
std::vector<std::string> scriptFile(const std::string& name) {
    std::ifstream in(fs::path(PIX_SOURCE_DIR) / "tests" / "game" / "e2e" / "scripts" / name);
    EXPECT_TRUE(in) << name;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> plus(std::vector<std::string> script, const std::vector<std::string>& more) {
    script.insert(script.end(), more.begin(), more.end());
    return script;
}

// The share of the frame below the frame-rate counter that is not black, from every fourth pixel.
double litShare(const windowkit::Image& frame) {
    int lit = 0, all = 0;
    for (int y = 40; y < frame.height; y += 4)
        for (int x = 0; x < frame.width; x += 4, ++all) {
            const uint32_t p = frame.pixels[size_t(y) * frame.width + x];
            if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 30) ++lit;
        }
    return all ? double(lit) / all : 0;
}

uint32_t pixelAt(const ProgramRun& r, int x, int y) { return r.frame.pixels[size_t(y) * r.frame.width + x]; }

}  // namespace

TEST_F(EndToEnd, APauseAskedForWhileASongFadesOutToTheEditorLeavesTheGameOverScreenAWayOut) {
    // A story song: SEVEN starts the fade out to the chart editor and ENTER
    // asks for the pause before it has covered the screen; then on into a
    // song that is lost on purpose (the script's comments say how).
    const std::vector<std::string> lost = scriptFile("pause-while-leaving-a-song-then-game-over.txt");
    ProgramRun over = run(2250, lost);
    ASSERT_EQ(over.exitCode, 0) << over.out;
    ASSERT_TRUE(over.hasFrame);
    // The game-over screen: the dead hero alone in the middle of a black screen.
    EXPECT_LT(litShare(over.frame), 0.2);
    EXPECT_GT(litShare(over.frame), 0.01);
    EXPECT_EQ(pixelAt(over, 100, 250) & 0xFFFFFF, 0u);

    // ENTER retries: the confirmation, the fade to black and a fresh play
    // state, its health bar on the screen; SEVEN during the fade changes nothing.
    ProgramRun retry =
        run(2800, plus(lost, {"2300 ENTER down", "2302 ENTER up", "2450 SEVEN down", "2452 SEVEN up"}));
    ASSERT_EQ(retry.exitCode, 0) << retry.out;
    EXPECT_FALSE(retry.says("Error")) << retry.out;
    ASSERT_TRUE(retry.hasFrame);
    EXPECT_GT(litShare(retry.frame), 0.5);
    const uint32_t left = pixelAt(retry, 360, 657), right = pixelAt(retry, 925, 657);
    EXPECT_GT((left >> 16) & 0xFF, 0xC0u) << std::hex << left;
    EXPECT_LT((left >> 8) & 0xFF, 0x40u) << std::hex << left;
    EXPECT_GT((right >> 8) & 0xFF, 0xC0u) << std::hex << right;

    // BACK leaves for the story menu: its yellow band across the screen.
    ProgramRun back = run(2600, plus(lost, {"2300 BACKSPACE down", "2302 BACKSPACE up"}));
    ASSERT_EQ(back.exitCode, 0) << back.out;
    ASSERT_TRUE(back.hasFrame);
    for (int x : {100, 640, 1200}) {
        const uint32_t p = pixelAt(back, x, 250);
        EXPECT_GT((p >> 16) & 0xFF, 0xE0u) << std::hex << p << " at " << std::dec << x;
        EXPECT_GT((p >> 8) & 0xFF, 0xB0u) << std::hex << p << " at " << std::dec << x;
        EXPECT_LT(p & 0xFF, 0x80u) << std::hex << p << " at " << std::dec << x;
    }
}
