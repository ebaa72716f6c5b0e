// The dialogue box: the looks by song, opening, the portraits' entries by
// speaker, splitting lines, the key presses that move on and close, the
// background fade, the closing fade with its single callback, and the music.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DialogueBox.h"
#include "PixAnimation.h"
#include "PixAnimationController.h"
#include "PixGraphic.h"
#include "PixKey.h"
#include "PixPoint.h"
#include "PixSound.h"
#include "PixText.h"
#include "PixTrace.h"
#include "PixTypeText.h"
#include "PlayState.h"
#include "SoundFrontEnd.h"
#include "StageTestSupport.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/text/Font.h"
#include "modkit/ModKit.h"

namespace {

// Runs a dialogue box inside a test state: box() builds it for a song, open() steps frames until
// the first line shows, and press() sends the key that moves it on.
class DialogueBoxTest : public stagetest::StageTest {
protected:
    // A count rather than a flag, so that a second callback would be seen.
    int finished = 0;

    void SetUp() override {
        StageTest::SetUp();
        atlas("Text_Boxes", {{"Brontel Textbox", 12}});
        atlas("Potraits", {{"Pap Portrait Enter", 3},
                           {"Umbra Portrait Enter", 3},
                           {"Sprout Portrait Enter", 3},
                           {"Shade Potrait Enter", 3}});
        atlas(
            "brontelPotrait",
            {{"Brontel2 Portrait Enter", 2}, {"Brontel3 Portrait Enter", 2}, {"Brontel Portrait Enter", 2}});
        atlas("heroPortrait", {{"Hero portrait enter", 3}});
        atlas("retro/pixelUI/dialogueBox-pixel", {{"Text Box Appear", 5}});
        atlas("retro/pixelUI/dialogueBox-idolMad", {{"IDOL ANGRY IMPACT SPEECH", 5}});
        atlas("retro/pixelUI/dialogueBox-evil", {{"Wraith Textbox spawn", 12}});
        atlas("retro/idolPortrait", {{"Idol Portrait Enter", 3}});
        atlas("retro/heroPortrait", {{"Hero portrait enter", 3}});
        image("retro/wraithFaceForward", 20, 10);
        image("retro/pixelUI/hand_textbox", 4, 4);
        for (const char* s : {"ANGRY_TEXT_BOX", "pixelText", "clickText"}) sound(s);
        sound("Lunchbox", 5000, true);
        sound("LunchboxScary", 5000, true);
        // Comes after the atlases, images and sounds have been added, since a box looks them up
        // while it is being built.
        tree.load();
    }

    std::shared_ptr<DialogueBox> box(const std::string& song, const std::vector<std::string>& lines) {
        // The song must be set before the box is made, because the constructor picks the look from
        // it.
        PlayState::SONG = Dynamic::record({{"song", song}});
        auto b = make<DialogueBox>(false, lines);
        // The callback captures the fixture, so the box must not call it after the test has ended.
        b->finishThing = [this] { finished++; };
        b->scrollFactor->set(0, 0);
        PixG::get_state()->add(b);
        return b;
    }
    // Runs frames until the box shows its first line (at most two seconds).
    void open(const std::shared_ptr<DialogueBox>& b) {
        for (int i = 0; i < 120 && !b->dialogueStarted; i++) frame();
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_TRUE(b->dialogueStarted);
    }
    void press() { tap(PixKey::SPACE); }
    // True while the portrait's current animation is still running; a portrait with no animation
    // yet counts as not entering.
    static bool entering(const std::shared_ptr<PixSprite>& portrait) {
        auto a = portrait->animation->get_curAnim();
        return a && !a->finished;
    }
};

}  // namespace

