/*
 * Checks how key events are recorded, saved as JSON and read back, both as plain events and as a
 * timeline of frames and holds. Most tests follow one path: recordKeys appends to the lists in
 * replay, SaveReplay writes them under assets/replays and returns the relative path, and
 * LoadReplay takes the bare file name and fills a new Replay. Those paths hang on the working
 * directory, so a test that touches files makes its TempCwd first. The other tests feed in
 * damaged, partial or oddly named files and look at the defaults, the traces and the files left on
 * disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <utility>

#include "PixCallback.h"
#include "PixClass.h"
#include "PixError.h"
#include "PixReflect.h"
#include "Replay.h"
#include "SaveTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Wall-clock milliseconds since the epoch, the same measure as the number in a replay's file name,
// so the two can be compared.
long long nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// "%Y-%m-%d %H:%M:%S" as printed.
bool isTimestamp(const std::string& t) {
    // A d stands for any digit and every other character for itself. Only the shape is checked: a
    // month of 99 would pass.
    const std::string shape = "dddd-dd-dd dd:dd:dd";
    if (t.size() != shape.size()) return false;
    // The cast to unsigned char is needed because isdigit is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    for (size_t i = 0; i < t.size(); ++i)
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(t[i])) : t[i] != shape[i])
            return false;
    return true;
}

// The smallest chart the tests need: SaveReplay takes the song's name from it for both the file
// name and songName.
Dynamic chart(const std::string& song) { return Dynamic::record({{"song", song}, {"bpm", 120}}); }

// Every file under the directory, as paths relative to it.
std::vector<std::string> filesUnder(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out.push_back(fs::relative(e.path(), dir).generic_string());
    // Directory iteration has no fixed order, so the list is sorted before tests compare it.
    std::sort(out.begin(), out.end());
    return out;
}

// The start of a new replay's JSON without its opening brace, in the order the keys are set. It
// stops before the timestamp, which differs from run to run.
const char* kDefaultsJsonTail =
    R"("songName":"Tutorial","songDiff":1,"keyPresses":[],"keyReleases":[],"replayGameVer":"1.0")";

}  // namespace

TEST(Replay, NewReplayHoldsTheDefaultsAndTheTimeItWasMade) {
    auto rep = make<Replay>("na");
    EXPECT_EQ(rep->path, "na");
    EXPECT_EQ(rep->replay.keys(), (std::vector<std::string>{"songName", "songDiff", "keyPresses",
                                                            "keyReleases", "replayGameVer", "timestamp"}));
    // Starting at 1 skips the opening brace, and the length cuts the text off before the
    // timestamp.
    EXPECT_EQ(rep->replay.toJson().substr(1, std::string(kDefaultsJsonTail).size()), kDefaultsJsonTail);
    EXPECT_TRUE(isTimestamp(rep->replay.get("timestamp").str())) << rep->replay.get("timestamp").str();
    // Each replay has lists of its own.
    auto other = make<Replay>("na");
    // Only rep records a press. If the default lists were shared between replays, it would show up
    // in other as well.
    rep->recordKeys({true, false, false, false}, {}, 0);
    EXPECT_EQ(other->replay.get("keyPresses").size(), 0u);
}

TEST(Replay, OneFrameRecordsPressesThenReleasesInTheOrderUpRightDownLeft) {
    auto rep = make<Replay>("na");
    // Lanes: left, down, up, right.
    rep->recordKeys({false, false, true, true}, {false, false, false, false}, 1234.5);
    // A frame without presses or releases adds nothing, so no event with the time 1240 appears
    // below.
    rep->recordKeys({false, false, false, false}, {false, false, false, false}, 1240);
    // Left and down are lanes 0 and 1, yet down is written before left, since events follow the
    // fixed order up, right, down, left. The negative time is kept as it is.
    rep->recordKeys({true, true, false, false}, {false, false, true, true}, -300);
    EXPECT_EQ(rep->replay.get("keyPresses").toJson(),
              R"([{"key":"up","time":1234.5},{"key":"right","time":1234.5},)"
              R"({"key":"down","time":-300},{"key":"left","time":-300}])");
    EXPECT_EQ(rep->replay.get("keyReleases").toJson(),
              R"([{"key":"up","time":-300},{"key":"right","time":-300}])");
}

TEST(Replay, SaveWritesCompactJsonInKeyOrderUnderTheSongsName) {
    TempCwd cwd;
    auto rep = make<Replay>("na");
    rep->recordKeys({false, false, true, true}, {}, 1234.5);
    rep->recordKeys({}, {false, false, true, false}, 1500.25);
    // The clock is read on both sides of the save, so the time in the file name must lie between
    // the two readings.
    const long long before = nowMs();
    const std::string file = rep->SaveReplay(chart("Skiddle"), 2);
    const long long after = nowMs();

    // A search with rfind from position 0 can only match at the start, which makes it a test for
    // the prefix.
    const std::string prefix = "assets/replays/replay-Skiddle-time", suffix = ".velkReplay";
    ASSERT_EQ(file.rfind(prefix, 0), 0u) << file;
    // The name must be longer than prefix and suffix together. This keeps the subtraction below
    // from wrapping around and leaves at least one digit for stoll.
    ASSERT_GT(file.size(), prefix.size() + suffix.size()) << file;
    ASSERT_EQ(file.substr(file.size() - suffix.size()), suffix) << file;
    const std::string digits = file.substr(prefix.size(), file.size() - prefix.size() - suffix.size());
    ASSERT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << file;
    const long long ms = std::stoll(digits);
    EXPECT_GE(ms, before);
    EXPECT_LE(ms, after);
    EXPECT_EQ(filesUnder(cwd.dir), (std::vector<std::string>{file})) << "no temporary file is left";

    // In the file the timestamp comes first and the other keys follow alphabetically, unlike the
    // order in memory. songName is in lower case there, while the file name keeps the capital of
    // Skiddle.
    const std::string text = readText(cwd.dir / file);
    const std::string head = R"({"timestamp":")";
    ASSERT_EQ(text.rfind(head, 0), 0u) << text;
    EXPECT_TRUE(isTimestamp(text.substr(head.size(), 19))) << text;
    EXPECT_EQ(text.substr(head.size() + 19),
              R"(",)"
              R"("keyPresses":[{"key":"up","time":1234.5},{"key":"right","time":1234.5}],)"
              R"("keyReleases":[{"key":"up","time":1500.25}],"replayGameVer":"1.0","songDiff":2,)"
              R"("songName":"skiddle"})");
}

// A run recorded with its frames' clocks: each event holds its frame's, the
// file the options the run was judged with, and the timeline gives the
// frames back whole, with each lane's holds.
TEST(Replay, ARunRecordedWithItsClocksComesBackAsItsFramesAndHolds) {
    TempCwd cwd;
    auto rep = make<Replay>("na");
    // The offset is more than an option to carry along: a record without one gives no timeline, as
    // the next test shows.
    rep->replay.set("offset", -35);
    rep->replay.set("downscroll", true);
    auto frame = [](int n, double time, double window, double last, std::array<bool, 4> pressed,
                    std::array<bool, 4> released) {
        // The counts in presses and releases are not filled in here. The ones checked below are
        // worked out by timeline() from the recorded events.
        ReplayFrame f;
        f.frame = n;
        f.time = time;
        f.window = window;
        f.lastWindow = last;
        f.pressed = pressed;
        f.released = released;
        return f;
    };
    // Left and up pressed, left let go, up let go and pressed again (its two
    // keys), right pressed and never let go.
    rep->recordKeys(frame(3, 100, 92, 83, {true, false, true, false}, {}));
    rep->recordKeys(frame(5, 117, 108, 100, {}, {true, false, false, false}));
    // Up is both released and pressed in frame 9. The release has to close the hold begun in frame
    // 3 before the press opens a new one.
    rep->recordKeys(frame(9, 150, 142, 133, {false, false, true, true}, {false, false, true, false}));
    EXPECT_EQ(rep->replay.get("keyPresses").at(0).toJson(),
              R"({"key":"up","time":100,"frame":3,"window":92,"lastWindow":83})");
    const std::string file = rep->SaveReplay(chart("Skiddle"), 1);
    const std::string text = readText(cwd.dir / file);
    // Options set on the replay follow the fixed keys, in the order they were set.
    EXPECT_NE(text.find(R"("songName":"skiddle","offset":-35,"downscroll":true})"), std::string::npos)
        << text;

    // LoadReplay adds the folder itself, so it gets only the file name. The timeline is built from
    // the loaded copy, so the clocks have been through the file.
    const auto timeline = Replay::LoadReplay(fs::path(file).filename().string())->timeline();
    ASSERT_TRUE(timeline);
    // Only frames with an event are there: 3, 5 and 9, with nothing for the frames between them.
    ASSERT_EQ(timeline->frames.size(), 3u);
    const ReplayFrame& last = timeline->frames[2];
    EXPECT_EQ(last.frame, 9);
    EXPECT_EQ(last.time, 150);
    EXPECT_EQ(last.window, 142);
    EXPECT_EQ(last.lastWindow, 133);
    EXPECT_EQ(last.pressed, (std::array<bool, 4>{false, false, true, true}));
    EXPECT_EQ(last.released, (std::array<bool, 4>{false, false, true, false}));
    EXPECT_EQ(last.presses, 2);
    EXPECT_EQ(last.releases, 1);
    EXPECT_EQ(timeline->frames[0].presses, 2);
    EXPECT_EQ(timeline->frames[1].releases, 1);
    auto holds = [&](int lane) {
        std::vector<std::pair<double, double>> out;
        for (const auto& h : timeline->holds[lane]) out.emplace_back(h.from, h.until);
        return out;
    };
    const double never = std::numeric_limits<double>::infinity();
    // A hold runs from the window of the frame that pressed to the lastWindow of the frame that
    // released. Left was pressed with window 92 and released in frame 5, whose lastWindow is 100,
    // so it ends at 100 and not at that frame's window of 108.
    EXPECT_EQ(holds(0), (std::vector<std::pair<double, double>>{{92, 100}}));
    EXPECT_TRUE(holds(1).empty());
    // Up ends its first hold at 133, the lastWindow of frame 9, and begins the second at 142, that
    // frame's window. With no later release, the second has no end.
    EXPECT_EQ(holds(2), (std::vector<std::pair<double, double>>{{92, 133}, {142, never}}));
    EXPECT_EQ(holds(3), (std::vector<std::pair<double, double>>{{142, never}}));
}

// Records of earlier forms, and damaged ones, have no timeline: they are
// played back by their events' times.
TEST(Replay, ARecordWithoutItsClocksHasNoTimeline) {
    // One complete event in frame 2. The case of frames going back puts it after an event in frame
    // 5.
    const std::string clocked = R"({"key":"left","time":10,"frame":2,"window":2,"lastWindow":1})";
    const struct {
        const char* what;
        std::string record;
        bool timeline;
    } cases[] = {
        {"with its clocks", R"({"offset":0,"keyPresses":[)" + clocked + "]}", true},
        {"no events at all", R"({"offset":0})", true},
        {"an earlier form", R"({"keyPresses":[{"key":"left","time":10}],"keyReleases":[]})", false},
        {"no offset", R"({"keyPresses":[)" + clocked + "]}", false},
        {"an event without its window",
         R"({"offset":0,"keyPresses":[{"key":"left","time":10,"frame":2,"lastWindow":1}]})", false},
        {"an unknown key",
         R"({"offset":0,"keyReleases":[{"key":"jump","time":10,"frame":2,"window":2,"lastWindow":1}]})",
         false},
        {"a frame that is not a whole number",
         R"({"offset":0,"keyPresses":[{"key":"left","time":10,"frame":2.5,"window":2,"lastWindow":1}]})",
         false},
        {"frames going back",
         R"({"offset":0,"keyPresses":[{"key":"left","time":10,"frame":5,"window":2,"lastWindow":1},)" +
             clocked + "]}",
         false},
        {"a list that is no list", R"({"offset":0,"keyPresses":7})", false},
    };
    for (const auto& c : cases) {
        auto rep = make<Replay>("na");
        // The record is set directly, without a file, so only the rules of timeline() decide. A
        // record with an offset and no lists is accepted and simply has no events.
        rep->replay = Dynamic::parseJson(c.record);
        EXPECT_EQ(rep->timeline().has_value(), c.timeline) << c.what;
    }
}

TEST(Replay, SavedFileLoadsBackWithItsTimestampAsText) {
    TempCwd cwd;
    auto rep = make<Replay>("na");
    rep->recordKeys({true, false, false, false}, {}, -12.5);
    const std::string file = rep->SaveReplay(chart("Lilies"), 0);
    const std::string name = fs::path(file).filename().string();

    auto loaded = Replay::LoadReplay(name);
    // The path of a loaded replay is the bare name it was asked for, without the folder.
    EXPECT_EQ(loaded->path, name);
    EXPECT_EQ(loaded->replay.get("songName"), Dynamic("lilies"));
    // Difficulty 0 must come back as 0 and not be taken for a missing value, which the default of
    // 1 would show.
    EXPECT_EQ(loaded->replay.get("songDiff"), Dynamic(0));
    EXPECT_EQ(loaded->replay.get("replayGameVer"), Dynamic(Replay::version));
    EXPECT_TRUE(loaded->replay.get("timestamp").isString());
    EXPECT_EQ(loaded->replay.get("keyPresses").toJson(), R"([{"key":"left","time":-12.5}])");
    EXPECT_EQ(loaded->replay.get("keyReleases").size(), 0u);
}

TEST(Replay, EveryTimeReadsBackAsTheSameDouble) {
    TempCwd cwd;
    // Times 15 digits cannot hold (a press 7 frames of 120 from its note, a
    // third of a ms, the double just above 0.1), plain ones, and a zero whose
    // window is -0.
    const double times[] = {44502.777777777781, 58.333333333333336, 1.0 / 3, std::nextafter(0.1, 1.0), -12.5,
                            2.0, 0.0};
    auto rep = make<Replay>("na");
    // One frame is reused for all times. Its number goes up by one each round, giving 1 to 7, so
    // every event belongs to a later frame than the one before.
    ReplayFrame frame;
    for (double t : times) {
        frame.frame++;
        frame.time = t;
        frame.window = t / 7;
        // For the last time, 0.0, this gives -0.0.
        frame.lastWindow = -t;
        frame.pressed = {true, false, false, false};
        rep->recordKeys(frame);
    }
    // This sum is not the double nearest to 0.3 but 0.30000000000000004, which takes 17 digits to
    // write exactly.
    rep->replay.set("offset", 0.1 + 0.2);
    const std::string name = fs::path(rep->SaveReplay(chart("Edges"), 2)).filename().string();
    auto loaded = Replay::LoadReplay(name);
    const Dynamic presses = loaded->replay.get("keyPresses");
    ASSERT_EQ(presses.size(), std::size(times));
    for (size_t i = 0; i < std::size(times); ++i) {
        const Dynamic e = presses.at(i);
        // The comparison is exact on purpose: a tolerance would hide digits lost in the file.
        EXPECT_EQ(e.get("time").asFloat(), times[i]) << i;
        EXPECT_EQ(e.get("window").asFloat(), times[i] / 7) << i;
        EXPECT_EQ(e.get("lastWindow").asFloat(), -times[i]) << i;
        // 0.0 and -0.0 compare equal, so the sign has to be checked on its own.
        EXPECT_EQ(std::signbit(e.get("lastWindow").asFloat()), std::signbit(-times[i])) << i;
    }
    EXPECT_EQ(loaded->replay.get("offset").asFloat(), 0.1 + 0.2);
}

TEST(Replay, ASongNameThatIsNotUtf8IsSavedAndLoadedAsText) {
    TempCwd cwd;
    // Made before the first save, so the count of traces below covers both loads.
    TraceCapture traces;
    // A name given in other bytes is written as text a replay file can hold.
    const std::string file = make<Replay>("na")->SaveReplay(chart("Caf\xE9"), 2);
    auto saved = Replay::LoadReplay(fs::path(file).filename().string());
    EXPECT_TRUE(saved->loaded);
    // The single byte E9 has become the two bytes C3 A9, which is UTF-8 for the same letter, and
    // the name is in lower case as in any saved replay.
    EXPECT_EQ(saved->replay.get("songName"), Dynamic("caf\xC3\xA9"));

    // A replay file edited in Windows-1252 loads, traced once by its path.
    std::ofstream(cwd.dir / "assets" / "replays" / "edited.velkReplay", std::ios::binary)
        << "{\"songName\":\"Caf\xE9 \xFF\xFE\x81\",\"songDiff\":1,\"keyPresses\":[],\"keyReleases\":[]}";
    auto edited = Replay::LoadReplay("edited.velkReplay");
    EXPECT_TRUE(edited->loaded);
    // Each byte turns into one character: E9, FF and FE into their accented letters, and 81, which
    // Windows-1252 leaves unassigned, into the control character U+0081. The capital C stays,
    // since lower case is applied on saving and not on loading.
    EXPECT_EQ(edited->replay.get("songName"), Dynamic("Caf\xC3\xA9 \xC3\xBF\xC3\xBE\xC2\x81"));
    // Exactly one trace over both loads means that the file written by SaveReplay was already
    // UTF-8.
    EXPECT_EQ(std::count_if(traces.messages.begin(), traces.messages.end(),
                            [](const std::string& l) { return l.find("is not UTF-8") != std::string::npos; }),
              1);
    EXPECT_TRUE(traces.any("edited.velkReplay is not UTF-8"));
}

TEST(Replay, ASongNameCannotLeadTheFileOutOfTheReplayFolder) {
    TempCwd cwd;
    fs::create_directories(cwd.dir / "assets" / "replays");
    for (const char* song : {"../../escape", "/abs/path", "a\\..\\b", "tab\there"}) {
        const std::string file = make<Replay>("na")->SaveReplay(chart(song), 1);
        // The parent must be the replay folder itself, so a separator in the song's name may not
        // add a folder or climb out of one.
        EXPECT_EQ(fs::path(file).parent_path().generic_string(), "assets/replays") << song;
        EXPECT_TRUE(fs::exists(cwd.dir / file)) << file;
    }
    // Walks the whole temporary directory, so a file written elsewhere in it is found even if the
    // returned path looks right.
    for (const auto& f : filesUnder(cwd.dir)) EXPECT_EQ(f.rfind("assets/replays/replay-", 0), 0u) << f;
    // The slash becomes an underscore while the dots stay: without a separator they are just part
    // of the name.
    EXPECT_EQ(Replay::fileNameFor("../x", 7), "replay-.._x-time7.velkReplay");
}

TEST(Replay, AFailedWriteRaisesAnErrorNamingTheFile) {
    TempCwd cwd;
    fs::create_directories(cwd.dir / "assets");
    // A plain file takes the name of the folder, so the folder cannot be made and the write must
    // fail. The stream is a temporary and closes at the end of the statement, so the text is on
    // disk before the save.
    std::ofstream(cwd.dir / "assets" / "replays") << "a file where the folder should be";
    try {
        make<Replay>("na")->SaveReplay(chart("Skiddle"), 1);
        FAIL() << "no error";
    } catch (const PixError& e) {
        EXPECT_NE(e.message().find("replay-Skiddle-time"), std::string::npos) << e.message();
        // The message holds the full path and not only the relative one, so the file can be found
        // from the error alone.
        EXPECT_NE(e.message().find(cwd.dir.string()), std::string::npos) << e.message();
    }
    EXPECT_EQ(readText(cwd.dir / "assets" / "replays"), "a file where the folder should be");
}

TEST(Replay, DamagedOrMissingFilesKeepTheDefaultsAndAreLeftAsTheyWere) {
    TempCwd cwd;
    const fs::path folder = cwd.dir / "assets" / "replays";
    fs::create_directories(folder);
    // A readable replay just outside the folder. If the name with ../ were followed, songName
    // would be "outside" and not the default.
    std::ofstream(cwd.dir / "assets" / "outside.velkReplay") << R"({"songName":"outside"})";
    const struct {
        const char* name;
        const char* content;  // null: no such file
    } cases[] = {
        {"missing.velkReplay", nullptr},
        {"cut.velkReplay", R"({"songName":"skiddle","keyPresses":[{"key":"up")"},
        {"empty.velkReplay", ""},
        {"list.velkReplay", R"([{"songName":"skiddle"}])"},
        {"number.velkReplay", "42"},
        {"../outside.velkReplay", nullptr},
        {"..", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        // The file is written and closed before the load, and the trace begins after it, so each
        // case sees only its own messages.
        if (c.content) std::ofstream(folder / c.name, std::ios::binary) << c.content;
        TraceCapture trace;
        auto rep = Replay::LoadReplay(c.name);
        // A list or a number is valid JSON but no record, so it leaves the defaults in place just
        // as cut-off text does.
        EXPECT_EQ(rep->replay.get("songName"), Dynamic("Tutorial")) << c.name;
        EXPECT_EQ(rep->replay.get("songDiff"), Dynamic(1)) << c.name;
        EXPECT_EQ(rep->replay.get("keyPresses").size(), 0u) << c.name;
        // One trace must begin with the failure text and hold both the name and the folder. For
        // the empty name the search always succeeds, so there the folder is what counts.
        bool named = false;
        for (const auto& line : trace.messages)
            if (line.rfind("failed!\n", 0) == 0 && line.find(c.name) != std::string::npos &&
                line.find((folder.string())) != std::string::npos)
                named = true;
        EXPECT_TRUE(named) << c.name;
        if (c.content) {
            // A file that could not be read is not rewritten with the defaults, so its content can
            // still be recovered by hand.
            EXPECT_EQ(readText(folder / c.name), c.content) << c.name;
        }
    }
}

TEST(Replay, AFileWithMissingKeysIsUsedAsParsed) {
    TempCwd cwd;
    fs::create_directories(cwd.dir / "assets" / "replays");
    std::ofstream(cwd.dir / "assets" / "replays" / "old.velkReplay")
        << R"({"songName":"skiddle","replayGameVer":"0.9","extra":[1]})";
    TraceCapture trace;
    auto rep = Replay::LoadReplay("old.velkReplay");
    // The parsed object replaces the defaults as a whole: missing keys are not filled in, and the
    // unknown key extra is kept.
    EXPECT_EQ(rep->replay.toJson(), R"({"songName":"skiddle","replayGameVer":"0.9","extra":[1]})");
    EXPECT_TRUE(rep->replay.get("keyPresses").isNull());
    // The trace has to cope with absent keys: a missing songDiff prints as null, and a missing
    // list of presses counts as length 0.
    EXPECT_TRUE(trace.any("basic replay data:\nSong Name: skiddle\nSong Diff: null\nKeys Length: 0"));
    EXPECT_TRUE(
        trace.any("loading " + (cwd.dir / "assets" / "replays" / "old.velkReplay").string() + " replay..."));
}

TEST(Replay, MembersAreReachableByName) {
    TempCwd cwd;
    auto rep = make<Replay>("na");
    const PixClass& cls = rep->pixClass();
    EXPECT_EQ(cls.name(), "Replay");
    EXPECT_EQ(cls.findField("path")->get(*rep), Dynamic("na"));
    cls.findField("path")->set(*rep, Dynamic("x.velkReplay"));
    EXPECT_EQ(rep->path, "x.velkReplay");
    EXPECT_EQ(cls.findField("replay")->get(*rep).get("songName"), Dynamic("Tutorial"));

    // A method read as a field comes back as a callback already bound to rep, so the call below
    // takes only the chart and the difficulty.
    auto save =
        cls.findField("SaveReplay")->get(*rep).opaqueAs<PixCallback<std::string(const Dynamic&, int)>>();
    ASSERT_TRUE(save);
    const std::string file = (*save)(chart("Skiddle"), 1);
    EXPECT_TRUE(fs::exists(cwd.dir / file));

    // LoadReplay needs no instance, so it is found among the statics and not through findField.
    auto loadReplay =
        Replay::getStatic("LoadReplay").opaqueAs<PixCallback<std::shared_ptr<Replay>(const std::string&)>>();
    ASSERT_TRUE(loadReplay);
    auto loaded = (*loadReplay)(fs::path(file).filename().string());
    EXPECT_EQ(loaded->replay.get("songName"), Dynamic("skiddle"));

    rep->path = fs::path(file).filename().string();
    // Emptied first, so that the songDiff read below can only have been put there by the load.
    // LoadFromJSON takes no argument and finds its file through path, which is why path is set
    // before the call.
    rep->replay = nullptr;
    auto load = cls.findField("LoadFromJSON")->get(*rep).opaqueAs<PixCallback<void()>>();
    ASSERT_TRUE(load);
    (*load)();
    EXPECT_EQ(rep->replay.get("songDiff"), Dynamic(1));
    EXPECT_EQ(Replay::getStatic("version"), Dynamic("1.0"));
}
