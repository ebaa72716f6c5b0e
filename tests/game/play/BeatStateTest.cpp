// Steps and beats of the beat-aware bases against the conductor's clock and
// tempo map, the hooks each base calls and the controls they hand out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SaveTestSupport.h"
#include "BeatState.h"
#include "BeatSubstate.h"
#include "BlankState.h"
#include "Conductor.h"
#include "PixFunction.h"
#include "PixReflect.h"
#include "PlayerSettings.h"
#include "RunningGameTest.h"
#include "TransitionData.h"

namespace {

// Records the step at which each hook ran. The beats list holds curStep too, not curBeat, so
// reaching beat 1 is noted as 4.
class ProbeState : public BeatState {
public:
    std::vector<int> steps, beats;
    void stepHit() override {
        steps.push_back(curStep);
        // The base's stepHit is what calls beatHit on steps divisible by four; without this call
        // the beats list would stay empty during updates.
        BeatState::stepHit();
    }
    void beatHit() override { beats.push_back(curStep); }
};

// Has no step list, as only the beat hook is of interest here. The create override counts its
// calls and still runs the base's work.
class ProbeSubstate : public BeatSubstate {
public:
    std::vector<int> beats;
    int created = 0;
    void beatHit() override { beats.push_back(curStep); }
    void create() override {
        created++;
        BeatSubstate::create();
    }
};

// One operation called by name: the clock it runs at, its arguments and what it leaves behind.
template <class S>
struct ByName {
    // Also the name looked up on the object, and the label shown when a check of the row fails.
    const char* name;
    double clock;
    int curStep;  // set before the call
    PixFunction::Args args;
    std::function<void(S&)> check;
};

// All rows run on the same object in table order, so recorded lists grow from row to row and a
// row's expectation includes what the earlier ones left. Moving or adding a row changes the
// expected lists after it.
template <class S>
void callEachByName(const std::shared_ptr<S>& s, const std::vector<ByName<S>>& table) {
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const Dynamic fn = PixReflect::getProperty(Dynamic(s), row.name);
        // A fatal failure here ends only this helper; the test that called it carries on.
        ASSERT_TRUE(PixFunction::isFunction(fn));
        Conductor::songPosition = row.clock;
        // Set directly, without an update, so that the called operation alone decides what is
        // computed or reported from it.
        s->curStep = row.curStep;
        PixFunction::call(fn, row.args);
        row.check(*s);
    }
}

class BeatStateTest : public RunningGameTest {
protected:
    void SetUp() override {
        RunningGameTest::SetUp();
        // Tempo, clock and tempo map are statics; they are reset before the game starts and again
        // after each test.
        Conductor::initStatics();
        startGame(&BlankState::staticClass());
    }
    void TearDown() override {
        Conductor::initStatics();
        RunningGameTest::TearDown();
    }
    template <class S>
    static void at(S& s, double position) {
        // The clock is set by hand and update gets no elapsed time, so the step follows from the
        // song position alone.
        Conductor::songPosition = position;
        s.update(0);
    }
};

TEST_F(BeatStateTest, StepsAndBeatsFollowTheClock) {
    Conductor::changeBPM(100);
    struct Case {
        double from, to;
        int step, beat;
        std::vector<int> steps, beats;
    };
    // At 100 bpm a beat is 600 ms and a step 150 ms. Steps and beats round down, also below zero:
    // -750 ms is step -5, and -5 / 4 gives beat -2. Negative steps are not reported either.
    const std::vector<Case> cases = {
        {0, 0, 0, 0, {}, {}},       {0, 150, 1, 0, {1}, {}},    {0, 600, 4, 1, {4}, {4}},
        {0, -750, -5, -2, {}, {}},  {450, 1350, 9, 2, {9}, {}},  // 3 to 9 in one update: only the step
                                                                 // reached
        {1350, 750, 5, 1, {5}, {}},                              // a jump back reports the new step
        {150, 0, 0, 0, {}, {}},                                  // step 0 is never reported
    };
    for (const auto& c : cases) {
        auto s = make<ProbeState>();
        at(*s, c.from);
        // Getting to the starting position may itself report a step, as 450 ms does with step 3;
        // only the second move is judged.
        s->steps.clear();
        s->beats.clear();
        at(*s, c.to);
        EXPECT_EQ(s->curStep, c.step) << c.from << " -> " << c.to;
        EXPECT_EQ(s->curBeat, c.beat) << c.from << " -> " << c.to;
        EXPECT_EQ(s->steps, c.steps) << c.from << " -> " << c.to;
        EXPECT_EQ(s->beats, c.beats) << c.from << " -> " << c.to;
    }
}

