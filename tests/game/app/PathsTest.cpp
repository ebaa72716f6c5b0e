/*
 * Checks how asset keys turn into library-qualified ids, and how sprite atlases are built from the
 * image and description those ids name. Tests that need assets register them in an AssetTree, load
 * it, set a current level if the case needs one, and then compare the returned ids or frames.
 * Entries have to be added before the load. The level and the bitmap store are shared static
 * state, so the fixture resets them between tests. The later tests also capture traces, because a
 * description that can't be used is reported by a trace and a null atlas, not by an exception.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "BitmapFrontEnd.h"
#include "GameTestSupport.h"
#include "Paths.h"
#include "PixAtlasFrames.h"
#include "PixFrame.h"
#include "PixG.h"
#include "PixRandom.h"
#include "PixRect.h"
#include "SaveTestSupport.h"
#include "TextUtil.h"
#include "windowkit/Assets.h"
#include "windowkit/Image.h"

namespace {

class PathsTest : public ::testing::Test {
protected:
    // The current level is static, so one left by an earlier test would send these lookups to the
    // wrong library.
    void SetUp() override { Paths::initStatics(); }
    void TearDown() override {
        Paths::initStatics();
        // The bitmap front end is shared through PixG. Resetting it keeps graphics loaded from
        // this test's tree away from the next test, whose tree can hold different files.
        PixG::bitmap->reset();
    }
    // GoogleTest builds a new fixture object for each test, so each one starts with a tree of its
    // own.
    AssetTree tree;
};

TEST_F(PathsTest, ShapesWithoutALevel) {
    tree.add("shared", "assets/shared/images/stageback.png", "IMAGE");
    tree.load();
    struct Case {
        // got is computed while the table is being built, so the tree must be loaded before the
        // table is declared.
        std::string got, want;
    };
    // The expected ids have three shapes: no prefix for the preload and default libraries,
    // "library:assets/library/..." for a named one, and "songs:" for inst and voices, which also
    // lowercase the song name. The match on "default" is case-sensitive, so "Default" counts as a
    // named library. getLibraryPathForce skips the special treatment of "preload" and gives it a
    // prefix like the others.
    const std::vector<Case> cases = {
        // No level set: "shared" is never asked, even when it holds the asset.
        {Paths::image("stageback"), "assets/images/stageback.png"},
        {Paths::sound("confirmMenu"), "assets/sounds/confirmMenu.ogg"},
        {Paths::music("menuTheme"), "assets/music/menuTheme.ogg"},
        {Paths::txt("introText"), "assets/data/introText.txt"},
        {Paths::xml("stage"), "assets/data/stage.xml"},
        {Paths::json("skiddle/skiddle"), "assets/data/skiddle/skiddle.json"},
        {Paths::file("data/a.bin"), "assets/data/a.bin"},
        {Paths::inst("Skiddle"), "songs:assets/songs/skiddle/Inst.ogg"},
        {Paths::voices("Reality-Check"), "songs:assets/songs/reality-check/Voices.ogg"},
        {Paths::font("vcr.ttf"), "assets/fonts/vcr.ttf"},
        {Paths::getPreloadPath("x.png"), "assets/x.png"},
        // Explicit libraries: no existence test.
        {Paths::getLibraryPath("x.png"), "assets/x.png"},
        {Paths::getLibraryPath("x.png", "preload"), "assets/x.png"},
        {Paths::getLibraryPath("x.png", "default"), "assets/x.png"},
        {Paths::getLibraryPath("x.png", "Default"), "Default:assets/Default/x.png"},
        {Paths::getLibraryPath("x.png", "week2"), "week2:assets/week2/x.png"},
        {Paths::getLibraryPathForce("x.png", "preload"), "preload:assets/preload/x.png"},
        {Paths::image("nothing", "week2"), "week2:assets/week2/images/nothing.png"},
        {Paths::sound("hit", "default"), "assets/sounds/hit.ogg"},
        {Paths::getPath("images/stageback.png", "IMAGE", "shared"),
         "shared:assets/shared/images/stageback.png"},
    };
    // The rows have no names, so a failure is identified by its index, counted from 0.
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

TEST_F(PathsTest, LevelThenSharedThenPreload) {
    tree.add("week6", "assets/week6/images/school.png", "IMAGE")
        .add("week6", "assets/week6/images/both.png", "IMAGE")
        .add("shared", "assets/shared/images/both.png", "IMAGE")
        .add("shared", "assets/shared/images/notes.png", "IMAGE")
        .add("default", "assets/images/menuBG.png", "IMAGE");
    tree.load();
    // The level is lowercased when it is stored. Without that, "Week6" would not match the library
    // registered as "week6".
    Paths::setCurrentLevel("Week6");
    ASSERT_EQ(Paths::currentLevel, std::optional<std::string>("week6"));

    // "both" is in the level library and in shared, and the level wins. "notes" is only in shared,
    // so it is found on the second try. The unprefixed path is the last resort and needs no asset:
    // "missing" is held nowhere and still gets an id, so a returned id is no proof that the asset
    // exists.
    EXPECT_EQ(Paths::image("school"), "week6:assets/week6/images/school.png");
    EXPECT_EQ(Paths::image("both"), "week6:assets/week6/images/both.png");
    EXPECT_EQ(Paths::image("notes"), "shared:assets/shared/images/notes.png");
    EXPECT_EQ(Paths::image("menuBG"), "assets/images/menuBG.png");
    EXPECT_EQ(Paths::image("missing"), "assets/images/missing.png");
    // Fixed shapes ignore the level.
    EXPECT_EQ(Paths::inst("Skiddle"), "songs:assets/songs/skiddle/Inst.ogg");
    EXPECT_EQ(Paths::font("vcr.ttf"), "assets/fonts/vcr.ttf");
    // A level whose library is not loaded falls through as well.
    Paths::setCurrentLevel("week9");
    EXPECT_EQ(Paths::image("notes"), "shared:assets/shared/images/notes.png");
}

TEST_F(PathsTest, LookupAsksForTheRequestedType) {
    // train.ogg sits at the same relative path in two libraries under different types, so only the
    // requested type decides which library answers.
    tree.add("week3", "assets/week3/music/train.ogg", "SOUND")
        .add("shared", "assets/shared/music/train.ogg", "MUSIC")
        .add("week3", "assets/week3/sounds/pass.ogg", "MUSIC");
    tree.load();
    Paths::setCurrentLevel("week3");
    // week3 is asked first, but it holds train.ogg as SOUND, so the MUSIC request moves on to
    // shared.
    EXPECT_EQ(Paths::music("train"), "shared:assets/shared/music/train.ogg");
    EXPECT_EQ(Paths::file("music/train.ogg", "SOUND"), "week3:assets/week3/music/train.ogg");
    // A SOUND request is not answered by a MUSIC asset, and nothing else holds it.
    EXPECT_EQ(Paths::sound("pass"), "assets/sounds/pass.ogg");
    // The registered type counts, not the folder: a file under sounds/ is found when it is asked
    // for as MUSIC.
    EXPECT_EQ(Paths::file("sounds/pass.ogg", "MUSIC"), "week3:assets/week3/sounds/pass.ogg");
}

TEST_F(PathsTest, SoundRandomReachesBothBounds) {
    // A fixed seed makes the 400 draws below the same on each run.
    PixG::random->set_initialSeed(4242);
    std::set<std::string> seen;
    // If the four numbers are equally likely, the chance of never drawing a given one in 400 tries
    // is (3/4)^400, about 1 in 10^50. A missing path therefore points to an excluded bound, not to
    // bad luck.
    for (int i = 0; i < 400; ++i) seen.insert(Paths::soundRandom("PAL_", 1, 4));
    EXPECT_EQ(seen, (std::set<std::string>{"assets/sounds/PAL_1.ogg", "assets/sounds/PAL_2.ogg",
                                           "assets/sounds/PAL_3.ogg", "assets/sounds/PAL_4.ogg"}));
    // Equal bounds leave one possible number, so the result is fixed whatever the generator
    // returns.
    EXPECT_EQ(Paths::soundRandom("miss", 2, 2, "shared"), "shared:assets/shared/sounds/miss2.ogg");
}

// An 8 x 4 image cut into two named pictures, described both ways.
void writeAtlas(AssetTree& tree, const std::string& library, const std::string& dir, const std::string& key) {
    // The vector needs one value for each pixel, 8 * 4 = 32.
    windowkit::Image image(8, 4, std::vector<uint32_t>(32, 0xFFFF0000));
    tree.add(library, dir + "images/" + key + ".png", "IMAGE");
    // The entry is registered first, then real image data is written to the path it names. The two
    // descriptions need no such step because their text is passed to add directly.
    image.saveToFile(tree.path(dir + "images/" + key + ".png").string());
    tree.add(library, dir + "images/" + key + ".xml", "TEXT",
             "<TextureAtlas imagePath=\"" + key +
                 ".png\"><SubTexture name=\"idle0000\" x=\"0\" y=\"0\" width=\"4\" height=\"4\"/>"
                 "<SubTexture name=\"idle0001\" x=\"4\" y=\"0\" width=\"4\" height=\"4\"/></TextureAtlas>");
    // This gives the same two 4 x 4 halves as the XML, at x = 0 and x = 4. The CRLF endings and
    // the space inside "right hand" are deliberate: the names must come back without a carriage
    // return and unbroken.
    tree.add(library, dir + "images/" + key + ".txt", "TEXT", "left = 0 0 4 4\r\nright hand = 4 0 4 4\r\n");
}

TEST_F(PathsTest, AtlasesResolveImageAndDescriptionThroughTheLookup) {
    writeAtlas(tree, "week2", "assets/week2/", "spooky");
    writeAtlas(tree, "default", "assets/", "letters");
    tree.load();
    // Only "spooky" belongs to this level. "letters" is in the default library, so its image and
    // its text both have to be found by falling through.
    Paths::setCurrentLevel("week2");

    auto sparrow = Paths::getSparrowAtlas("spooky");
    ASSERT_NE(sparrow, nullptr);
    ASSERT_EQ(sparrow->frames.size(), 2u);
    EXPECT_EQ(sparrow->frames[1]->name, std::optional<std::string>("idle0001"));

    PixG::bitmap->reset();
    auto packer = Paths::getPackerAtlas("letters");
    ASSERT_NE(packer, nullptr);
    ASSERT_EQ(packer->frames.size(), 2u);
    EXPECT_EQ(packer->frames[0]->name, std::optional<std::string>("left"));
    EXPECT_EQ(packer->frames[1]->name, std::optional<std::string>("right hand"));
    EXPECT_EQ(packer->frames[1]->frame->x, 4);

    // No such image: no frames, and no failure.
    EXPECT_EQ(Paths::getSparrowAtlas("nobody"), nullptr);
}

// A damaged or missing description leaves the sprite without frames as a
// damaged image does: no error reaches the game, and the file is traced once
// with what is wrong with it.
TEST_F(PathsTest, ADamagedOrMissingAtlasDescriptionGivesNoFramesAndOneTraceNamingTheFile) {
    struct Case {
        std::string key;
        std::optional<std::string> description;  // the listed file's bytes; none: listed, but not there
        std::string traced;                       // a part of the trace after the file's name
        bool packer = false;
    };
    // An element that stops after frameX. "cutAtlas" ends right here, leaving the tag and its root
    // open, while "noFrameYAtlas" closes both, so the XML is well formed and only the absent
    // frameY is wrong.
    const std::string one = "<SubTexture name=\"a0000\" x=\"0\" y=\"0\" width=\"4\" height=\"4\" frameX=\"0\"";
    const Case cases[] = {
        {"emptyAtlas", "", "is damaged and left out: "},
        {"cutAtlas", "<TextureAtlas>" + one, "is damaged and left out: "},
        {"garbageAtlas", "\x01\xff<<>>%%", "is damaged and left out: "},
        {"noFrameYAtlas", "<TextureAtlas>" + one + " frameWidth=\"4\" frameHeight=\"4\"/></TextureAtlas>",
         "is damaged and left out: SubTexture is missing attribute frameY"},
        {"goneAtlas", std::nullopt, "is missing and left out"},
        {"gonePacker", std::nullopt, "is missing and left out", true},
        // Packer text the reader would turn into pictures of no size.
        {"emptyPacker", "", "is damaged and left out: it holds no picture", true},
        {"blankPacker", " \r\n\n", "is damaged and left out: it holds no picture", true},
        {"cutPacker", "left = 0 0 4 4\nright = 4 0", "is damaged and left out: line 2 is not", true},
        {"garbagePacker", "\x01\xff<<>>%%", "is damaged and left out: line 1 is not", true},
        {"halfPacker", "left = 0 0 4 4\nri\x13\x01ht = 4 0 4 4\nup = 4 0 4 4",
         "is damaged and left out: line 2 is not", true},
        {"gapPacker", "left = 0 0 4 4\n\nright = 4 0 4 4", "is damaged and left out: line 2 is not", true},
        {"wordsPacker", "left = 0 0 4 four", "is damaged and left out: line 1 is not", true},
    };
    auto fileOf = [](const Case& c) { return "assets/images/" + c.key + (c.packer ? ".txt" : ".xml"); };
    windowkit::Image image(8, 4, std::vector<uint32_t>(32, 0xFFFF0000));
    for (const Case& c : cases) {
        tree.add("default", "assets/images/" + c.key + ".png", "IMAGE");
        // The image is intact in each case, so a null atlas can only come from the description.
        image.saveToFile(tree.path("assets/images/" + c.key + ".png").string());
        tree.add("default", fileOf(c), "TEXT", c.description.value_or(""));
    }
    tree.load();
    // Removed only after the load, so the entry is still listed while its file is gone. This is a
    // missing file, not an unknown asset.
    for (const Case& c : cases)
        if (!c.description) std::filesystem::remove(tree.path(fileOf(c)));

    for (const Case& c : cases) {
        // A capture for each case, so the count below covers one file only.
        TraceCapture traces;
        // The second attempt must give null again but add no trace; the count of one below covers
        // both attempts.
        for (int attempt = 0; attempt < 2; ++attempt) {
            std::shared_ptr<PixAtlasFrames> atlas;
            EXPECT_NO_THROW(atlas = c.packer ? Paths::getPackerAtlas(c.key) : Paths::getSparrowAtlas(c.key))
                << c.key;
            EXPECT_EQ(atlas, nullptr) << c.key;
        }
        // Garbage that is not UTF-8 is also traced as such, by the text reader.
        std::vector<std::string> leftOut;
        for (const std::string& line : traces.messages)
            if (line.find("left out") != std::string::npos) leftOut.push_back(line);
        ASSERT_EQ(leftOut.size(), 1u) << c.key;
        EXPECT_NE(leftOut[0].find("\"" + fileOf(c) + "\" " + c.traced), std::string::npos) << leftOut[0];
    }
}

// Packer text the reader reads whole loads, whatever its numbers look like,
// and nothing is traced: the check is the reader's own.
TEST_F(PathsTest, PackerTextTheReaderReadsWholeLoadsWithoutATrace) {
    // Each the two 4 x 4 halves of the 8 x 4 image, "left" and "right".
    struct Case {
        std::string key, text;
    };
    // Accepted variations: explicit signs including -0, decimals, a fifth number that is ignored,
    // and a UTF-8 byte order mark, which must not become part of the name "left".
    const Case cases[] = {
        {"signs", "left = +0 -0 4 4\nright = +4 0 4 +4"},
        {"decimals", "left = 0 0 4.0 4.0\nright = 4.0 0 4 4"},
        {"fifth", "left = 0 0 4 4 0\nright = 4 0 4 4 0"},
        {"marked", "\xEF\xBB\xBFleft = 0 0 4 4\nright = 4 0 4 4"},
    };
    windowkit::Image image(8, 4, std::vector<uint32_t>(32, 0xFFFF0000));
    for (const Case& c : cases) {
        tree.add("default", "assets/images/" + c.key + ".png", "IMAGE");
        image.saveToFile(tree.path("assets/images/" + c.key + ".png").string());
        tree.add("default", "assets/images/" + c.key + ".txt", "TEXT", c.text);
    }
    tree.load();
    // Capturing starts after the load, so only traces from building the atlases count.
    TraceCapture traces;
    for (const Case& c : cases) {
        auto atlas = Paths::getPackerAtlas(c.key);
        ASSERT_NE(atlas, nullptr) << c.key;
        ASSERT_EQ(atlas->frames.size(), 2u) << c.key;
        for (int i = 0; i < 2; ++i) {
            const auto& frame = atlas->frames[i];
            EXPECT_EQ(frame->name, std::optional<std::string>(i == 0 ? "left" : "right")) << c.key;
            // The left half starts at x = 0 and the right half at x = 4.
            EXPECT_EQ(frame->frame->x, 4 * i) << c.key;
            EXPECT_EQ(frame->frame->width, 4) << c.key;
            EXPECT_EQ(frame->frame->height, 4) << c.key;
        }
    }
    // messages[0] is read only when the assertion fails, and then the list has at least one entry.
    EXPECT_TRUE(traces.messages.empty()) << traces.messages[0];
}

// The game's own packer atlases pass the check whole: every line a picture.
TEST_F(PathsTest, TheGamesPackerAtlasesAreReadWhole) {
    // The generated assets are not part of each build, so their absence skips the test instead of
    // failing it.
    if (!AssetTree::loadGenerated()) GTEST_SKIP() << "this build has no generated assets";
    Paths::setCurrentLevel("week6");
    TraceCapture traces;
    for (const std::string key : {"retro/retroTrees", "retro/wraith"}) {
        const std::string text = windowkit::Assets::getText(Paths::file("images/" + key + ".txt"));
        auto atlas = Paths::getPackerAtlas(key);
        ASSERT_NE(atlas, nullptr) << key;
        // One frame for each line of the text: a line dropped without notice would make the counts
        // differ.
        EXPECT_EQ(atlas->frames.size(), TextUtil::stringLines(text).size()) << key;
        // The comparison above would also hold for two equally short results, so a lower bound is
        // needed as well.
        EXPECT_GT(atlas->frames.size(), 18u) << key;
    }
    EXPECT_TRUE(traces.messages.empty()) << traces.messages[0];
}

}  // namespace