TEST_F(DialogueBoxTest, LinesSplitIntoSpeakerAndText) {
    // This song has no look of its own, so the lines can be split directly without a running
    // dialogue getting in the way.
    auto b = box("Tutorial", {""});
    struct Case {
        std::string line;
        std::optional<std::string> speaker;
        std::string text;
    };
    // The speaker is the piece between the first two colons. The text is the line without its
    // first (speaker length + 2) characters, trimmed. For ":hero:Hello" that cuts 6. For
    // "ab:cd:ef" it cuts 4 and leaves "d:ef". With no speaker it cuts 2, so "no colon here" loses
    // "no". The accented case would fail if the length and the cut were counted in different
    // units.
    const std::vector<Case> cases = {{":hero:Hello", "hero", "Hello"},
                                     {":rival:  a: b :c  ", "rival", "a: b :c"},
                                     {":pal:", "pal", ""},
                                     {"no colon here", std::nullopt, "colon here"},
                                     {"ab:cd:ef", "cd", "d:ef"},
                                     {"", std::nullopt, ""},
                                     {":\xC3\xA9t\xC3\xA9:caf\xC3\xA9", "\xC3\xA9t\xC3\xA9", "caf\xC3\xA9"},
                                     {"::x", "", "x"}};
    for (const auto& c : cases) {
        // The second entry shows that cleanDialog changes the front line alone.
        b->dialogueList = {c.line, "next"};
        b->cleanDialog();
        EXPECT_EQ(b->curCharacter, c.speaker) << c.line;
        EXPECT_EQ(b->dialogueList[0], c.text) << c.line;
        EXPECT_EQ(b->dialogueList[1], "next") << c.line;
    }
}

TEST_F(DialogueBoxTest, ASongWithoutAStyleHoldsOnlyTheDimmingRectangle) {
    for (const std::string song : {"Tutorial", "skiddle", ""}) {
        auto b = box(song, {":hero:hi"});
        EXPECT_EQ(b->get_length(), 1) << song;
        EXPECT_EQ(b->get_members()[0], b->bgFade);
        EXPECT_EQ(b->swagDialogue, nullptr);
        EXPECT_EQ(b->portraitLeft, nullptr);
        // The line still has its speaker prefix, so it was not split.
        EXPECT_EQ(b->dialogueList, std::vector<std::string>{":hero:hi"});
        // A second of frames and a key press must neither start the dialogue nor reach the
        // callback.
        frames(60);
        press();
        EXPECT_FALSE(b->dialogueStarted);
    }
    EXPECT_EQ(finished, 0);
}

TEST_F(DialogueBoxTest, LooksBySong) {
    struct Case {
        std::string song;
        size_t members;
        bool hand;
        uint32_t text, shadow;
    };
    // Six members are the dimming rectangle, two portraits, the box and two texts. The hand makes
    // seven, and "brambles" has one more.
    const std::vector<Case> cases = {{"Rib-Rumble", 6, false, 0xFFFFFF, 0x000000},
                                     {"stronger", 6, false, 0xFFFFFF, 0x000000},
                                     {"idol", 7, true, 0x3F2021, 0xD89494},
                                     {"lilies", 7, true, 0x3F2021, 0xD89494},
                                     {"brambles", 8, true, 0xFFFFFF, 0x000000}};
    for (const auto& c : cases) {
        auto b = box(c.song, {":rival:hi"});
        EXPECT_EQ(static_cast<size_t>(b->get_length()), c.members) << c.song;
        EXPECT_EQ(b->handSelect != nullptr, c.hand) << c.song;
        // Drawing order: the box over the portraits, the texts over the box.
        const auto& m = b->get_members();
        // Counted from the end, because the number of members before the box differs by song.
        EXPECT_EQ(m[m.size() - 3], b->box) << c.song;
        EXPECT_EQ(m[m.size() - 1], b->swagDialogue) << c.song;
        EXPECT_EQ(b->box->y, 45);
        // Centred on a 1280 wide screen: a box 54 wide starts at 613.
        EXPECT_EQ(b->box->x, (1280 - b->box->width) / 2) << c.song;
        EXPECT_FALSE(b->portraitLeft->visible);
        EXPECT_FALSE(b->portraitRight->visible);
        frame();
        // The mask drops the alpha byte, so just the red, green and blue parts are compared.
        EXPECT_EQ(static_cast<uint32_t>(b->swagDialogue->color) & 0xFFFFFF, c.text) << c.song;
        EXPECT_EQ(static_cast<uint32_t>(b->dropText->color) & 0xFFFFFF, c.shadow) << c.song;
        EXPECT_EQ(b->dropText->x, 242);
        EXPECT_EQ(b->swagDialogue->y, 500);
        if (c.hand) {
            EXPECT_EQ(b->handSelect->x, 1152);
            EXPECT_EQ(b->handSelect->y, 648);
            // The pixel-art box is 10 wide in its atlas: 54 after the 5.4 scale.
            EXPECT_EQ(b->box->width, 54) << c.song;
        }
        if (c.song == "brambles") {
            // With its colour at zero the portrait is drawn as a black silhouette.
            EXPECT_EQ(static_cast<uint32_t>(b->portraitLeft->color) & 0xFFFFFF, 0u);
        }
        // The box was added to the shared state, so it is taken out of play before the next song's
        // box joins it.
        b->kill();
    }
}

