// The program as a whole: start-up, its key script, its update check, its errors and its end.
#include "EndToEndSupport.h"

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

// A confirming ENTER pressed and let go before one frame, or between two
// frames, still confirms the title (the confirmation starts the update check).
TEST_F(EndToEnd, AnEnterTappedInsideOneFrameConfirmsTheTitle) {
    const std::vector<std::string> taps[] = {
        {"260 ENTER down", "260 ENTER up"},
        {"259.25 ENTER down", "259.75 ENTER up"},
    };
    for (const auto& tap : taps) {
        SCOPED_TRACE(tap.front());
        ProgramRun r = run(800, plus({"200 ENTER down", "202 ENTER up"}, tap));
        ASSERT_EQ(r.exitCode, 0) << r.out;
        EXPECT_TRUE(r.says("UpdateCheck")) << r.out;
        EXPECT_TRUE(r.says("reg (x: -200 | y: -200 | w: 1792 | h: 1008)")) << r.out;
    }
}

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

// A library the start needs (the one the title and the menus draw from, the
// one every song draws from), missing or not a manifest, ends the start at
// once with the error's message and -1, naming its file and why, once; the
// frame limit is far away, so the run ends by the error alone.
TEST_F(EndToEnd, ALibraryTheStartNeedsThatDoesNotReadEndsTheStartNamingItsManifestAndWhy) {
    const auto half = [this](const std::string& manifest) {
        const std::string whole = readAll(bin_ / manifest);
        return whole.substr(0, whole.size() / 2);
    };
    struct Case {
        const char* name;
        std::string manifest;
        std::optional<std::string> bytes;  // the file in the program folder, none when taken away
        const char* why;
    };
    const Case cases[] = {
        {"missing", "manifest/default.json", std::nullopt, "not found"},
        {"empty", "manifest/default.json", "", "is empty"},
        {"cut", "manifest/default.json", half("manifest/default.json"), "is cut short"},
        {"not a manifest", "manifest/default.json", "[\"assets/music/menuTheme.ogg\"]",
         "is not a JSON object"},
        {"shared missing", "manifest/shared.json", std::nullopt, "not found"},
        {"shared empty", "manifest/shared.json", "", "is empty"},
        {"shared cut", "manifest/shared.json", half("manifest/shared.json"), "is cut short"},
    };
    secondsAtMost_ = 15;
    for (const Case& c : cases) {
        const std::string& manifest = c.manifest;
        // Left out of the folder, then written afresh: the built file keeps its bytes.
        ownFolder({manifest});
        if (c.bytes) std::ofstream(folder_ / manifest, std::ios::binary) << *c.bytes;
        ProgramRun r = run(100000000, {});
        EXPECT_EQ(r.exitCode, 255) << c.name << "\n" << r.out;
        const size_t error = r.where("Error: ");
        ASSERT_NE(error, std::string::npos) << c.name << "\n" << r.out;
        const std::string line = r.out.substr(error, r.out.find('\n', error) - error);
        EXPECT_NE(line.find(manifest), std::string::npos) << c.name << "\n" << r.out;
        EXPECT_NE(line.find(c.why), std::string::npos) << c.name << "\n" << r.out;
        EXPECT_EQ(count(r.out, manifest), 1u) << c.name << "\n" << r.out;
        EXPECT_FALSE(r.says("terminate called")) << c.name << "\n" << r.out;
        EXPECT_FALSE(r.hasFrame) << c.name;
    }
}

// A week's library that does not load is named once as the game starts, and
// the week plays from the files the game finds: the story menu, three weeks
// down, into the first song of the third week.
TEST_F(EndToEnd, AWeeksLibraryThatDoesNotLoadIsNamedOnceAndTheWeekStillPlays) {
    ownFolder({"manifest/week3.json"});
    ProgramRun r = run(
        1700, keys({"750 ENTER down", "752 ENTER up", "1020 DOWN down", "1022 DOWN up", "1040 DOWN down",
                    "1042 DOWN up", "1060 DOWN down", "1062 DOWN up", "1200 ENTER down", "1202 ENTER up"}));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(count(r.out, "manifest/week3.json"), 1u) << r.out;
    EXPECT_TRUE(r.says("new BPM map")) << r.out;
    EXPECT_FALSE(r.says("Error")) << r.out;
    ASSERT_TRUE(r.hasFrame);
    // The health bar: the opponent's red on the left, the player's green on the right.
    const uint32_t left = pixelAt(r, 360, 657), right = pixelAt(r, 925, 657);
    EXPECT_GT((left >> 16) & 0xFF, 0xC0) << std::hex << left;
    EXPECT_LT((left >> 8) & 0xFF, 0x40) << std::hex << left;
    EXPECT_GT((right >> 8) & 0xFF, 0xC0) << std::hex << right;
    EXPECT_LT((right >> 16) & 0xFF, 0x80) << std::hex << right;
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
