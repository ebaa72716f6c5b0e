// The main menu over the generated assets on a hand-driven clock: its items,
// version line and key scheme, moving the highlight, "donate", confirming,
// and the hidden week whose chart is broken.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "SaveTestSupport.h"
#include "BitmapFrontEnd.h"
#include "Controls.h"
#include "KeyboardScheme.h"
#include "MainMenuState.h"
#include "Paths.h"
#include "PixAnimation.h"
#include "PixAnimationController.h"
#include "PixG.h"
#include "PixGame.h"
#include "PixKey.h"
#include "PixKeyboard.h"
#include "PixMake.h"
#include "PixSave.h"
#include "PixSplash.h"
#include "PixSprite.h"
#include "PixText.h"
#include "PixSound.h"
#include "PixTrace.h"
#include "PixTransitionableState.h"
#include "PixTypedGroup.h"
#include "PlayState.h"
#include "PlayerSettings.h"
#include "SoundFrontEnd.h"
#include "displaykit/display/Assets.h"
#include "displaykit/display/Lib.h"
#include "displaykit/sound/Mixer.h"
#include "windowkit/Assets.h"

// Drives a real PixGame without waiting: now replaces the timer, frame() advances it and runs one
// game frame, and tap() feeds keys in between. start() has to come first in a test, because menu()
// and the key helpers need the game and its current state. URLs the menu would open are collected
// in opened instead.
class MainMenuTest : public ::testing::Test {
protected:
    int now = 1000;
    std::shared_ptr<PixGame> game;

    void SetUp() override {
        // A skip here still runs TearDown, with no game made, which is why the cleanup tests its
        // pointers before using them.
        if (!AssetTree::loadGenerated()) GTEST_SKIP() << "no generated assets";
        displaykit::Mixer::setManualClock(true);
        displaykit::Mixer::stopAll();
        displaykit::Lib::resetForTests();
        PixG::staticInit();
        PixSplash::nextState = nullptr;
        Paths::initStatics();
        // Without default transitions a state switch has no animation to wait for, so the few
        // frames of start() are enough to reach the menu.
        PixTransitionableState::defaultTransIn = nullptr;
        PixTransitionableState::defaultTransOut = nullptr;
        displaykit::Lib::setTimerSource([this] { return now; });
        displaykit::Lib::setURLOpener([this](const std::string& url, const std::string&) { opened.push_back(url); });
        PlayerSettings::init();
    }
    void TearDown() override {
        displaykit::Mixer::stopAll();
        // The display list holds the game as well, so it is taken out of its parent before the
        // fixture lets go of it.
        if (game && game->get_parent()) game->get_parent()->removeChild(game.get());
        game = nullptr;
        if (PixG::bitmap) PixG::bitmap->reset();
        PixG::staticInit();
        displaykit::Lib::setURLOpener(nullptr);
        displaykit::Lib::resetForTests();
        windowkit::Assets::reset();
    }
    void start(bool dfjk = false) {
        game = make<PixGame>(1280, 720, &MainMenuState::staticClass(), 1.0, 120, 120, true);
        displaykit::Lib::current()->addChild(game);
        // The option must be in the save before the menu is made, so that the state finds it when
        // it sets itself up.
        PixG::save->data.set("dfjk", dfjk);
        PixG::switchState(make<MainMenuState>());
        // The switch is carried out by the frames that follow the request; only then does menu()
        // return the new state.
        frames(2);
    }
    std::shared_ptr<MainMenuState> menu() { return std::dynamic_pointer_cast<MainMenuState>(PixG::get_state()); }
    // Nine milliseconds is a little more than one frame at the game's rate of 120 (1000 / 120 is
    // about 8.3), so each call is long enough for an update.
    void frame(int ms = 9) {
        now += ms;
        game->onEnterFrame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // All the keys go down before the same frame, so they count as pressed together. The frame
    // after the release lets the game see them up, and the next tap of the same key is then a new
    // press.
    void tap(std::vector<int> keys) {
        for (int k : keys) PixG::keys->updateKeyStates(k, true);
        frame();
        for (int k : keys) PixG::keys->updateKeyStates(k, false);
        frame();
    }
    std::string highlighted() {
        auto m = menu();
        return m->optionShit[m->curSelected];
    }
    std::vector<std::string> opened;
};

TEST_F(MainMenuTest, ItemsVersionLineAndScheme) {
    start();
    auto m = menu();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->optionShit, (std::vector<std::string>{"story mode", "freeplay", "donate", "options"}));
    ASSERT_EQ(m->menuItems->length, 4);
    for (int i = 0; i < 4; ++i) {
        auto item = m->menuItems->members[i];
        EXPECT_EQ(item->ID, i);
        // The items sit 160 apart starting from 60, so the four are at 60, 220, 380 and 540.
        EXPECT_EQ(item->y, 60 + 160 * i);
        EXPECT_EQ(item->animation->get_curAnim()->name, i == 0 ? "selected" : "idle");
    }
    bool version = false;
    // The version line is looked for among all members by its text, so the test does not depend on
    // the order in which the menu adds them.
    for (auto& member : m->members)
        if (auto text = std::dynamic_pointer_cast<PixText>(member))
            version = version || text->text == "0.2.7.1 OTQ - 1.3 Velk Engine";
    EXPECT_TRUE(version);
    EXPECT_EQ(PlayerSettings::player1->controls->keyboardScheme.toString(), "Duo(true)");
}