TEST_F(DialogueBoxTest, PortraitsEnterForTheirSpeakers) {
    auto b = box("darker", {":rival:one", ":hero:two", ":hero:three", ":rival:four", ":pal:five:six"});
    open(b);
    // The opening animation has given way to the resting one by the time the first line shows.
    EXPECT_EQ(b->box->animation->get_curAnim()->name, "normal");
    EXPECT_TRUE(b->dialogueOpened);
    EXPECT_EQ(b->curCharacter, "rival");
    EXPECT_TRUE(b->portraitLeft->visible);
    EXPECT_FALSE(b->portraitRight->visible);
    EXPECT_TRUE(entering(b->portraitLeft));
    // Long enough for the three-frame entry to end and for "one" to be typed out.
    frames(20);
    EXPECT_FALSE(entering(b->portraitLeft));
    EXPECT_EQ(b->swagDialogue->text, "one");
    EXPECT_EQ(b->dropText->text, "one");

    press();
    // Moving on removes the front line, so five lines become four.
    EXPECT_EQ(b->dialogueList.size(), 4u);
    EXPECT_FALSE(b->portraitLeft->visible);
    EXPECT_TRUE(b->portraitRight->visible);
    EXPECT_TRUE(entering(b->portraitRight));
    frames(20);

    // The same speaker again keeps the portrait without a new entry.
    press();
    EXPECT_TRUE(b->portraitRight->visible);
    EXPECT_FALSE(entering(b->portraitRight));

    press();
    EXPECT_TRUE(b->portraitLeft->visible);
    EXPECT_FALSE(b->portraitRight->visible);
    EXPECT_TRUE(entering(b->portraitLeft));
    frames(20);

    // Another speaker moves no portrait; the text after the second colon shows whole.
    press();
    // "pal" has no portrait here, so the one already showing stays.
    EXPECT_EQ(b->curCharacter, "pal");
    EXPECT_TRUE(b->portraitLeft->visible);
    EXPECT_FALSE(entering(b->portraitLeft));
    EXPECT_FALSE(b->portraitRight->visible);
    frames(30);
    EXPECT_EQ(b->swagDialogue->text, "five:six");
    EXPECT_EQ(b->dropText->text, "five:six");
    // The last line is on screen, but the box does not close until the next press.
    EXPECT_FALSE(b->isEnding);
}

TEST_F(DialogueBoxTest, OnLiliesTheLeftPortraitShowsOnlyInTheFrameItsLineStarts) {
    auto b = box("lilies", {":rival:grr", ":hero:eep"});
    open(b);
    // open() stops on the very frame that starts the line; one frame later the portrait is already
    // hidden.
    EXPECT_TRUE(b->portraitLeft->visible);
    frame();
    EXPECT_FALSE(b->portraitLeft->visible);
    press();
    EXPECT_TRUE(b->portraitRight->visible);
    frame();
    EXPECT_TRUE(b->portraitRight->visible);
}

