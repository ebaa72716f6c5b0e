// Mods and damaged or missing files under the real program: it names them and goes on.
#include "EndToEndSupport.h"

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

// The game reads only mods/introMod/assets/...: a mod elsewhere is named once
// by its folder or file, one line a folder, then that place, as the title starts.
TEST_F(EndToEnd, AModInAPlaceTheGameDoesNotReadIsNamedOnceWithWhereTheGameReadsMods) {
    const std::string where = "ModKit: the game reads mods only from mods/introMod/assets/...";
    struct Case {
        std::vector<std::string> files;  // below the program folder
        std::string told;                // the line
    };
    std::vector<std::string> many;
    for (int i = 0; i < 20000; ++i)
        many.push_back("mods/introMod/assets/images/extra" + std::to_string(i) + ".png");
    const std::string nothing = " (the game has no asset of that path)";
    const Case cases[] = {
        {{"mods/MyMod/assets/fonts/vcr.ttf"}, "\"mods/MyMod\" is not read"},
        {{"mods/introMod/fonts/vcr.ttf"},
         "\"mods/introMod/fonts\" is not read: it belongs at \"mods/introMod/assets/fonts\""},
        {{"mods/introMod/Assets/fonts/vcr.ttf"},
         "\"mods/introMod/Assets\" is not read: it differs only by case from \"mods/introMod/assets\""},
        {{"mods/introMod/assets/fonts/VCR.TTF"},
         "\"mods/introMod/assets/fonts/VCR.TTF\" is not read: it differs only by case from "
         "\"mods/introMod/assets/fonts/vcr.ttf\""},
        {{"mods/introMod/assets/data/introtext.txt"},
         "\"mods/introMod/assets/data/introtext.txt\" is not read: it differs only by case from "
         "\"mods/introMod/assets/data/introText.txt\""},
        {{"Mods/introMod/assets/fonts/vcr.ttf"},
         "\"Mods\" is not read: it differs only by case from \"mods\""},
        {{"mods/introMod/assets/fonts/vcr\xE9.ttf"},
         "\"mods/introMod/assets/fonts/vcr\\xE9.ttf\" is not read: the game has no asset of that path"},
        {many, "20000 entries of \"mods/introMod/assets/images\" are not read: \"extra0.png\"" + nothing +
                   ", \"extra1.png\"" + nothing + ", \"extra10.png\"" + nothing + " and 19997 more"},
    };
    for (const Case& c : cases) {
        ownFolder();
        for (const std::string& name : c.files) {
            const fs::path file = folder_ / name;
            fs::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary) << "a mod's bytes";
        }
        ProgramRun r = run(60, {});
        ASSERT_EQ(r.exitCode, 0) << c.files[0] << "\n" << r.out;
        EXPECT_EQ(count(r.out, "ModKit: "), 2u) << c.files[0] << "\n" << r.out.substr(0, 3000);
        EXPECT_TRUE(r.says("ModKit: " + c.told + "\n")) << c.files[0] << "\n" << r.out.substr(0, 3000);
        EXPECT_TRUE(r.says(where)) << c.files[0] << "\n" << r.out.substr(0, 3000);
        EXPECT_FALSE(r.says("Error")) << c.files[0] << "\n" << r.out.substr(0, 3000);
    }
}
