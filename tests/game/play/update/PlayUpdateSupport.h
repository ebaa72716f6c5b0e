// Set-up of the play-frame tests: the play state's fixture (generated assets,
// a game on a hand-moved clock) stepped 10 ms at a time with the mixer moved
// along, so the song clock lands on whole milliseconds and the instrumental
// keeps time with it; keys go in as the platform's keyboard events, and the
// trace lines can be read back.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayTestSupport.h"
#include "Conductor.h"
#include "PixG.h"
#include "PixTrace.h"
#include "PlayState.h"
#include "displaykit/events/KeyboardEvent.h"
#include "displaykit/display/Lib.h"
#include "displaykit/sound/Mixer.h"
#include "displaykit/display/Stage.h"

namespace playupdate {

using playtest::N;

// Arrow key codes of the default key scheme.
constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40;
constexpr int kLaneKey[4] = {kLeft, kDown, kUp, kRight};

class PlayUpdateTest : public playtest::PlayTest {
protected:
    std::vector<std::string> traces;

    void SetUp() override {
        PlayTest::SetUp();
        if (IsSkipped()) return;
        PixG::fixedTimestep = false;
        wasSilent = PixTrace::silent();
        PixTrace::setSilent(false);
        PixTrace::setHandler([this](const std::string& m, const PixTracePos&) { traces.push_back(m); });
    }
    void TearDown() override {
        PixTrace::setHandler(nullptr);
        PixTrace::setSilent(wasSilent);
        PlayTest::TearDown();
    }

    bool traced(const std::string& line) const {
        for (const auto& t : traces)
            if (t == line) return true;
        return false;
    }

    // A key goes down or up between steps.
    static void key(int code, bool down) {
        displaykit::KeyboardEvent e(
            down ? displaykit::KeyboardEvent::KEY_DOWN : displaykit::KeyboardEvent::KEY_UP, true, false, 0,
            static_cast<uint32_t>(code));
        displaykit::Lib::stage()->dispatchEvent(e);
    }

    // One update step of ms, the mixer moved by as much of audio first.
    void step(int ms = 10) {
        mixed += ms;
        const int64_t target = displaykit::Mixer::msToFrames(mixed);
        displaykit::Mixer::advance(static_cast<int>(target - mixedFrames));
        mixedFrames = target;
        frame(ms);
    }
    // Steps until the clock reads t (a multiple of 10 at or after the clock).
    void stepTo(double t) {
        for (int guard = 0; Conductor::songPosition < t - 1e-9; ++guard) {
            if (guard > 2000) {
                ADD_FAILURE() << "the clock stays at " << Conductor::songPosition << " short of " << t;
                return;
            }
            step();
        }
    }

    // The chart's state past its count-in, with the song started at clock 0.
    std::shared_ptr<PlayState> start(const Dynamic& song) {
        auto s = play(song);
        Conductor::songPosition = -10;
        step();
        return s;
    }

    // Presses the keys so that the judging step's clock is t, then lets them go.
    void pressAt(double t, const std::vector<int>& codes) {
        stepTo(t - 10);
        for (int c : codes) key(c, true);
        step();
        for (int c : codes) key(c, false);
        step();
    }

    // A chart of one player section (120 bpm: a beat is 500 ms, a step 125 ms).
    static Dynamic playerChart(const std::vector<N>& notes, const std::string& song = "Dudivadaz") {
        return playtest::chart(song, 120, {{true, notes}, {true, {}}, {true, {}}});
    }

private:
    bool wasSilent = true;
    double mixed = 0;
    int64_t mixedFrames = 0;
};

}  // namespace playupdate
