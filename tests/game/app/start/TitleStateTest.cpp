// The title screen over the generated assets, on a hand-driven clock with the
// mixer's manual clock: its start-up work, the first visit's transitions and
// music, the beat-timed intro, skipping and confirming, later visits.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "SaveTestSupport.h"
#include "BitmapFrontEnd.h"
#include "Conductor.h"
#include "PixAnimation.h"
#include "PixAnimationController.h"
#include "displaykit/display/Lib.h"
#include "GraphicTransTileDiamond.h"
#include "LetterText.h"
#include "Paths.h"
#include "PixCamera.h"
#include "PixG.h"
#include "PixGame.h"
#include "PixGraphic.h"
#include "PixKey.h"
#include "PixKeyboard.h"
#include "PixMake.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixSave.h"
#include "PixSound.h"
#include "PixSplash.h"
#include "PixSprite.h"
#include "PixTransitionableState.h"
#include "PlayerSettings.h"
#include "StoryMenuState.h"
#include "SoundFrontEnd.h"
#include "TitleState.h"
#include "TransitionData.h"
#include "UpdateCheck.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/display/Lib.h"
#include "displaykit/sound/Mixer.h"

namespace fs = std::filesystem;

// Drives the title screen by hand, without an event loop. SetUp puts the mixer on a manual clock
// and makes the program's timer read now; start adds a game whose first state is TitleState, and
// frame moves both clocks before running one game frame. The tests then count frames or wait for a
// music position, and read the state, the globals and the mixer. The order matters: clocks and
// statics are prepared before start, and a state must be fetched again with title after a switch.
class TitleTest : public ::testing::Test {
protected:
    int now = 1000;
    std::shared_ptr<PixGame> game;
    std::unique_ptr<TempCwd> cwd;

    void SetUp() override {
        if (!AssetTree::loadGenerated()) GTEST_SKIP() << "no generated assets";
        // Creating the title state makes assets/replays in the working directory, so the test
        // moves to a temporary one.
        cwd = std::make_unique<TempCwd>();
        displaykit::Mixer::setManualClock(true);
        displaykit::Mixer::stopAll();
        displaykit::Lib::resetForTests();
        PixG::staticInit();
        PixSplash::nextState = nullptr;
        Paths::initStatics();
        Conductor::initStatics();
        TitleState::initStatics();
        // The confirmation's update check stays on this machine: nothing
        // listens on the discard port, so it fails at once, as without a network.
        UpdateCheck::host = "127.0.0.1:9";
        // The first visit fills these two, and a test checks that they are still null during the
        // first second, so values from an earlier test must go.
        PixTransitionableState::defaultTransIn = nullptr;
        PixTransitionableState::defaultTransOut = nullptr;
        displaykit::Lib::setTimerSource([this] { return now; });
    }
    void TearDown() override {
        displaykit::Mixer::stopAll();
        // After a skipped SetUp there is no game, and StoredWeekFlagsOpenTheFirstWeek drops its
        // own, hence the null check. The game leaves the stage before its last reference here is
        // released.
        if (game && game->get_parent()) game->get_parent()->removeChild(game.get());
        game = nullptr;
        if (PixG::bitmap) PixG::bitmap->reset();
        PixG::staticInit();
        displaykit::Lib::resetForTests();
        PixTransitionableState::defaultTransIn = nullptr;
        PixTransitionableState::defaultTransOut = nullptr;
        TitleState::initStatics();
        UpdateCheck::initStatics();
        Conductor::initStatics();
        windowkit::Assets::reset();
        // Last, so that the temporary folder is still the working directory while the game and its
        // globals are taken down.
        cwd.reset();
    }

    void start() {
        game = make<PixGame>(1280, 720, &TitleState::staticClass(), 1.0, 120, 120, true);
        // Adding the game to the stage creates its first state at once; the tests call title
        // straight after start, before a frame has run.
        displaykit::Lib::current()->addChild(game);
    }
    // Null when the present state is of another class, as after the change to the main menu.
    std::shared_ptr<TitleState> title() { return std::dynamic_pointer_cast<TitleState>(PixG::get_state()); }

