// Songs played through the real program: story and free play, scores, replays, pause and game over.
#include <cmath>

#include "EndToEndSupport.h"
#include "displaykit/sound/AudioSource.h"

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

// A mod's instrumental far shorter than its chart: the song ends once when
// it is over, with one replay and one way back to the free-play menu, however
// long the play state lingers on its way out.
TEST_F(EndToEnd, ASongWhoseInstrumentalIsOverInAMomentEndsOnce) {
    for (const double seconds : {0.1, 0.45}) {
        ownFolder();
        const fs::path inst = folder_ / "mods" / "introMod" / "assets" / "songs" / "tutorial" / "Inst.ogg";
        fs::create_directories(inst.parent_path());
        std::vector<float> tone(size_t(44100 * seconds));
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = 0.2f * float(std::sin(2 * M_PI * 440 * i / 44100.0));
        displaykit::AudioSource::writeOggFile(inst.string(), tone, 1, 44100);
        const fs::path replays = folder_ / "assets" / "replays";
        fs::create_directories(replays);
        const size_t before = replayFiles(replays).size();
        // Free play, the tutorial on normal: its song starts near frame 1650
        // and the run goes on for five seconds after.
        ProgramRun r = run(2250, keys({"720 DOWN down", "722 DOWN up", "750 ENTER down", "752 ENTER up",
                                       "1200 ENTER down", "1202 ENTER up"}));
        ASSERT_EQ(r.exitCode, 0) << seconds << " s\n" << r.out;
        EXPECT_FALSE(r.says("Error")) << seconds << " s\n" << r.out;
        EXPECT_EQ(count(r.out, "WENT BACK TO FREEPLAY??"), 1u) << seconds << " s\n" << r.out;
        EXPECT_EQ(replayFiles(replays).size(), before + 1) << seconds << " s\n" << r.out;
    }
}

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
