// A mod's font under the real program: another real font in place of the
// game's draws the texts of its name; one that does not read is named once and
// the game goes on with its own.
#include "EndToEndSupport.h"

TEST_F(EndToEnd, AModsFontDrawsTheTextsOfItsNameOrIsNamedOnceWhenItDoesNotRead) {
    const std::string real = readAll("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf");
    ASSERT_GT(real.size(), 100000u);
    std::string halfDamaged = real;
    uint32_t v = 12345;
    for (size_t i = halfDamaged.size() / 2; i < halfDamaged.size(); ++i)
        halfDamaged[i] = char((v = v * 1103515245u + 12345u) >> 24);
    std::string garbage(4096, '\0');
    for (char& c : garbage) c = char((v = v * 1103515245u + 12345u) >> 24);
    const std::string modFont = "assets/fonts/vcr.ttf";
    // The main menu shows its version line in the game's mono font in the
    // bottom-left corner from frame 640; a font that does not read is read,
    // and named, as the title starts.
    const int menuFrames = 640;
    ownFolder();
    const ProgramRun game = run(menuFrames, kToMainMenu);
    ASSERT_EQ(game.exitCode, 0) << game.out;
    ASSERT_TRUE(game.hasFrame);
    EXPECT_FALSE(game.says("vcr.ttf")) << game.out;

    struct Case {
        const char* name;
        std::string bytes;
        bool reads = false;
    };
    const Case cases[] = {
        {"another real font", real, true},
        {"empty", ""},
        {"cut", real.substr(0, real.size() / 3)},
        {"garbage", garbage},
        {"half damaged", halfDamaged},
    };
    for (const Case& c : cases) {
        ownFolder();
        modFile(modFont, c.bytes);
        ProgramRun r = run(c.reads ? menuFrames : 60, kToMainMenu);
        ASSERT_EQ(r.exitCode, 0) << c.name << "\n" << r.out;
        EXPECT_FALSE(r.says("Error")) << c.name << "\n" << r.out;
        if (!c.reads) {
            // One line, naming the mod's file.
            EXPECT_EQ(count(r.out, "vcr.ttf"), 1u) << c.name << "\n" << r.out;
            EXPECT_TRUE(r.says("mods/introMod/" + modFont)) << c.name << "\n" << r.out;
            continue;
        }
        EXPECT_FALSE(r.says("vcr.ttf")) << c.name << "\n" << r.out;
        // The version line changes, and nothing else.
        ASSERT_TRUE(r.hasFrame) << c.name;
        int inCorner = 0, elsewhere = 0;
        for (int y = 0; y < r.frame.height; ++y)
            for (int x = 0; x < r.frame.width; ++x) {
                const size_t at = size_t(y) * r.frame.width + x;
                if (r.frame.pixels[at] != game.frame.pixels[at])
                    (x < 400 && y >= 690 ? inCorner : elsewhere)++;
            }
        EXPECT_GT(inCorner, 100) << c.name;
        EXPECT_EQ(elsewhere, 0) << c.name;
    }
}

// The X11 bitmap fonts as the mod's vcr.ttf: free play's two text lines (the
// personal best and the difficulty, at 32 and 24 px) draw in the bitmap font,
// from its only strike scaled to each size, and nothing is traced.
TEST_F(EndToEnd, ABitmapFontAsTheModsFontDrawsFreePlaysTextLines) {
    const std::vector<std::string> toFreePlay =
        keys({"720 DOWN down", "722 DOWN up", "750 ENTER down", "752 ENTER up"});
    const int frames = 1000;
    const ProgramRun game = run(frames, toFreePlay);
    ASSERT_EQ(game.exitCode, 0) << game.out;
    ASSERT_TRUE(game.hasFrame);
    ASSERT_TRUE(game.says("Freeplay Menu Selected")) << game.out;
    // The lines' box at the top right; its light grey is their text (white, faded).
    const auto inBox = [](int x, int y) { return x >= 890 && y < 70; };
    const auto whiteInBox = [&](const ProgramRun& r) {
        int white = 0;
        for (int y = 0; y < 70; ++y)
            for (int x = 890; x < r.frame.width; ++x) {
                const uint32_t p = pixelAt(r, x, y);
                if (((p >> 16) & 0xFF) > 120 && ((p >> 8) & 0xFF) > 120 && (p & 0xFF) > 120) ++white;
            }
        return white;
    };
    ASSERT_GT(whiteInBox(game), 1000);
    for (const char* font : {"10x20-ISO8859-1.pcf.gz", "8x16.pcf.gz"}) {
        ownFolder();
        modFile("assets/fonts/vcr.ttf", readAll(fs::path("/usr/share/fonts/X11/misc") / font));
        const ProgramRun r = run(frames, toFreePlay);
        ASSERT_EQ(r.exitCode, 0) << font << "\n" << r.out;
        ASSERT_TRUE(r.hasFrame) << font;
        EXPECT_FALSE(r.says("vcr.ttf")) << font << "\n" << r.out;
        EXPECT_FALSE(r.says("Font")) << font << "\n" << r.out;
        int inside = 0, elsewhere = 0;
        for (int y = 0; y < r.frame.height; ++y)
            for (int x = 0; x < r.frame.width; ++x)
                if (pixelAt(r, x, y) != pixelAt(game, x, y)) (inBox(x, y) ? inside : elsewhere)++;
        EXPECT_GT(inside, 1000) << font;
        EXPECT_EQ(elsewhere, 0) << font;
        EXPECT_GT(whiteInBox(r), 1000) << font;
    }
}