    // One frame of ms milliseconds (one update step); the music plays as long.
    void frame(int ms = 9) {
        now += ms;
        // The cast cuts off any part of a mixer frame, so the music can fall slightly behind now.
        // Tests that depend on beats therefore wait on the music's own time.
        displaykit::Mixer::advance(int(displaykit::Mixer::msToFrames(ms)));
        game->onEnterFrame();
    }
    void frames(int n, int ms = 9) {
        for (int i = 0; i < n; ++i) frame(ms);
    }
    // Down for one frame and up for one, so that the game sees a fresh press and the next tap
    // counts as another. A tap therefore uses two frames, 18 ms.
    void tap(int key) {
        PixG::keys->updateKeyStates(key, true);
        frame();
        PixG::keys->updateKeyStates(key, false);
        frame();
    }
    // Frames until the music has played at least ms.
    void musicTo(double ms) {
        // The limit of 20000 frames, 180 s at 9 ms, turns music that never starts or stands still
        // into a failed check instead of an endless loop.
        for (int i = 0; i < 20000 && (!PixG::sound->music || PixG::sound->music->get_time() < ms); ++i) frame();
    }
};

TEST_F(TitleTest, CreateDoesTheStartUpWorkBeforeTheFirstFrame) {
    start();
    auto t = title();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(fs::is_directory(cwd->dir / "assets" / "replays"));
    ASSERT_NE(PlayerSettings::player1, nullptr);
    EXPECT_EQ(PixG::save->name, "quaverly");
    EXPECT_TRUE(PixG::save->data.get("newInput").asBool());
    EXPECT_FALSE(PixG::save->data.get("dfjk").asBool());
    EXPECT_FALSE(t->curWacky.empty());
    // Nothing is built during the first second.
    EXPECT_EQ(t->logoBl, nullptr);
    EXPECT_EQ(PixTransitionableState::defaultTransIn, nullptr);
}

TEST_F(TitleTest, TheIntroPicturesAreReadAtCreateAndShownFromThoseBitmaps) {
    // Read during the first second, so they decode while the timer runs.
    start();
    const char* keys[] = {"palDanceTitle", "logoBumpin", "titleEnter"};
    std::vector<std::shared_ptr<displaykit::BitmapData>> read;
    for (const char* key : keys) {
        auto graphic = PixG::bitmap->get(Paths::image(key));
        ASSERT_NE(graphic, nullptr) << key;
        ASSERT_NE(graphic->bitmap, nullptr) << key;
        read.push_back(graphic->bitmap);
    }
    frames(125);
    auto t = title();
    ASSERT_NE(t->logoBl, nullptr);
    // These compare pointers, so an equal copy of the picture would fail. Holding the bitmaps in
    // read keeps them alive, so a new bitmap cannot turn up at an old address.
    EXPECT_EQ(t->palDance->get_pixels(), read[0]);
    EXPECT_EQ(t->logoBl->get_pixels(), read[1]);
    EXPECT_EQ(t->titleText->get_pixels(), read[2]);
}

