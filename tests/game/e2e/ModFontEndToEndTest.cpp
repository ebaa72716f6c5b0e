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

    // A console font (PSF 2) of 256 boxes, 8 by 16 pixels: a font, of a format the game does not draw.
    std::string console("\x72\xB5\x4A\x86", 4);
    for (uint32_t field : {0u, 32u, 0u, 256u, 16u, 16u, 8u})
        for (int i = 0; i < 4; ++i) console += char(uint8_t(field >> (8 * i)));
    for (int row = 0; row < 256 * 16; ++row) console += char(row % 16 == 0 || row % 16 == 15 ? 0xFF : 0x81);
    struct Case {
        const char* name;
        std::string bytes;
        bool reads = false;
        const char* says = nullptr;  // on the line naming the file
    };
    const Case cases[] = {
        {"another real font", real, true},
        {"empty", ""},
        {"cut", real.substr(0, real.size() / 3), false, "cut or damaged"},
        {"garbage", garbage, false, "is not a font file"},
        {"half damaged", halfDamaged},
        {"a console font", console, false, "is a PC screen (console) font"},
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
            if (c.says) EXPECT_TRUE(r.says(c.says)) << c.name << "\n" << r.out;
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

// A font that is a link: followed while it stays in the mod folder, refused
// by name when it leads out of it.
TEST_F(EndToEnd, AModFontLinkedOutOfTheModFolderIsRefusedByNameAndOneLinkedInsideIsUsed) {
    const fs::path font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!fs::exists(font)) GTEST_SKIP() << font << " is not installed";
    const std::string modFont = "mods/introMod/assets/fonts/vcr.ttf";
    // The main menu shows its version line in the game's mono font in the
    // bottom-left corner from frame 640.
    const int menuFrames = 640;
    ownFolder();
    const ProgramRun game = run(menuFrames, kToMainMenu);
    ASSERT_EQ(game.exitCode, 0) << game.out;
    ASSERT_TRUE(game.hasFrame);

    // Out of the folder: the game's own font draws, and one line says why.
    ownFolder();
    fs::create_directories((folder_ / modFont).parent_path());
    fs::create_symlink(font, folder_ / modFont);
    ProgramRun out = run(menuFrames, kToMainMenu);
    ASSERT_EQ(out.exitCode, 0) << out.out;
    EXPECT_EQ(count(out.out, "vcr.ttf"), 1u) << out.out;
    EXPECT_TRUE(
        out.says("refused mod file \"" + modFont + "\": it is a link leading outside \"mods/introMod\""))
        << out.out;
    ASSERT_TRUE(out.hasFrame);
    EXPECT_EQ(out.frameFile, game.frameFile);

    // A copy of the font in the mod folder, linked: the version line is drawn
    // in it, and nothing is told, neither the link nor the copy.
    ownFolder();
    modFile("fontFiles/DejaVuSans.ttf", readAll(font));
    fs::create_directories((folder_ / modFont).parent_path());
    fs::create_symlink("../../fontFiles/DejaVuSans.ttf", folder_ / modFont);
    ProgramRun in = run(menuFrames, kToMainMenu);
    ASSERT_EQ(in.exitCode, 0) << in.out;
    EXPECT_FALSE(in.says("ModKit")) << in.out;
    EXPECT_FALSE(in.says("vcr.ttf")) << in.out;
    ASSERT_TRUE(in.hasFrame);
    int inCorner = 0, elsewhere = 0;
    for (int y = 0; y < in.frame.height; ++y)
        for (int x = 0; x < in.frame.width; ++x) {
            const size_t at = size_t(y) * in.frame.width + x;
            if (in.frame.pixels[at] != game.frame.pixels[at]) (x < 400 && y >= 690 ? inCorner : elsewhere)++;
        }
    EXPECT_GT(inCorner, 100);
    EXPECT_EQ(elsewhere, 0);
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
