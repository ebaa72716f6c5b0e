// Set-up of the tests of the song's end, the intros, the pause and game-over
// screens and the side screens: the play state's fixture (generated assets, a
// game driven by a hand-moved clock) run inside a working directory of its own
// (the replay folder is relative to it), with keys pressed between frames and
// the score table, week unlocks and transitions put back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "SaveTestSupport.h"
#include "PlayTestSupport.h"
#include "Highscore.h"
#include "PixInput.h"
#include "PixKey.h"
#include "PixKeyboard.h"
#include "PixTimerManager.h"
#include "StoryMenuState.h"
#include "displaykit/sound/Mixer.h"

namespace playend {

class PlayEndTest : public playtest::PlayTest {
protected:
    std::unique_ptr<TempCwd> cwd;
    std::vector<bool> savedWeeks;

    void SetUp() override {
        cwd = std::make_unique<TempCwd>();
        savedWeeks = StoryMenuState::weekUnlocked;
        Highscore::initStatics();
        PixTransitionableState::skipNextTransIn = false;
        PixTransitionableState::skipNextTransOut = false;
        PlayTest::SetUp();
        // One update step per frame, as after the first song.
        PixG::fixedTimestep = false;
        // A save slot of the test's own, so that flushes can be read back.
        PixG::save = make<PixSave>();
        freshSlot();
    }
    // Binds the save to a slot nothing was stored in yet (a case of its own,
    // since an unlock once stored stays).
    void freshSlot() {
        static int counter = 0;
        PixG::save->bind("playend_" + std::to_string(::getpid()) + "_" + std::to_string(counter++),
                         std::string("playendtests"));
        PixG::save->data = Dynamic::record();
    }
    // What the save slot's storage holds (null before the first flush).
    Dynamic stored() const {
        const std::string file = PixG::save->_sharedObject->filePath();
        if (!std::filesystem::exists(file)) return nullptr;
        return Dynamic::parseJson(readText(file));
    }
    void TearDown() override {
        PlayTest::TearDown();
        StoryMenuState::weekUnlocked = savedWeeks;
        Highscore::initStatics();
        PixTransitionableState::skipNextTransIn = false;
        PixTransitionableState::skipNextTransOut = false;
        cwd.reset();
    }

    // One frame of ms milliseconds; the mixer plays as long, so sounds finish
    // and report their completion.
    void frame(int ms = 8) {
        displaykit::Mixer::advance(int(displaykit::Mixer::msToFrames(ms)));
        PlayTest::frame(ms);
    }
    void frames(int n, int ms = 8) {
        for (int i = 0; i < n; i++) frame(ms);
    }
    // Frames until the condition holds; false when it still fails after maxFrames.
    template <class F>
    bool until(F&& condition, int maxFrames = 2000, int ms = 8) {
        for (int i = 0; i < maxFrames; i++) {
            if (condition()) return true;
            frame(ms);
        }
        return condition();
    }

    // Keys go down before the next frame and up after it: one step sees them
    // just pressed together.
    void press(std::initializer_list<int> codes, int ms = 8) {
        for (int c : codes) PixG::keys->getKey(c)->press();
        frame(ms);
        for (int c : codes) PixG::keys->getKey(c)->release();
        frame(ms);
    }

    // The state the game switches to at its next step (null when none).
    std::shared_ptr<PixState> requested() const {
        return game->_requestedState != game->_state ? game->_requestedState : nullptr;
    }
    template <class T>
    bool requestedIs() const {
        return std::dynamic_pointer_cast<T>(requested()) != nullptr;
    }
    template <class T>
    static std::shared_ptr<T> memberOf(const std::shared_ptr<PixGroup>& group) {
        for (const auto& m : group->members)
            if (auto t = std::dynamic_pointer_cast<T>(m)) return t;
        return nullptr;
    }
    static bool isMember(const std::shared_ptr<PixGroup>& group, const std::shared_ptr<PixBasic>& object) {
        for (const auto& m : group->members)
            if (m == object) return true;
        return false;
    }
    // How many sounds of the front end (the music slot included) play the asset.
    static int playingCount(const std::string& id) {
        auto wanted = displaykit::Assets::getSound(id);
        int n = 0;
        for (const auto& s : PixG::sound->list->members)
            if (s && s->get_playing() && s->_sound == wanted) n++;
        if (auto m = PixG::sound->music; m && m->get_playing() && m->_sound == wanted) n++;
        return n;
    }
    static bool musicPlays(const std::string& id) {
        auto m = PixG::sound->music;
        return m && m->get_playing() && m->_sound == displaykit::Assets::getSound(id);
    }
};

}  // namespace playend
