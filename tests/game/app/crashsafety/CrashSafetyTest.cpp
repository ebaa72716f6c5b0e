// The game's writes survive a crash at any point: a child process makes one
// kind of write over and over and is killed with SIGKILL after a different
// delay each round (a fresh run of the test program, so nothing a thread
// of this one holds reaches it); the data folder is then read as a fresh start reads it.
// The file written must hold the previous or the new content, whole, and
// every other file of the folder must be as it was. A save slot that is
// already damaged is reported, kept aside and replaced by the defaults.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "ChartingState.h"
#include "ChildProcess.h"
#include "Dynamic.h"
#include "Highscore.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixSave.h"
#include "Replay.h"
#include "VelkEngineData.h"
#include "displaykit/storage/FileReference.h"
#include "displaykit/events/IOErrorEvent.h"
#include "displaykit/MainThreadQueue.h"
#include "displaykit/storage/SharedObject.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every file below the folder with its content, the writes' temporary files left out.
std::map<std::string, std::string> snapshot(const fs::path& folder, const std::string& except = "") {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (!e.is_regular_file()) continue;
        const std::string rel = fs::relative(e.path(), folder).generic_string();
        if (rel == except || rel.ends_with(".tmp")) continue;
        files[rel] = readFile(e.path());
    }
    return files;
}

// A value of the given round that a torn write cannot fake: its length and
// every character follow from the round.
std::string filler(int round) {
    return std::string(size_t(20000 + round % 7 * 1000), char('a' + round % 26));
}
bool isFiller(const Dynamic& value, int round) { return value.isString() && value.str() == filler(round); }

// A chart as the editor writes it, compact, whose round a torn copy cannot fake.
std::string chartText(int round) {
    Dynamic notes = Dynamic::array({});
    for (int i = 0; i < 600; i++) notes.push(Dynamic::array({i * 100 + round, i % 8, round % 5 * 50}));
    Dynamic section = Dynamic::record({{"lengthInSteps", 16}, {"sectionNotes", notes}, {"mustHitSection", true}});
    Dynamic song = Dynamic::record(
        {{"song", "Test"}, {"bpm", 150}, {"round", round}, {"notes", Dynamic::array({section})}});
    return Dynamic::record({{"song", song}}).toJson();
}
// The round of a chart written by chartText, or -1 when the text is not one whole.
int chartRound(const std::string& text) {
    try {
        Dynamic chart = Dynamic::parseJson(text);
        const int round = chart.get("song").get("round").asInt();
        return text == chartText(round) ? round : -1;
    } catch (...) {
        return -1;
    }
}

// The slot as a fresh start binds it, with the option defaults filled in.
void bindSlot() {
    PixG::save = make<PixSave>();
    if (!PixG::save->bind("quaverly", std::string("corvo17"))) throw std::runtime_error("slot not bound");
    VelkEngineData::initSave();
}

// The kinds of write a child process makes over and over: what it loads
// first, then write(1), write(2), ...
struct Writes {
    void (*prepare)();
    void (*write)(int round);
};

