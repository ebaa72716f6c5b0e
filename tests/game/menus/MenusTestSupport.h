// Set-up of the menu tests: the generated game assets, a game object stepped
// by hand one fixed update step at a time (nothing drawn), a fresh save
// record with the option defaults, no transitions, and a working folder of
// the test's own so the replay folder starts empty.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "BlankState.h"
#include "Conductor.h"
#include "Dynamic.h"
#include "Highscore.h"
#include "Paths.h"
#include "PixG.h"
#include "PixGame.h"
#include "PixKeyboard.h"
#include "PixMake.h"
#include "PixSave.h"
#include "PixSound.h"
#include "PixSplash.h"
#include "PixTransitionableState.h"
#include "PixTypedGroup.h"
#include "PlayState.h"
#include "PlayerSettings.h"
#include "SoundFrontEnd.h"
#include "StoryMenuState.h"
#include "VelkEngineData.h"
#include "displaykit/display/Assets.h"
#include "displaykit/display/Lib.h"
#include "displaykit/sound/Mixer.h"
#include "windowkit/Assets.h"

namespace menutest {

class MenuTest : public ::testing::Test {
protected:
    int now = 1000;
    std::shared_ptr<PixGame> game;
    std::filesystem::path cwd, dir;

    void SetUp() override {
        if (!AssetTree::loadGenerated()) GTEST_SKIP() << "this build has no generated assets";
        cwd = std::filesystem::current_path();
        dir = std::filesystem::path(PIX_BINARY_DIR) / "test-data" / ("menus-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);

        displaykit::Mixer::setManualClock(true);
        displaykit::Mixer::stopAll();
        displaykit::Lib::resetForTests();
        PixG::staticInit();
        PixSplash::nextState = nullptr;
        Paths::initStatics();
        Conductor::initStatics();
        PlayState::initStatics();
        StoryMenuState::initStatics();
        Highscore::songScores.clear();
        PixTransitionableState::defaultTransIn = nullptr;
        PixTransitionableState::defaultTransOut = nullptr;
        displaykit::Lib::setTimerSource([this] { return now; });
        game = make<PixGame>(1280, 720, &BlankState::staticClass(), 1.0, 120, 120, true);
        displaykit::Lib::current()->addChild(game);
        PixG::save->data = Dynamic::record();
        VelkEngineData::initSave();
        if (!PlayerSettings::player1) PlayerSettings::init();
    }

    void TearDown() override {
        displaykit::Mixer::stopAll();
        if (game && game->get_parent()) game->get_parent()->removeChild(game.get());
        game = nullptr;
        PixG::staticInit();
        displaykit::Lib::resetForTests();
        windowkit::Assets::setOverlay(nullptr);
        Paths::initStatics();
        Conductor::initStatics();
        PlayState::initStatics();
        StoryMenuState::initStatics();
        Highscore::songScores.clear();
        if (!cwd.empty()) std::filesystem::current_path(cwd);
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }

    // Update steps of the game, each a fixed 1/120 s on a new tick.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            game->ticks++;
            game->step();
        }
    }

    // Makes the state current; its create and first update run in one step.
    template <class T, class... Args>
    std::shared_ptr<T> open(Args&&... args) {
        auto state = make<T>(std::forward<Args>(args)...);
        PixG::switchState(state);
        step();
        return state;
    }

    // Keys held down for one step, then let go for one.
    void tap(const std::vector<int>& keys) {
        for (int k : keys) PixG::keys->updateKeyStates(k, true);
        step();
        for (int k : keys) PixG::keys->updateKeyStates(k, false);
        step();
    }
    // Keys pressed for one step and let go after it, with no step after: a
    // switch the step asks for is still pending.
    void hit(const std::vector<int>& keys) {
        for (int k : keys) PixG::keys->updateKeyStates(k, true);
        step();
        for (int k : keys) PixG::keys->updateKeyStates(k, false);
    }
    void press(int key) { PixG::keys->updateKeyStates(key, true); }
    void release(int key) { PixG::keys->updateKeyStates(key, false); }

    // The state a switch has been asked for, when one is pending.
    std::shared_ptr<PixState> requested() const {
        return game->_requestedState != game->_state ? game->_requestedState : nullptr;
    }

    // How many sounds of the front end's list play the sound of key.
    static int playing(const std::string& key) {
        auto wanted = displaykit::Assets::getSound(Paths::sound(key));
        int n = 0;
        for (const auto& s : PixG::sound->list->members)
            if (s && s->get_playing() && s->_sound == wanted) ++n;
        return n;
    }

    // A file of the replay folder.
    void writeReplay(const std::string& name, const std::string& content) {
        std::filesystem::create_directories(dir / "assets/replays");
        std::ofstream(dir / "assets/replays" / name, std::ios::binary) << content;
    }
};

}  // namespace menutest
