// Files of a mod that the game can read only in part: the program goes on with
// what it has and names each file once.
#include "EndToEndSupport.h"
#include "displaykit/sound/OggChecksums.h"

namespace {
// How many lines of the text hold `part`.
size_t linesWith(const std::string& text, const std::string& part) {
    std::istringstream in(text);
    size_t n = 0;
    for (std::string line; std::getline(in, line);) n += line.find(part) != std::string::npos;
    return n;
}
}  // namespace

// Each kind of file on the shortest road to where the game reads it: the
// menu music at the title, week 6's back trees, the tutorial's chart in the
// story mode's first song, and the pause menu's music in the tutorial paused
// (it starts at a random point: a seek into the damaged file).
TEST_F(EndToEnd, AModsFileReadableOnlyInPartIsNamedOnceAndTheGameGoesOn) {
    const std::string music = readAll(bin_ / "assets" / "music" / "menuTheme.ogg");
    ASSERT_GT(music.size(), 20000u);
    std::string holed = music;
    for (size_t i = music.size() / 2; i < music.size() / 2 + 600; ++i) holed[i] = char(holed[i] ^ 0x5A);
    // The trees' text cut just after a line's "=".
    const std::string trees = readAll(bin_ / "assets" / "week6" / "images" / "retro" / "retroTrees.txt");
    const size_t equals = trees.find(" = ", trees.size() / 2);
    ASSERT_NE(equals, std::string::npos);
    // Sounds whose header claims a rate no sound has: 5,000,000 Hz (fuzzing
    // found it), and 9,000,000 Hz, past what the resampler can be made for.
    const std::string fast =
        readAll(fs::path(PIX_SOURCE_DIR) / "fuzz" / "corpus" / "ogg" / "rate-5-mhz.ogg");
    ASSERT_GT(fast.size(), 100u);
    std::string faster = fast;
    // The rate, in the identification header on the first page (27 bytes and one lacing value).
    for (int i = 0; i < 4; ++i) faster[28 + 12 + size_t(i)] = char(uint32_t(9000000) >> (8 * i));
    faster = displaykit::OggChecksums::set(faster);
    Dynamic chart = Dynamic::parseJson(readAll(bin_ / "assets" / "data" / "tutorial" / "tutorial.json"));
    chart["song"].set("player2", "../../etc");

    // ENTER on the main menu's "story mode", then on the week.
    const std::vector<std::string> tutorialWeek =
        keys({"650 ENTER down", "652 ENTER up", "910 ENTER down", "914 ENTER up"});
    std::vector<std::string> week6 = keys({"650 ENTER down", "652 ENTER up"});
    for (int i = 0; i < 6; ++i)
        week6.insert(week6.end(),
                     {std::to_string(880 + 8 * i) + " DOWN down", std::to_string(882 + 8 * i) + " DOWN up"});
    week6.insert(week6.end(), {"940 ENTER down", "944 ENTER up"});
    struct Case {
        const char* name;
        std::string asset, bytes;
        int frames;
        std::vector<std::string> script;
        std::string says;  // in the line that names the file
    };
    const Case cases[] = {
        {"cut menu music",
         "assets/music/menuTheme.ogg",
         music.substr(0, music.size() / 2),
         140,
         {},
         "where it stops"},
        {"menu music damaged in the middle",
         "assets/music/menuTheme.ogg",
         holed,
         140,
         {},
         "where it skips what cannot be read"},
        {"cut packer atlas", "assets/week6/images/retro/retroTrees.txt", trees.substr(0, equals + 3), 1230,
         week6, "is damaged and left out: line "},
        {"unknown character", "assets/data/tutorial/tutorial.json", chart.toJson(), 1200, tutorialWeek,
         "asks for the player2 character \"../../etc\", which the game does not have"},
        {"menu music at 5,000,000 Hz", "assets/music/menuTheme.ogg", fast, 400, {},
         "has a rate of 5000000 Hz, above the highest the game plays"},
        // Played as the title is confirmed.
        {"confirm sound at 9,000,000 Hz", "assets/sounds/confirmMenu.ogg", faster, 400, kToMainMenu,
         "has a rate of 9000000 Hz, above the highest the game plays"},
        {"pause music whose setup libvorbis cannot make ready", "assets/music/breakfast.ogg",
         readAll(fs::path(PIX_SOURCE_DIR) / "fuzz" / "corpus" / "ogg" / "pause-music-sigfpe.ogg"), 1700,
         scriptFile("tutorial-pause-keys.txt"), "has a damaged Vorbis header"},
    };
    for (const Case& c : cases) {
        ownFolder();
        modFile(c.asset, c.bytes);
        ProgramRun r = run(c.frames, c.script);
        ASSERT_EQ(r.exitCode, 0) << c.name << "\n" << r.out;
        EXPECT_FALSE(r.says("Error: ")) << c.name << "\n" << r.out;
        const std::string file = fs::path(c.asset).filename().string();
        // One line, which may name the asset and then the file.
        EXPECT_EQ(linesWith(r.out, file), 1u) << c.name << "\n" << r.out;
        const size_t named = r.where(file);
        ASSERT_NE(named, std::string::npos) << c.name << "\n" << r.out;
        const size_t lineStart = r.out.rfind('\n', named) + 1;
        const std::string line = r.out.substr(lineStart, r.out.find('\n', named) - lineStart);
        EXPECT_NE(line.find(c.says), std::string::npos) << c.name << ": " << line;
        // A trace, with the place it comes from.
        EXPECT_NE(line.find(".cpp:"), std::string::npos) << c.name << ": " << line;
        ASSERT_TRUE(r.hasFrame) << c.name;
    }
}