TEST_F(TitleTest, FirstVisitSetsTheTransitionsAndFadesTheMusicIn) {
    start();
    // 125 frames of 9 ms are 1125 ms, just past the second after which the screen is built.
    frames(125);
    auto t = title();
    ASSERT_NE(t->logoBl, nullptr);
    ASSERT_TRUE(TitleState::initialized);
    auto in = PixTransitionableState::defaultTransIn;
    auto out = PixTransitionableState::defaultTransOut;
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(t->transIn, in);
    EXPECT_EQ(t->transOut, out);
    EXPECT_EQ(*in->type, "fade");
    EXPECT_EQ(in->color, PixColor(0xFF000000));
    EXPECT_EQ(in->duration, 1.0);
    EXPECT_EQ(in->direction->x, 0);
    EXPECT_EQ(in->direction->y, -1);
    EXPECT_EQ(out->duration, 0.7);
    EXPECT_EQ(out->direction->y, 1);
    // Two separate rectangles: with a shared one, a change to the region of one transition would
    // alter the other.
    EXPECT_NE(in->region, out->region);
    for (const auto& data : {in, out}) {
        EXPECT_EQ(data->region->x, -200);
        EXPECT_EQ(data->region->y, -200);
        EXPECT_EQ(data->region->width, 1792);
        // The exact result of 720 * 1.4 in double arithmetic; writing 1008 would fail, though 1280
        // * 1.4 does come out as 1792.
        EXPECT_EQ(data->region->height, 1007.9999999999999);
        ASSERT_NE(data->tileData, nullptr);
        EXPECT_EQ(data->tileData->width, 32);
        EXPECT_EQ(data->tileData->height, 32);
    }
    auto diamond = PixGraphic::fromClass(GraphicTransTileDiamond::bitmapClass());
    EXPECT_TRUE(diamond->persist);
    EXPECT_FALSE(diamond->get_destroyOnNoUse());
    EXPECT_TRUE(t->persistentUpdate);

    auto music = PixG::sound->music;
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->get_playing());
    // The fade has run for a few steps at most. It takes 4 s to reach 0.7, so the next 240 steps
    // of 1/120 s bring it to about half, 0.35, and the last 250 go past its end.
    EXPECT_LT(music->get_volume(), 0.05);
    frames(2 * 120);
    EXPECT_NEAR(music->get_volume(), 0.35, 0.03);
    frames(2 * 120 + 10);
    EXPECT_DOUBLE_EQ(music->get_volume(), 0.7);
}

TEST_F(TitleTest, TheIntroFollowsTheBeats) {
    start();
    frames(125);
    auto t = title();
    EXPECT_EQ(Conductor::bpm, 102);
    EXPECT_EQ(t->textGroup->length, 0);
    // A beat lasts 60 / 102 s, about 588.2 ms. The extra 10 ms is more than one 9 ms frame, so the
    // game has had an update past the beat before the check.
    musicTo(60.0 / 102 * 1000 + 10);
    // Beat 1: the four credit rows, one below the other.
    ASSERT_EQ(t->textGroup->length, 4);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(std::dynamic_pointer_cast<LetterText>(t->textGroup->members[r])->y, 200 + 60 * r);
    // Beat 9 is at about 5294 ms. The credit rows are gone by then and the first part of the
    // chosen pair stands alone; two beats later a second row joins it.
    musicTo(9 * 60.0 / 102 * 1000 + 10);
    ASSERT_EQ(t->textGroup->length, 1);
    EXPECT_EQ(std::dynamic_pointer_cast<LetterText>(t->textGroup->members[0])->text, t->curWacky[0]);
    musicTo(11 * 60.0 / 102 * 1000 + 10);
    EXPECT_EQ(t->textGroup->length, 2);
    EXPECT_FALSE(t->skippedIntro);
    musicTo(16 * 60.0 / 102 * 1000 + 10);
    EXPECT_TRUE(t->skippedIntro);
    // Ending the intro also takes the credit group out of the state, so the search has to reach
    // the end.
    EXPECT_FALSE(t->members.end() != std::find(t->members.begin(), t->members.end(), t->credGroup));
}

TEST_F(TitleTest, EnterSkipsTheIntroThenConfirms) {
    start();
    // Before the screen is built a confirmation does nothing.
    tap(PixKey::ENTER);
    EXPECT_FALSE(title()->skippedIntro);
    frames(125);
    auto t = title();
    tap(PixKey::ENTER);
    EXPECT_TRUE(t->skippedIntro);
    // One press must not do both: the first ends the intro, and a separate second one confirms.
    EXPECT_FALSE(t->transitioning);
    tap(PixKey::ENTER);
    EXPECT_TRUE(t->transitioning);
    EXPECT_EQ(t->titleText->animation->get_curAnim()->name, "press");
    // 2 s later the check runs and the main menu follows after the fade out.
    frames(2 * 120 + 0.7 * 120 + 20);
    EXPECT_EQ(PixG::get_state()->pixClass().name(), "MainMenuState");
}