const std::map<std::string, Writes>& writesByName() {
    static const std::map<std::string, Writes> table = {
        {"slot",
         {&bindSlot,
          [](int round) {
              PixG::save->data.set("round", round);
              PixG::save->data.set("blob", filler(round));
              if (!PixG::save->flush()) throw std::runtime_error("flush failed");
          }}},
        {"highscore",
         {[] {
              bindSlot();
              Highscore::songScores.clear();
              Highscore::load();
          },
          [](int round) {
              Highscore::saveScore("song" + std::to_string(round % 400), 1000 + round, 1);
              Highscore::setScore("round", round);
          }}},
        {"options",
         {&bindSlot,
          [](int round) {
              Dynamic& options = PixG::save->data;
              options.set("downscroll", round % 2 == 1);
              options.set("offset", round);
              options.set("blob", filler(round));
              if (!PixG::save->flush()) throw std::runtime_error("flush failed");
          }}},
        {"replay",
         {[] {},
          [](int round) {
              auto replay = make<Replay>("na");
              for (int i = 0; i < 2000; i++)
                  replay->recordKeys({true, false, round % 2 == 0, false}, {false, true, false, false}, i);
              replay->SaveReplay(Dynamic::record({{"song", "Crash Test"}}), round % 3);
          }}},
        {"chart_export",
         {[] {},
          [](int round) {
              displaykit::FileReference file;
              std::string outcome;
              for (const char* type : {"complete", "cancel", "ioError"})
                  file.addEventListener(type, [&outcome, type](displaykit::Event&) { outcome = type; });
              file.save(chartText(round), "test.json");
              while (outcome.empty()) {
                  displaykit::MainThreadQueue::runPending();
                  ::usleep(100);
              }
              if (outcome != "complete") throw std::runtime_error("export failed");
          }}},
        {"autosave",
         {&bindSlot,
          [](int round) {
              // The editor's own autosave of its chart.
              auto editor = make<ChartingState>();
              editor->_song = Dynamic::parseJson(chartText(round)).get("song");
              editor->autosaveSong();
              // A failed autosave is shown on the editor's message line.
              if (editor->messageTxt) throw std::runtime_error("autosave failed");
          }}},
    };
    return table;
}

// The writer: args are the kind of write and the descriptor to tell once the
// first write is complete. It inherits the test's folder and data folder.
PIX_TEST_CHILD(crash_writes) {
    const Writes& writes = writesByName().at(args.at(0));
    const int ready = std::stoi(args.at(1));
    try {
        writes.prepare();
        for (int round = 1;; round++) {
            writes.write(round);
            if (round == 1) {
                char c = 1;
                if (::write(ready, &c, 1) != 1) return 4;
            }
        }
    } catch (...) {
        return 3;
    }
}

class CrashSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousSave_ = PixG::save;
        previousCwd_ = fs::current_path();
        root_ = fs::path(PIX_BINARY_DIR) / "test-data" / ("crashsafety-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "data");
        const char* xdg = std::getenv("XDG_DATA_HOME");
        previousXdg_ = xdg ? xdg : "";
        setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
        fs::current_path(root_);
        folder = displaykit::SharedObject::storageFolder();
        slotFile = folder + "/corvo17/quaverly.json";
        // Files the writes must leave alone: another slot, a replay kept from
        // before, and a file of the player's own beside the slot.
        std::ofstream(writeAt(folder + "/other/keep.json")) << "{\"kept\":true}";
        std::ofstream(writeAt(folder + "/corvo17/notes.txt")) << "mine";
        std::ofstream(writeAt(std::string(Replay::folder) + "/replay-old-time1.velkReplay"))
            << "{\"songName\":\"old\",\"keyPresses\":[]}";
        displaykit::SharedObject::resetRegistry();
        PixG::save = make<PixSave>();
    }
    void TearDown() override {
        PixG::save->destroy();
        displaykit::SharedObject::resetRegistry();
        PixG::save = previousSave_;
        fs::current_path(previousCwd_);
        if (previousXdg_.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", previousXdg_.c_str(), 1);
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    static std::string writeAt(const std::string& file) {
        fs::create_directories(fs::path(file).parent_path());
        return file;
    }

    // A fresh start's view of the slot: a new slot object bound as the title
    // state binds it, with the option defaults filled in.
    Dynamic restart() {
        PixG::save->destroy();
        displaykit::SharedObject::resetRegistry();
        bindSlot();
        return PixG::save->data;
    }

    // Runs the named kind of write in a child process and kills it with
    // SIGKILL `delayUs` microseconds after its first write is complete.
    // Returns false when the child ended otherwise (a write threw, or it crashed).
    bool killDuringWrites(const std::string& kind, int delayUs) {
        int ready[2];
        if (::pipe(ready) != 0) return false;
        const pid_t child = pixtest::startChild("crash_writes", {kind, std::to_string(ready[1])});
        ::close(ready[1]);
        if (child < 0) {
            ::close(ready[0]);
            return false;
        }
        char c = 0;
        const bool started = ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
        if (started) ::usleep(useconds_t(delayUs));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        return started && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // The rounds of kills every write goes through: from at once to a few
    // writes' time, so the kill lands before, inside and between writes.
    static constexpr int kRounds = 24;
    static int delayOf(int round) { return round * 397 % 9000; }

    std::string folder;
    std::string slotFile;

private:
    std::shared_ptr<PixSave> previousSave_;
    fs::path previousCwd_;
    fs::path root_;
    std::string previousXdg_;
};

TEST_F(CrashSafetyTest, SaveSlotFlushLeavesTheOldOrTheNewRecordWhole) {
    restart().set("round", 0);
    PixG::save->data.set("blob", filler(0));
    ASSERT_TRUE(PixG::save->flush());
    const auto others = snapshot(folder, "corvo17/quaverly.json");
    for (int k = 0; k < kRounds; k++) {
        ASSERT_TRUE(killDuringWrites("slot", delayOf(k)));
        Dynamic data = restart();
        const int round = data.get("round").asInt();
        EXPECT_TRUE(isFiller(data.get("blob"), round)) << "round " << round << " torn after a kill";
        EXPECT_TRUE(data.get("newInput").asBool());
        EXPECT_FALSE(fs::exists(slotFile + ".damaged"));
        EXPECT_EQ(snapshot(folder, "corvo17/quaverly.json"), others);
        PixG::save->data.set("round", 0);
        PixG::save->data.set("blob", filler(0));
        ASSERT_TRUE(PixG::save->flush());
    }
}

TEST_F(CrashSafetyTest, HighScoreWritesKeepEveryScoreOfTheTable) {
    // A full table, so each write is long.
    restart();
    Highscore::songScores.clear();
    Highscore::load();
    for (int i = 0; i < 400; i++) Highscore::songScores["song" + std::to_string(i)] = i;
    Highscore::setScore("round", 0);
    const auto others = snapshot(folder, "corvo17/quaverly.json");
    for (int k = 0; k < kRounds; k++) {
        ASSERT_TRUE(killDuringWrites("highscore", delayOf(k)));
        restart();
        Highscore::songScores.clear();
        Highscore::load();
        ASSERT_FALSE(PixG::save->data.has(Highscore::damagedKey));
        const int round = Highscore::songScores.count("round") ? Highscore::songScores["round"] : -1;
        ASSERT_GE(round, 0) << "the table lost its entries";
        for (int i = 0; i < 400; i++) {
            const std::string key = "song" + std::to_string(i);
            ASSERT_TRUE(Highscore::songScores.count(key)) << key;
            // Scores only rise; the last write seen is whole or not there at all.
            EXPECT_GE(Highscore::songScores[key], i) << key;
        }
        EXPECT_EQ(snapshot(folder, "corvo17/quaverly.json"), others);
    }
}

TEST_F(CrashSafetyTest, OptionWritesLeaveEveryOptionReadable) {
    Dynamic data = restart();
    data.set("blob", filler(0));
    ASSERT_TRUE(PixG::save->flush());
    const auto others = snapshot(folder, "corvo17/quaverly.json");
    for (int k = 0; k < kRounds; k++) {
        ASSERT_TRUE(killDuringWrites("options", delayOf(k)));
        data = restart();
        const int offset = data.get("offset").asInt();
        EXPECT_TRUE(isFiller(data.get("blob"), offset)) << "options of round " << offset << " torn";
        EXPECT_EQ(data.get("downscroll").asBool(), offset % 2 == 1);
        for (const char* key : {"newInput", "dfjk", "accuracyDisplay", "songPosition", "etternaMode"})
            EXPECT_TRUE(data.get(key).isBool()) << key;
        EXPECT_EQ(snapshot(folder, "corvo17/quaverly.json"), others);
    }
}

TEST_F(CrashSafetyTest, ReplayFilesAreWholeOrAbsent) {
    const auto others = snapshot(folder);
    const std::string kept = readFile(std::string(Replay::folder) + "/replay-old-time1.velkReplay");
    for (int k = 0; k < kRounds; k++) {
        ASSERT_TRUE(killDuringWrites("replay", delayOf(k)));
        for (const auto& e : fs::directory_iterator(Replay::folder)) {
            const std::string name = e.path().filename().string();
            if (name.ends_with(".tmp")) continue;
            if (name == "replay-old-time1.velkReplay") {
                EXPECT_EQ(readFile(e.path()), kept);
                continue;
            }
            Dynamic record;
            ASSERT_NO_THROW(record = Dynamic::parseJson(readFile(e.path()))) << name << " is torn";
            const size_t presses = record.get("keyPresses").size();
            EXPECT_TRUE(presses == 2000u || presses == 4000u) << name << ": " << presses;
            EXPECT_EQ(record.get("keyReleases").size(), 2000u) << name;
            EXPECT_EQ(record.get("songName").str(), "crash test") << name;
        }
        EXPECT_EQ(snapshot(folder), others);
    }
}

TEST_F(CrashSafetyTest, ChartExportsAreTheOldOrTheNewChartWhole) {
    // The editor's save without a display writes into the export folder.
    unsetenv("CHART_EXPORT_DIR");
    const std::string exportFile = folder + "/exports/test.json";
    std::ofstream(writeAt(exportFile), std::ios::binary) << chartText(0);
    const auto others = snapshot(folder, "exports/test.json");
    for (int k = 0; k < kRounds; k++) {
        ASSERT_TRUE(killDuringWrites("chart_export", delayOf(k)));
        EXPECT_GE(chartRound(readFile(exportFile)), 0) << "the export is torn";
        EXPECT_EQ(snapshot(folder, "exports/test.json"), others);
    }
}

TEST_F(CrashSafetyTest, EditorAutosaveKeepsAWholeChartInTheSlot) {
    Dynamic data = restart();
    data.set("autosave", chartText(0));
    ASSERT_TRUE(PixG::save->flush());
    const auto others = snapshot(folder, "corvo17/quaverly.json");
    for (int k = 0; k < kRounds; k++) {
        ASSERT_TRUE(killDuringWrites("autosave", delayOf(k)));
        data = restart();
        ASSERT_TRUE(data.get("autosave").isString());
        EXPECT_GE(chartRound(data.get("autosave").str()), 0) << "the autosave is torn";
        EXPECT_TRUE(data.get("newInput").asBool());
        EXPECT_EQ(snapshot(folder, "corvo17/quaverly.json"), others);
    }
}

TEST_F(CrashSafetyTest, DamagedSaveIsReportedKeptAsideAndReplacedByDefaults) {
    const std::array<std::string, 4> damaged = {"{\"songScores\":{\"tutorial\":120", "\x89PNG not a save", "",
                                                "[1, 2, 3]"};
    std::string reports;
    for (size_t i = 0; i < damaged.size(); i++) {
        std::ofstream(writeAt(slotFile), std::ios::binary | std::ios::trunc) << damaged[i];
        ::testing::internal::CaptureStderr();
        Dynamic data = restart();
        reports = ::testing::internal::GetCapturedStderr();
        // Reported with its file, the game starts from the defaults.
        EXPECT_NE(reports.find(slotFile), std::string::npos) << reports;
        EXPECT_TRUE(data.get("newInput").asBool());
        EXPECT_TRUE(data.get("accuracyDisplay").asBool());
        EXPECT_FALSE(data.has("songScores"));
        // Each damaged file is kept under a name of its own; no later one or
        // a later write replaces it.
        ASSERT_TRUE(PixG::save->flush());
        for (size_t j = 0; j <= i; j++) {
            const std::string aside = slotFile + (j == 0 ? ".damaged" : ".damaged-" + std::to_string(j));
            ASSERT_TRUE(fs::exists(aside)) << aside;
            EXPECT_EQ(readFile(aside), damaged[j]) << aside;
        }
        EXPECT_TRUE(Dynamic::parseJson(readFile(slotFile)).isRecord());
    }
}

}  // namespace