TEST_F(BeatStateTest, ATempoChangeAppliesAtItsTimeInAStateAndAfterItInASubstate) {
    // At 200 bpm a step is 75 ms, so 4800 ms is step 64 by plain division, while the map puts step
    // 32 there. At exactly 4800 the state already uses the entry and the substate does not; one
    // step later both give 32 + 1.
    Conductor::changeBPM(200);
    Conductor::bpmChangeMap = {{32, 4800.0, 200}};
    auto state = make<ProbeState>();
    auto sub = make<ProbeSubstate>();
    at(*state, 4800);
    at(*sub, 4800);
    EXPECT_EQ(state->curStep, 32);
    EXPECT_EQ(sub->curStep, 64);
    at(*state, 4875);
    at(*sub, 4875);
    EXPECT_EQ(state->curStep, 33);
    EXPECT_EQ(sub->curStep, 33);
    // The last entry in force wins.
    Conductor::bpmChangeMap = {{32, 4800.0, 200}, {64, 7200.0, 200}};
    at(*state, 7200);
    EXPECT_EQ(state->curStep, 64);
}

TEST_F(BeatStateTest, ASubstateReportsOnlyBeats) {
    Conductor::changeBPM(100);
    auto sub = make<ProbeSubstate>();
    // Starts on step 7, so that the next update crosses onto step 8, a multiple of four, and step
    // 9 after it is none.
    at(*sub, 7 * 150);
    sub->beats.clear();
    at(*sub, 8 * 150);
    EXPECT_EQ(sub->beats, (std::vector<int>{8}));
    at(*sub, 9 * 150);
    EXPECT_EQ(sub->beats, (std::vector<int>{8}));
    // Step -4 is divisible by four, yet no beat is reported before the song's start.
    at(*sub, -4 * 150);
    EXPECT_EQ(sub->beats, (std::vector<int>{8}));
}

TEST_F(BeatStateTest, ControlsArePlayerOnes) {
    // The controls belong to player one, who exists only after this call.
    PlayerSettings::init();
    auto state = make<ProbeState>();
    auto sub = make<ProbeSubstate>();
    ASSERT_NE(PlayerSettings::player1, nullptr);
    EXPECT_EQ(state->get_controls(), PlayerSettings::player1->controls);
    EXPECT_EQ(sub->get_controls(), PlayerSettings::player1->controls);
}

// Both bases answer create, update, updateCurStep, updateBeat, stepHit and
// beatHit by name, and a subclass's overrides are what the names reach.
TEST_F(BeatStateTest, TheBasesOperationsAnswerByName) {
    Conductor::changeBPM(100);  // a step is 150 ms
    TraceCapture traces;
    using V = std::vector<int>;
    auto state = make<ProbeState>(make<TransitionData>());
    // Each operation does only its own part: updateCurStep turns 1350 ms into step 9 and leaves
    // the beat at 0, updateBeat then makes 9 / 4 into 2. Called directly, beatHit records step 3
    // although it is no beat. The final update goes from step 8 to 12, so it reports both a step
    // and a beat.
    callEachByName<ProbeState>(
        state, {
                   {"create", 0, 0, {}, [&](ProbeState&) { EXPECT_TRUE(traces.any("reg ")); }},
                   {"updateCurStep", 1350, 0, {}, [](ProbeState& p) {
                        EXPECT_EQ(p.curStep, 9);
                        EXPECT_EQ(p.curBeat, 0);
                    }},
                   {"updateBeat", 1350, 9, {}, [](ProbeState& p) { EXPECT_EQ(p.curBeat, 2); }},
                   {"stepHit", 0, 8, {}, [](ProbeState& p) {
                        EXPECT_EQ(p.steps, V{8});
                        EXPECT_EQ(p.beats, V{8});
                    }},
                   {"beatHit", 0, 3, {}, [](ProbeState& p) { EXPECT_EQ(p.beats, (V{8, 3})); }},
                   {"update", 1800, 8, {Dynamic(0.0)}, [](ProbeState& p) {
                        EXPECT_EQ(p.curStep, 12);
                        EXPECT_EQ(p.curBeat, 3);
                        EXPECT_EQ(p.steps, (V{8, 12}));
                        EXPECT_EQ(p.beats, (V{8, 3, 12}));
                    }},
               });

    auto sub = make<ProbeSubstate>();
    // The same operations on a substate: stepHit on step 8 passes on to beatHit, and update
    // recomputes step 12 from 1800 ms before it reports.
    callEachByName<ProbeSubstate>(
        sub, {
                 {"create", 0, 0, {}, [](ProbeSubstate& p) { EXPECT_EQ(p.created, 1); }},
                 {"updateCurStep", 1350, 0, {}, [](ProbeSubstate& p) { EXPECT_EQ(p.curStep, 9); }},
                 {"updateBeat", 1350, 9, {}, [](ProbeSubstate& p) { EXPECT_EQ(p.curBeat, 2); }},
                 {"stepHit", 0, 8, {}, [](ProbeSubstate& p) { EXPECT_EQ(p.beats, V{8}); }},
                 {"beatHit", 0, 5, {}, [](ProbeSubstate& p) { EXPECT_EQ(p.beats, (V{8, 5})); }},
                 {"update", 1800, 8, {Dynamic(0.0)}, [](ProbeSubstate& p) {
                      EXPECT_EQ(p.curStep, 12);
                      EXPECT_EQ(p.beats, (V{8, 5, 12}));
                  }},
             });
}

}  // namespace