TEST_F(TitleTest, ALaterVisitSkipsTheIntroAndKeepsTheMusic) {
    start();
    frames(125);
    auto music = PixG::sound->music;
    frames(60);
    double position = music->get_time();
    PixG::switchState(make<TitleState>());
    // The 0.7 s fade out, then a second until the screen is built.
    frames(90 + 125);
    auto t = title();
    ASSERT_NE(t->logoBl, nullptr);
    EXPECT_TRUE(t->skippedIntro);
    // Music started anew would be back near zero, and the next check rules out a new sound object
    // that was moved to the old position.
    EXPECT_GE(music->get_time(), position);
    EXPECT_EQ(PixG::sound->music, music);
}

TEST(TitleIntroText, PairsSplitOnLineFeedsAndDashes) {
    AssetTree tree;
    tree.add("default", "assets/data/introText.txt", "TEXT", "aaa--bbb\nccc--ddd");
    tree.load();
    auto pairs = make<TitleState>()->getIntroTextShit();
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0], (std::vector<std::string>{"aaa", "bbb"}));
    EXPECT_EQ(pairs[1], (std::vector<std::string>{"ccc", "ddd"}));
    AssetTree other;
    other.add("default", "assets/data/introText.txt", "TEXT", "x--y--z\r\nplain\n");
    other.load();
    pairs = make<TitleState>()->getIntroTextShit();
    ASSERT_EQ(pairs.size(), 3u);
    // Only the line feed ends a line, so the carriage return stays on the last piece. The closing
    // line feed leaves an empty last line, which becomes a pair with one empty string.
    EXPECT_EQ(pairs[0], (std::vector<std::string>{"x", "y", "z\r"}));
    EXPECT_EQ(pairs[1], (std::vector<std::string>{"plain"}));
    EXPECT_EQ(pairs[2], (std::vector<std::string>{""}));
}

TEST_F(TitleTest, AMissingIntroTextGivesOneEmptyPair) {
    // Drops the assets that SetUp loaded, so create finds no text; it must still leave one entry
    // in curWacky and report the file in the trace.
    windowkit::Assets::reset();
    TraceCapture trace;
    start();
    auto t = title();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->curWacky, std::vector<std::string>{""});
    EXPECT_TRUE(trace.any("introText"));
}

// A save with stored week flags keeps the story menu's first week open; without them the list is left.
TEST_F(TitleTest, StoredWeekFlagsOpenTheFirstWeek) {
    struct Case {
        bool stored;
        std::vector<bool> before, after;
    };
    // A list of two becomes three long with its first week open, while a list of five keeps its
    // length and has just its first entry changed.
    const Case cases[] = {
        {true, {false, false}, {true, false, false}},
        {true, {false, true, true, true, true}, {true, true, true, true, true}},
        {false, {false, false}, {false, false}},
    };
    for (const auto& c : cases) {
        auto slot = make<PixSave>();
        slot->bind("quaverly", std::string("corvo17"));
        // The passes share one save name, so what the last pass stored is erased first; flush then
        // writes the slot before start makes the game read it.
        slot->erase();
        if (c.stored) slot->data.set("weekUnlocked", Dynamic::array({false, false}));
        slot->flush();
        StoryMenuState::weekUnlocked = c.before;
        start();
        EXPECT_EQ(StoryMenuState::weekUnlocked, c.after) << "stored " << c.stored;
        // The stored list itself is neither read nor rewritten.
        EXPECT_EQ(PixG::save->data.get("weekUnlocked").isNull(), !c.stored);
        PixG::save->erase();
        // The same steps as in TearDown, needed here because start runs once per case and the next
        // game must not meet the old one.
        displaykit::Mixer::stopAll();
        game->get_parent()->removeChild(game.get());
        game = nullptr;
        PixG::staticInit();
    }
    // TearDown leaves this static alone, so it is set here to nine open weeks for the tests that
    // follow.
    StoryMenuState::weekUnlocked.assign(9, true);
}