TEST_F(MainMenuTest, TheHighlightWrapsBothWays) {
    start();
    // Up from index 0 lands on the last item, 3, and down from there returns to 0. Both keys in
    // one frame cancel out and leave the highlight where it was.
    tap({PixKey::UP});
    EXPECT_EQ(highlighted(), "options");
    tap({PixKey::DOWN});
    EXPECT_EQ(highlighted(), "story mode");
    tap({PixKey::UP, PixKey::DOWN});
    EXPECT_EQ(highlighted(), "story mode");
}

TEST_F(MainMenuTest, DonateOpensThePageAndTheMenuStays) {
    start();
    tap({PixKey::DOWN});
    tap({PixKey::DOWN});
    ASSERT_EQ(highlighted(), "donate");
    tap({PixKey::ENTER});
    // The second press proves that "donate" does not lock the menu: it opens the page again, and
    // selectedSomethin stays false.
    tap({PixKey::ENTER});
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_FALSE(menu()->selectedSomethin);
    tap({PixKey::DOWN});
    EXPECT_EQ(highlighted(), "options");
}

TEST_F(MainMenuTest, TheHiddenWeekWithABrokenChartKeepsTheMenu) {
    const std::filesystem::path broken =
        std::filesystem::path(PIX_BINARY_DIR) / "test-data" / ("hidden-week-" + std::to_string(::getpid()) + ".json");
    std::filesystem::create_directories(broken.parent_path());
    std::ofstream(broken, std::ios::binary) << "not a chart";
    const std::string file = broken.string();
    // Just the hard chart of this week is swapped for the broken file.
    windowkit::Assets::setOverlay([file](const std::string& id) {
        return id == "assets/data/rib-rumble/rib-rumble-hard.json" ? file : "";
    });
    // Starting from reset statics gives the checks on isStoryMode and storyPlaylist below their
    // meaning: a failed load must leave no half-started week behind.
    PlayState::initStatics();
    start();
    auto m = menu();
    std::vector<std::string> lines;
    PixTrace::setSilent(false);
    // The handler is set after start(), so traces from building the menu are not counted. It
    // writes to the local lines and is cleared before that goes away.
    PixTrace::setHandler([&](const std::string& line, const PixTracePos&) { lines.push_back(line); });
    // D, J and F held for three frames: one trace, one cancel sound.
    for (int k : {PixKey::D, PixKey::J, PixKey::F}) PixG::keys->updateKeyStates(k, true);
    frames(3);
    for (int k : {PixKey::D, PixKey::J, PixKey::F}) PixG::keys->updateKeyStates(k, false);
    frames(2);
    PixTrace::setHandler({});
    PixTrace::setSilent(true);
    windowkit::Assets::setOverlay(nullptr);
    std::filesystem::remove(broken);

    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("rib-rumble-hard.json"), std::string::npos) << lines[0];
    const auto cancel = displaykit::Assets::getSound(Paths::sound("cancelMenu"));
    int cancels = 0;
    // Sounds are recognised by the identity of the loaded asset; the list can have empty slots,
    // hence the null test.
    for (const auto& s : PixG::sound->list->members) cancels += s && s->_sound == cancel;
    EXPECT_EQ(cancels, 1);
    // It has to be the very same menu object, not a new menu opened after the failure.
    EXPECT_EQ(menu(), m);
    // Either no switch was requested or the request is the current state itself, so no other state
    // is waiting to take over.
    EXPECT_TRUE(game->_requestedState == nullptr || game->_requestedState == game->_state);
    EXPECT_FALSE(PlayState::isStoryMode);
    EXPECT_TRUE(PlayState::storyPlaylist.empty());
    // The menu goes on.
    tap({PixKey::DOWN});
    EXPECT_EQ(highlighted(), "freeplay");
    PlayState::initStatics();
}
