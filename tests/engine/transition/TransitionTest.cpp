// The transition sub-state and the effect base: end statuses, the delayed
// one-shot finish, the finish-callback property and destruction.
#include "PixTimer.h"
#include "PixTimerManager.h"
#include "TransitionFade.h"
#include "TransitionTestSupport.h"
#include "TransitionTiles.h"

using namespace transtest;

// The running game is needed because the delayed finish is a timer, which moves forward as frames
// pass.
class TransitionTest : public TransitionGameTest {};

TEST_F(TransitionTest, StartChoosesTheEndStatus) {
    struct Case {
        int start;
        int end;
    };
    for (Case c : {Case{EffectStatus::IN, EffectStatus::FULL}, Case{EffectStatus::OUT, EffectStatus::EMPTY},
                   Case{EffectStatus::FULL, EffectStatus::EMPTY},
                   Case{EffectStatus::NONE, EffectStatus::EMPTY}, Case{7, EffectStatus::EMPTY}}) {
        // A new effect for each case, so that _started is seen going from false to true each time.
        auto effect = make<TransitionEffect>(record("fade"));
        EXPECT_FALSE(effect->_started);
        effect->start(c.start);
        EXPECT_TRUE(effect->_started);
        EXPECT_EQ(effect->_endStatus, c.end) << c.start;
    }
}

TEST_F(TransitionTest, FinishComesOneStepAfterTheMotionEndsAndRunsTheCallbackOnce) {
    auto effect = make<TransitionEffect>(record("fade"));
    int calls = 0;
    effect->finishCallback = [&calls] { calls++; };
    // The call itself finishes nothing: it leaves the work to a timer, so finished stays false
    // until a frame has run.
    effect->delayThenFinish();
    EXPECT_FALSE(effect->finished);
    frame();
    EXPECT_TRUE(effect->finished);
    EXPECT_EQ(calls, 1);
    // The finish also drops the callback, which releases whatever it captured and leaves nothing
    // to run a second time.
    EXPECT_FALSE(effect->finishCallback);

    // A callback set after the finish is never called.
    effect->finishCallback = [&calls] { calls += 10; };
    // Three more frames would expose a timer that repeats: the count would then leave 1.
    frames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(TransitionTest, FinishWithoutCallbackStillMarksTheEffectFinished) {
    auto effect = make<TransitionEffect>(record("fade"));
    // The null stands in the timer's place, so the finish must not depend on its argument.
    effect->onFinish(nullptr);
    EXPECT_TRUE(effect->finished);
}

TEST_F(TransitionTest, FinalDelayHoldsTheFinishBack) {
    auto effect = make<TransitionEffect>(record("fade"));
    effect->_finalDelayTime = 0.05;  // three steps of 1/60 s
    effect->delayThenFinish();
    // Two steps make 0.033 s, short of 0.05, and four make 0.067 s, past it. The third lands on
    // the limit itself, where rounding could decide, so nothing is checked there.
    frames(2);
    EXPECT_FALSE(effect->finished);
    frames(2);
    EXPECT_TRUE(effect->finished);
}

TEST_F(TransitionTest, SubStateHoldsOneEffectOfTheRecordsTypeFixedOnScreen) {
    auto fade = make<Transition>(record("fade", 0.1, 1, 0));
    ASSERT_TRUE(std::dynamic_pointer_cast<TransitionFade>(fade->_effect));
    EXPECT_EQ(fade->length, 1);
    EXPECT_EQ(fade->members[0], fade->_effect);
    // Nothing of its own is drawn: the background is fully transparent.
    EXPECT_EQ(static_cast<uint32_t>(fade->get_bgColor()), 0u);
    auto back = std::static_pointer_cast<TransitionFade>(fade->_effect)->back;
    // A scroll factor of 0 keeps the effect in place on screen however far the camera has
    // scrolled.
    EXPECT_EQ(back->scrollFactor->x, 0);
    EXPECT_EQ(back->scrollFactor->y, 0);

    auto tiles = make<Transition>(record("tiles"));
    auto effect = std::dynamic_pointer_cast<TransitionTiles>(tiles->_effect);
    ASSERT_TRUE(effect);
    auto first = effect->_grpSprites->get_members()[0];
    EXPECT_EQ(first->scrollFactor->x, 0);
    EXPECT_EQ(first->scrollFactor->y, 0);

    // Any other type gives no effect, and the forwarding calls do nothing.
    auto none = make<Transition>(record("none"));
    // With a null effect there is nowhere to keep a callback, so the setter gives back an empty
    // one even when handed a lambda.
    EXPECT_FALSE(none->_effect);
    EXPECT_EQ(none->length, 0);
    none->setStatus(EffectStatus::FULL);
    none->start(EffectStatus::OUT);
    EXPECT_FALSE(none->set_finishCallback([] {}));
    EXPECT_FALSE(none->get_finishCallback());
}

TEST_F(TransitionTest, FinishCallbackPropertyIsTheEffectsAndGoneAfterDestroy) {
    auto t = make<Transition>(record("fade"));
    PixCallback<void()> cb = [] {};
    t->set_finishCallback(cb);
    EXPECT_EQ(t->_effect->finishCallback, cb);
    EXPECT_EQ(t->get_finishCallback(), cb);

    // This pointer keeps the effect alive after the sub-state lets go of it, so its cleared fields
    // can still be read.
    auto effect = t->_effect;
    t->destroy();
    EXPECT_FALSE(t->_effect);
    EXPECT_FALSE(t->get_finishCallback());
    EXPECT_FALSE(effect->finishCallback);
    EXPECT_FALSE(std::static_pointer_cast<TransitionFade>(effect)->back);
    // The effect was destroyed twice (as a member and directly); once more changes nothing.
    effect->destroy();
    t->destroy();
}

TEST_F(TransitionTest, UpdateRunsTheEffectTwicePerStep) {
    auto t = make<Transition>(record("tiles"));
    auto effect = std::static_pointer_cast<TransitionTiles>(t->_effect);
    auto tile = effect->_grpSprites->get_members()[0];
    // A long delay keeps the tile waiting, so that _count is a plain sum of the elapsed time.
    tile->_delay = 10;
    t->start(EffectStatus::IN);
    t->update(0.1);
    // One step of 0.1 s counts as 0.2 s, so a tile inside a Transition waits half its _delay in
    // game time: a delay of 0.3 passes in 0.15 s.
    EXPECT_DOUBLE_EQ(tile->_count, 0.2);
}
