// The game object's frame: fixed steps against the accumulator cap, the
// variable step, and the debugger's pause flags.
#include "CoreTestSupport.h"
#include "VCRFrontEnd.h"

using namespace coretest;

namespace {
// Update steps the current state ran during one frame of ms milliseconds.
int stepsIn(GameTest& t, std::shared_ptr<RecordingState> s, void (GameTest::*frame)(int), int ms) {
    // The state's own counter is compared before and after, which works for any number of steps,
    // none included.
    int before = s->updates;
    (t.*frame)(ms);
    return s->updates - before;
}
}  // namespace

// Making frame public here lets the tests take its address and hand it to stepsIn, which is not a
// member of the fixture.
class GameLoopTest : public GameTest {
public:
    using GameTest::frame;
};

TEST_F(GameLoopTest, ConstructionDefaultsToStageSizeAndBaseState) {
    game = make<PixGame>();
    displaykit::Lib::current()->addChild(game);
    EXPECT_EQ(PixG::width, 1280);
    EXPECT_EQ(PixG::height, 720);
    EXPECT_EQ(PixG::updateFramerate, 60);
    EXPECT_EQ(PixG::drawFramerate, 60);
    EXPECT_EQ(PixG::initialZoom, 1.0);
    EXPECT_EQ(game->_initialState, &PixState::staticClass());
    // Not told to skip it, the game shows the splash first and then the initial state.
    EXPECT_EQ(PixSplash::nextState, &PixState::staticClass());
    EXPECT_EQ(PixG::get_state()->pixClass().name(), "pix.system.PixSplash");
    // One step is 1000 / 60 = 16.6667 ms, and the cap is two draw frames less one millisecond:
    // 2000 / 60 - 1 = 32.3333.
    EXPECT_NEAR(game->_stepMS, 16.6667, 1e-3);
    EXPECT_NEAR(game->_maxAccumulation, 32.3333, 1e-3);
}

TEST_F(GameLoopTest, EveryTwentyThirdEightMillisecondFrameRunsNoStepAt120) {
    start(&RecordingState::staticClass(), 120, 120);
    auto s = current();
    ASSERT_TRUE(s);
    EXPECT_NEAR(game->_maxAccumulation, 15.6667, 1e-3);
    // A step is 8.3333 ms, so each 8 ms frame falls a third of a millisecond behind. A frame
    // capped at 15.6667 leaves 7.3333 after its step, and the 22nd leaves 0.3333. The 23rd then
    // only draws level with a step and runs none, and the following frame is capped again, which
    // restarts the cycle.
    for (int k = 1; k <= 230; k++) {
        int steps = stepsIn(*this, s, &GameLoopTest::frame, 8);
        ASSERT_EQ(steps, k % 23 == 0 ? 0 : 1) << "frame " << k;
    }
    // Every frame draws once, stepped or not.
    EXPECT_EQ(s->draws, 230);
}

TEST_F(GameLoopTest, LateFrameRunsOneCappedStep) {
    start();
    auto s = current();
    // The 500 ms are cut to 32.3333; one step leaves 15.6667, too little for a second.
    EXPECT_EQ(stepsIn(*this, s, &GameLoopTest::frame, 500), 1);
    EXPECT_NEAR(PixG::elapsed, 1.0 / 60, 1e-12);
    EXPECT_LT(game->_accumulator, game->_stepMS);
}

TEST_F(GameLoopTest, LowerDrawRateAllowsSeveralStepsPerFrame) {
    start(&RecordingState::staticClass(), 60, 30);
    EXPECT_NEAR(game->_maxAccumulation, 2000.0 / 30 - 1, 1e-9);
    auto s = current();
    // The cap is now 65.6667 ms: three steps use 50 and the remaining 15.6667 is short of a
    // fourth.
    EXPECT_EQ(stepsIn(*this, s, &GameLoopTest::frame, 500), 3);
}

TEST_F(GameLoopTest, NegativeUpdateRateIsStoredButStepsByItsSize) {
    start();
    EXPECT_EQ(PixG::set_updateFramerate(-30), -30);
    EXPECT_EQ(PixG::updateFramerate, -30);
    // The step length uses the size of the rate, 1000 / 30 = 33.3333 ms, so time never runs
    // backwards.
    EXPECT_NEAR(game->_stepMS, 33.3333, 1e-3);
    EXPECT_NEAR(game->_stepSeconds, 0.0333333, 1e-6);
}

TEST_F(GameLoopTest, VariableStepIsFrameTimeCappedByMaxElapsedTimesTimeScale) {
    start();
    auto s = current();
    PixG::fixedTimestep = false;
    struct Case {
        int frameMs;
        double timeScale;
        double elapsed;
    } cases[] = {{500, 1, 0.1}, {500, 2, 0.2}, {20, 1, 0.02}, {20, 2, 0.04}, {0, 1, 0}};
    // Both the frame time and the cap are scaled: 500 ms at scale 2 would be 1.0 but stops at 0.1
    // x 2 = 0.2, while 20 ms gives 0.04. A frame of 0 ms still runs one update.
    for (const auto& c : cases) {
        PixG::timeScale = c.timeScale;
        EXPECT_EQ(stepsIn(*this, s, &GameLoopTest::frame, c.frameMs), 1);
        EXPECT_DOUBLE_EQ(PixG::elapsed, c.elapsed) << c.frameMs << " ms at " << c.timeScale;
        EXPECT_DOUBLE_EQ(s->elapsedSeen.back(), c.elapsed);
    }
}

TEST_F(GameLoopTest, FixedStepElapsedFollowsTimeScale) {
    start();
    auto s = current();
    PixG::timeScale = 0.5;
    frame(17);
    // Time scale changes the elapsed time handed to the state, here half of 1/60, and not the
    // length of a step.
    EXPECT_DOUBLE_EQ(s->elapsedSeen.back(), 0.5 / 60);
}

TEST_F(GameLoopTest, PausedVcrFreezesFramesUntilAStepIsRequested) {
    start();
    auto s = current();
    // The flag is set directly instead of through pause, which would also show the cursor.
    PixG::vcr->paused = true;
    frame(17);
    frame(17);
    EXPECT_EQ(s->updates, 0);
    EXPECT_EQ(s->draws, 0);

    // A request is good for one frame: the frame clears it, and the next one is frozen again.
    PixG::vcr->stepRequested = true;
    frame(17);
    EXPECT_EQ(s->updates, 1);
    EXPECT_EQ(s->draws, 1);
    EXPECT_FALSE(PixG::vcr->stepRequested);

    frame(17);
    EXPECT_EQ(s->draws, 1);
}

TEST_F(GameLoopTest, PausedVcrStillAppliesAPendingSwitch) {
    start();
    PixG::vcr->paused = true;
    auto next = recording("next");
    PixG::switchState(next);
    // A pending switch lets this one frame through despite the pause, so the new state is created
    // and drawn once.
    frame(17);
    EXPECT_EQ(PixG::get_state(), next);
    EXPECT_EQ(next->creates, 1);
    // With the switch done the game is frozen again.
    frame(17);
    EXPECT_EQ(next->draws, 1);
}

TEST_F(GameLoopTest, SwipesAreEmptiedAtTheEndOfEveryStep) {
    start();
    // Null entries are enough, as only the length of the list is checked.
    PixG::swipes.push_back(nullptr);
    PixG::swipes.push_back(nullptr);
    frame(17);
    EXPECT_TRUE(PixG::swipes.empty());
}