TEST_F(DialogueBoxTest, TheLastLineClosesOnceAndCallsBackAfterOnePointTwoSeconds) {
    auto b = box("grandiose", {":hero:bye"});
    // The background dims on its own timer from construction: 0.14 a tick, at most 0.7.
    frames(49);
    EXPECT_EQ(b->bgFade->alpha, 0);
    frame();
    EXPECT_NEAR(b->bgFade->alpha, 0.14, 1e-9);
    double highest = 0;
    // With a tick about every 50 frames, the 300 frames run by the end of this loop hold a sixth
    // tick, which would give 0.84 without the limit.
    for (int i = 0; i < 250; i++) {
        frame();
        highest = std::max(highest, b->bgFade->alpha);
    }
    EXPECT_NEAR(b->bgFade->alpha, 0.7, 1e-9);
    // Compared without a tolerance: five additions of 0.14 may miss 0.7 slightly in floating
    // point, so the value has to be clamped.
    EXPECT_LE(highest, 0.7);
    ASSERT_TRUE(b->dialogueStarted);

    press();
    EXPECT_TRUE(b->isEnding);
    // The final line stays in the list, unlike the earlier ones, so the box still has text to fade
    // out.
    EXPECT_EQ(b->dialogueList.size(), 1u);
    // Five steps of 0.2 s fade everything out; more presses start nothing new.
    frames(13);
    EXPECT_NEAR(b->box->alpha, 0.8, 1e-9);
    EXPECT_NEAR(b->bgFade->alpha, 0.56, 1e-9);
    EXPECT_NEAR(b->swagDialogue->alpha, 0.8, 1e-9);
    EXPECT_EQ(b->dropText->alpha, b->swagDialogue->alpha);
    EXPECT_FALSE(b->portraitRight->visible);
    press();
    // With the 13 frames above this passes 60, the length of five steps.
    frames(50);
    EXPECT_NEAR(b->box->alpha, 0, 1e-9);
    EXPECT_NEAR(b->bgFade->alpha, 0, 1e-9);
    EXPECT_NEAR(b->swagDialogue->alpha, 0, 1e-9);
    EXPECT_NEAR(b->dropText->alpha, 0, 1e-9);
    EXPECT_EQ(finished, 0);
    // The callback comes 1.2 s (72 steps) after the first press.
    frames(6);
    EXPECT_EQ(finished, 0);
    // The runs of 13, 50 and 6 make 69 frames, still short of 72; these four go past it.
    frames(4);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(b->exists);
    // The closed box must ignore further presses, so the count stays at one.
    press();
    frames(120);
    EXPECT_EQ(finished, 1);
}

TEST_F(DialogueBoxTest, TheIdolMusicRisesAtConstructionAndFallsWhenTheBoxCloses) {
    auto b = box("idol", {":rival:hi"});
    auto music = PixG::sound->music;
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->get_playing());
    EXPECT_EQ(music->get_volume(), 0);
    // Half a second of a one-second rise to 0.8 gives 0.4; the tolerance of 0.03 is worth about
    // two frames.
    frames(30);
    EXPECT_NEAR(music->get_volume(), 0.4, 0.03);
    frames(40);
    EXPECT_NEAR(music->get_volume(), 0.8, 1e-9);

    press();
    ASSERT_TRUE(b->isEnding);
    // The fall is slower than the rise and fits a straight fade of 2.2 s, or 132 frames: 66 of
    // them halve 0.8, and the 70 that follow go past the end.
    frames(66);
    EXPECT_NEAR(music->get_volume(), 0.4, 0.03);
    frames(70);
    EXPECT_NEAR(music->get_volume(), 0, 1e-9);
}

