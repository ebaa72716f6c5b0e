// Two copies of the real program started at once on one save folder: the
// save is one whole write at every moment, neither copy sets it aside or
// undoes the other's scores and options, and the next start reads it back.
#include <cctype>
#include <map>

#include "EndToEndSupport.h"

namespace {

// A key press and release on the frame and the next but one.
void press(std::vector<std::string>& script, int& frame, const char* key) {
    script.push_back(std::to_string(frame) + " " + key + " down");
    script.push_back(std::to_string(frame + 2) + " " + key + " up");
    frame += 4;
}

// The options menu's rows that a run toggles (the keyboard scheme's row is
// left alone, so the menu's keys stay the arrows), with how often.
struct Toggles {
    std::vector<std::string> script;
    int lastFrame = 0;
    std::map<std::string, int> times;  // by save key
    int offset = 0;                    // the offset's steps to the right
};

// To the options menu (up from "story mode" to its last row, "options"),
// then round after round: each of the rows below the scheme's toggled a
// number of times of its own, and the offset moved right once (each
// toggle and each step writes the save).
Toggles togglingOptions(int rounds) {
    Toggles t;
    t.script = keys({"720 UP down", "722 UP up", "750 ENTER down", "752 ENTER up"});
    int frame = 1250;
    press(t.script, frame, "DOWN");  // "Downscroll"
    const std::vector<std::string> rows = {"downscroll", "accuracyDisplay", "songPosition", "etternaMode"};
    for (int round = 0; round < rounds; ++round) {
        for (size_t row = 0; row < rows.size(); ++row) {
            for (size_t n = 0; n <= row; ++n) {
                press(t.script, frame, "ENTER");
                ++t.times[rows[row]];
            }
            press(t.script, frame, row + 1 < rows.size() ? "DOWN" : "RIGHT");
        }
        ++t.offset;
        for (size_t up = 1; up < rows.size(); ++up) press(t.script, frame, "UP");
    }
    t.lastFrame = frame;
    return t;
}

}  // namespace

TEST_F(EndToEnd, TwoCopiesTogglingOptionsOnOneSaveFolderLeaveASaveThatReadsBack) {
    const fs::path saveFile = dir_ / "data" / "pixgame" / "corvo17" / "quaverly.json";
    fs::create_directories(saveFile.parent_path());
    std::ofstream(saveFile) << "{\"songScores\":{\"tutorial\":4321},\"offset\":0,\"downscroll\":false,"
                               "\"accuracyDisplay\":false,\"songPosition\":false,\"etternaMode\":false}";

    const Toggles toggles = togglingOptions(120);
    const int frames = toggles.lastFrame + 60;
    const StartedRun first = start(frames, toggles.script, {}, "-first");
    const StartedRun second = start(frames, toggles.script, {}, "-second");

    // This process reads the save all the while: every read is one whole
    // save, the score it started with still in it.
    int reads = 0, bad = 0;
    std::string firstBad;
    while (!hasEnded(first) || !hasEnded(second)) {
        const std::string text = readAll(saveFile);
        ++reads;
        bool whole = false;
        try {
            Dynamic save = Dynamic::parseJson(text);
            whole = save.isRecord() && save["songScores"]["tutorial"].asInt() == 4321;
        } catch (const std::exception&) {
        }
        if (!whole && bad++ == 0) firstBad = text;
    }
    const ProgramRun a = finish(first), b = finish(second);
    ASSERT_EQ(a.exitCode, 0) << a.out;
    ASSERT_EQ(b.exitCode, 0) << b.out;
    EXPECT_EQ(bad, 0) << "of " << reads << " reads; the first:\n" << firstBad;
    // The copy that started second is told about the first.
    EXPECT_EQ(count(a.out + b.out, "another copy of the program is using"), 1u) << a.out << b.out;
    for (const ProgramRun* r : {&a, &b}) {
        EXPECT_FALSE(r->says("damaged")) << r->out;
        EXPECT_FALSE(r->says("SharedObject: Error")) << r->out;
    }

    // Each write keeps the other copy's changes, so the offset moved at least
    // as far as one copy moved it and at most as far as both did.
    const std::string text = readAll(saveFile);
    Dynamic save;
    ASSERT_NO_THROW(save = Dynamic::parseJson(text)) << text;
    EXPECT_EQ(save["songScores"]["tutorial"].asInt(), 4321) << text;
    EXPECT_GE(save["offset"].asInt(), toggles.offset) << text;
    EXPECT_LE(save["offset"].asInt(), 2 * toggles.offset) << text;
    for (const auto& [key, times] : toggles.times) EXPECT_TRUE(save[key].isBool()) << key << text;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(saveFile.parent_path()))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"quaverly.json"});

    // The next start reads that save back and sets nothing aside.
    const ProgramRun next = run(300, {});
    ASSERT_EQ(next.exitCode, 0) << next.out;
    EXPECT_FALSE(next.says("damaged")) << next.out;
    EXPECT_FALSE(next.says("another copy")) << next.out;
    Dynamic after;
    ASSERT_NO_THROW(after = Dynamic::parseJson(readAll(saveFile)));
    EXPECT_EQ(after["songScores"]["tutorial"].asInt(), 4321);
    EXPECT_EQ(after["offset"].asInt(), save["offset"].asInt());
}

