// Two copies of the real program started at once on one save folder, both
// toggling options: the save is one whole write at every moment, neither
// copy sets it aside, and the next start reads it back.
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

    // Both ran the same keys, so whichever wrote last, the save holds their end.
    const std::string text = readAll(saveFile);
    Dynamic save;
    ASSERT_NO_THROW(save = Dynamic::parseJson(text)) << text;
    EXPECT_EQ(save["songScores"]["tutorial"].asInt(), 4321) << text;
    EXPECT_EQ(save["offset"].asInt(), toggles.offset) << text;
    for (const auto& [key, times] : toggles.times)
        EXPECT_EQ(save[key].asBool(), times % 2 == 1) << key << text;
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
    EXPECT_EQ(after["offset"].asInt(), toggles.offset);
}