TEST_F(DialogueBoxTest, LiliesLeavesTheMusicAlone) {
    // The volume of 0.5 differs from both ends of the box's own fade, 0 and 0.8, so either fade
    // would show.
    PixG::sound->playMusic(Paths::music("LunchboxScary"), 0.5);
    auto before = PixG::sound->music;
    auto b = box("lilies", {":rival:hi"});
    EXPECT_EQ(PixG::sound->music, before);
    EXPECT_EQ(before->get_volume(), 0.5);
    open(b);
    press();
    // Runs past both the 72 steps before the callback and the time a music fade would take.
    frames(150);
    EXPECT_EQ(before->get_volume(), 0.5);
    EXPECT_EQ(finished, 1);
}

// The dialogue's font is the game's pixel.otf, registered by its id at
// start-up: a mod's file of that id draws the box's text, and a damaged one
// is traced once by its name and leaves the game's font.
TEST_F(DialogueBoxTest, AModsPixelFontDrawsTheDialogue) {
    namespace fs = std::filesystem;
    // A file that cannot be opened gives an empty string.
    const auto bytesOf = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    tree.add("default", "assets/fonts/pixel.otf", "FONT",
             bytesOf("/usr/share/fonts/truetype/dotgothic16/DotGothic16-Regular.ttf"));
    tree.load();
    displaykit::Font::registerFont("assets/fonts/pixel.otf", "Pixel Arial 11 Bold");
    std::vector<std::string> traced;
    PixTrace::setSilent(false);
    // The handler holds a reference to the local list, so it must be removed before the test
    // returns.
    PixTrace::setHandler([&](const std::string& m, const PixTracePos&) { traced.push_back(m); });
    const fs::path modFile = tree.path("mods/introMod/assets/fonts/pixel.otf");
    // The box's first line on "idol", typed out, with the mod's file (none for "").
    const auto dialogue = [&](const std::string& mod) {
        if (!mod.empty()) {
            fs::create_directories(modFile.parent_path());
            // The temporary stream closes at the end of this statement, so the file is complete
            // before ModKit reads it. Opening it also truncates, so the damaged font replaces the
            // good one.
            std::ofstream(modFile, std::ios::binary) << mod;
            modkit::ModKit::init({tree.path("mods").string(), {"introMod"}});
        }
        auto b = box("idol", {":hero:Hey there"});
        open(b);
        frames(40);
        // The result is not used; the call is there for its effect on the text's bitmap, which is
        // read next.
        b->swagDialogue->get_width();
        // A copy, because the box is removed before the pixels are compared.
        auto pixels = b->swagDialogue->graphic->bitmap->clone();
        PixG::get_state()->remove(b);
        // Drops the mod again, so the next run starts from the game's own files.
        modkit::ModKit::reset();
        return pixels;
    };
    const auto same = [](const auto& a, const auto& b) {
        // Sizes are compared first, so the loops read only pixels that both bitmaps have.
        if (a->get_width() != b->get_width() || a->get_height() != b->get_height()) return false;
        for (int y = 0; y < a->get_height(); ++y)
            for (int x = 0; x < a->get_width(); ++x)
                if (a->getPixel32(x, y) != b->getPixel32(x, y)) return false;
        return true;
    };
    const auto game = dialogue("");
    const auto modded = dialogue(bytesOf("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"));
    // Checked before the damaged run, so the single message expected later can come only from that
    // file.
    EXPECT_TRUE(traced.empty()) << ::testing::PrintToString(traced);
    const auto damaged = dialogue(std::string(2000, '\x5A'));
    // Trace and font state are restored before the ASSERT below, which would leave the test early
    // on failure.
    PixTrace::setHandler({});
    PixTrace::setSilent(true);
    displaykit::Font::resetRegistry();
    EXPECT_FALSE(same(game, modded)) << "the mod's font draws the line";
    EXPECT_TRUE(same(game, damaged)) << "the game's font draws it";
    ASSERT_EQ(traced.size(), 1u) << ::testing::PrintToString(traced);
    // The canonical path is compared, since the temporary folder may be reached through a symbolic
    // link.
    EXPECT_NE(traced[0].find(fs::canonical(modFile).string()), std::string::npos) << traced[0];
}