namespace {

// What one copy does: `wait` frames in the main menu, to the options menu,
// the rows given toggled and the offset moved right (each writes the save),
// back to the main menu, then free play into the tutorial on the difficulty
// given, every note hit, and the song played to its end (its score written).
struct CopysPlay {
    std::vector<std::string> script;
    int frames = 0;
    int notes = 0;
};

CopysPlay playAfterOptions(const fs::path& bin, int rowsDown, int offsetSteps, bool hard, int wait) {
    CopysPlay play;
    play.script = kToMainMenu;
    int frame = 720 + wait;
    press(play.script, frame, "UP");
    frame = 750 + wait;
    press(play.script, frame, "ENTER");
    frame = 1250 + wait;
    for (int row = 0; row < rowsDown; ++row) press(play.script, frame, "DOWN");
    press(play.script, frame, "ENTER");
    for (int step = 0; step < offsetSteps; ++step) press(play.script, frame, "RIGHT");
    press(play.script, frame, "ESCAPE");
    // The main menu, down to "freeplay"; the free play menu, as from the title.
    frame += 300;
    press(play.script, frame, "DOWN");
    const int intoFreePlay = frame;
    press(play.script, frame, "ENTER");
    frame = intoFreePlay + 450;
    if (hard) press(play.script, frame, "RIGHT");
    const int intoSong = frame;
    press(play.script, frame, "ENTER");
    // The play state is made 87 frames after the row's ENTER and counts in
    // five beats (3000 ms at 100 bpm) before the song's clock reaches 0.
    const fs::path chart =
        bin / "assets" / "data" / "tutorial" / (hard ? "tutorial-hard.json" : "tutorial.json");
    const Dynamic song = Dynamic::parseJson(readAll(chart))["song"];
    const double madeAt = intoSong + 87, countIn = 3000, frameMs = 1000.0 / 120;
    const NoteKeys notes = hitEveryNote(song, madeAt, countIn);
    play.script.insert(play.script.end(), notes.lines.begin(), notes.lines.end());
    play.notes = notes.notes;
    play.frames = int(madeAt + (countIn + notes.lastMs + 6000) / frameMs) + 300;
    return play;
}

int bestOf(const Dynamic& scores, const std::string& key) {
    int best = 0;
    for (const std::string& k : {key, std::string(1, char(std::toupper(key[0]))) + key.substr(1)})
        best = std::max(best, scores.get(k).asInt());
    return best;
}

}  // namespace

// Two copies on one save folder, started together, each scoring on its own
// difficulty and changing options of its own, one a few thousand frames
// (a second or so) behind the other, in both orders: the save ends with
// both scores and every option changed.
TEST_F(EndToEnd, TwoCopiesPlayingAtOnceKeepEachOthersScoresAndOptions) {
    const fs::path saveFile = dir_ / "data" / "pixgame" / "corvo17" / "quaverly.json";
    constexpr int kBehind = 4000;
    for (const bool aFirst : {true, false}) {
        SCOPED_TRACE(aFirst ? "A first" : "B first");
        // A: downscroll (one row down); B: the song position (three rows down) and the offset.
        const CopysPlay a = playAfterOptions(bin_, 1, 0, false, aFirst ? 0 : kBehind);
        const CopysPlay b = playAfterOptions(bin_, 3, 1, true, aFirst ? kBehind : 0);
        ASSERT_GT(a.notes, 0);
        ASSERT_GT(b.notes, 0);
        fs::remove_all(saveFile.parent_path());
        fs::create_directories(saveFile.parent_path());
        std::ofstream(saveFile)
            << "{\"songScores\":{},\"offset\":0,\"downscroll\":false,\"accuracyDisplay\":true,"
               "\"songPosition\":false,\"etternaMode\":false}";
        const StartedRun runA = start(a.frames, a.script, {}, "-a");
        const StartedRun runB = start(b.frames, b.script, {}, "-b");
        const ProgramRun ranA = finish(runA), ranB = finish(runB);
        ASSERT_EQ(ranA.exitCode, 0) << ranA.out;
        ASSERT_EQ(ranB.exitCode, 0) << ranB.out;
        for (const ProgramRun* r : {&ranA, &ranB}) {
            EXPECT_FALSE(r->says("damaged")) << r->out;
            EXPECT_FALSE(r->says("SharedObject: Error")) << r->out;
        }

        const std::string text = readAll(saveFile);
        Dynamic save;
        ASSERT_NO_THROW(save = Dynamic::parseJson(text)) << text;
        // Every note was hit: each copy's score is at least half the best.
        EXPECT_GE(bestOf(save["songScores"], "tutorial"), 350 * a.notes / 2) << text;
        EXPECT_GE(bestOf(save["songScores"], "tutorial-hard"), 350 * b.notes / 2) << text;
        EXPECT_TRUE(save["downscroll"].asBool()) << text;
        EXPECT_TRUE(save["songPosition"].asBool()) << text;
        EXPECT_EQ(save["offset"].asInt(), 1) << text;
        EXPECT_TRUE(save["accuracyDisplay"].asBool()) << text;
        EXPECT_FALSE(save["etternaMode"].asBool()) << text;
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(saveFile.parent_path()))
            names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"quaverly.json"});
    }
}
