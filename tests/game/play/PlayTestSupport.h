// Set-up of the play state's tests: the generated game assets, a game object
// on a fresh stage driven by a clock the test moves by hand (the mixer on its
// manual clock), the options in the save slot, and small charts written in
// place.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "BlankState.h"
#include "Conductor.h"
#include "Dynamic.h"
#include "Note.h"
#include "Paths.h"
#include "PixG.h"
#include "PixGame.h"
#include "PixMake.h"
#include "PixSave.h"
#include "PixSound.h"
#include "PixSplash.h"
#include "PixTransitionableState.h"
#include "PlayState.h"
#include "PlayerSettings.h"
#include "Song.h"
#include "SoundFrontEnd.h"
#include "displaykit/display/Assets.h"
#include "displaykit/display/Lib.h"
#include "displaykit/sound/Mixer.h"
#include "displaykit/display/Sprite.h"
#include "displaykit/display/Stage.h"

namespace playtest {

// One note triple [time, code, sustain].
struct N {
    double time;
    double code;
    double sustain = 0;
};
struct SectionSpec {
    bool mustHit;
    std::vector<N> notes;
};

// A chart as the chart reader returns it.
inline Dynamic chart(const std::string& song, int bpm, const std::vector<SectionSpec>& sections,
                     const std::string& player1 = "hero", const std::string& player2 = "rival",
                     bool needsVoices = true) {
    Dynamic::Array list;
    for (const auto& s : sections) {
        Dynamic::Array ns;
        for (const auto& n : s.notes) ns.push_back(Dynamic::array({n.time, n.code, n.sustain}));
        list.push_back(Dynamic::record(
            {{"sectionNotes", Dynamic(ns)}, {"lengthInSteps", 16}, {"mustHitSection", s.mustHit}}));
    }
    Dynamic root = Dynamic::record({{"song", Dynamic::record({{"song", song},
                                                              {"notes", Dynamic(list)},
                                                              {"bpm", bpm},
                                                              {"needsVoices", needsVoices},
                                                              {"speed", 1.5},
                                                              {"player1", player1},
                                                              {"player2", player2}})}});
    return Song::parseJSONshit(root.toJson());
}

class PlayTest : public ::testing::Test {
protected:
    int now = 1000;
    std::shared_ptr<PixGame> game;

    void SetUp() override {
        if (!AssetTree::loadGenerated()) GTEST_SKIP() << "this build has no generated assets";
        displaykit::Mixer::setManualClock(true);
        displaykit::Mixer::stopAll();
        displaykit::Lib::resetForTests();
        PixG::staticInit();
        PixSplash::nextState = nullptr;
        Paths::initStatics();
        Conductor::initStatics();
        PlayState::initStatics();
        Note::initStatics();
        PixTransitionableState::defaultTransIn = nullptr;
        PixTransitionableState::defaultTransOut = nullptr;
        displaykit::Lib::setTimerSource([this] { return now; });
        game = make<PixGame>(1280, 720, &BlankState::staticClass(), 1.0, 120, 120, true);
        displaykit::Lib::current()->addChild(game);
        PixG::save->data = Dynamic::record();
        if (!PlayerSettings::player1) PlayerSettings::init();
    }

    void TearDown() override {
        displaykit::Mixer::stopAll();
        if (game && game->get_parent()) game->get_parent()->removeChild(game.get());
        game = nullptr;
        PixG::staticInit();
        displaykit::Lib::resetForTests();
        Paths::initStatics();
        Conductor::initStatics();
        PlayState::initStatics();
    }

    void setOption(const char* key, Dynamic value) { PixG::save->data.set(key, std::move(value)); }

    // One frame event ms after the previous one.
    void frame(int ms = 8) {
        now += ms;
        game->onEnterFrame();
    }
    void frames(int n, int ms = 8) {
        for (int i = 0; i < n; i++) frame(ms);
    }
    // One frame event ms after the previous one, the mixer's timeline moved
    // on by as much first, as a device takes it (the count-in keeps time on
    // that timeline).
    void heardFrame(int ms) {
        displaykit::Mixer::advance(int(displaykit::Mixer::msToFrames(ms)));
        frame(ms);
    }
    void heardFrames(int n, int ms) {
        for (int i = 0; i < n; i++) heardFrame(ms);
    }

    // The chart handed over as a menu does, and the play state made current
    // (its create runs in the next step, of firstStepMs). Drawing a whole
    // stage in software is slow, so the state is drawn only when the test
    // asks for it.
    std::shared_ptr<PlayState> play(const Dynamic& song, bool story = false, int week = 1,
                                    bool draws = false) {
        PlayState::SONG = song;
        PlayState::isStoryMode = story;
        PlayState::storyWeek = week;
        Paths::setCurrentLevel("week" + std::to_string(week));
        auto state = make<PlayState>();
        state->visible = draws;
        PixG::switchState(state);
        frame(9);
        firstStepMs = PixG::elapsed * 1000;
        return state;
    }
    double firstStepMs = 0;

    // Whether a sound of the front end plays the asset.
    static bool playing(const std::string& id) {
        auto wanted = displaykit::Assets::getSound(id);
        for (const auto& s : PixG::sound->list->members)
            if (s && s->get_playing() && s->_sound == wanted) return true;
        return false;
    }
};

}  // namespace playtest
