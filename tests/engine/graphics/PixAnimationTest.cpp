/*
 * Checks a single animation's timing and play state, with frames 4, 5 and 6 of an eight-frame
 * sprite as the usual list. The fixture builds the sprite and records its callbacks as text
 * events; the playing helper adds and starts "a" and empties that record, so a test sees just what
 * its own calls caused. Elapsed time gathers on a timer, and one step is taken for each delay of 1
 * / frameRate that it exceeds. Positions 0 to 2 in curFrame therefore stand for frames 4 to 6 in
 * the events.
 */
#include <cmath>

#include "AnimationTestSupport.h"
#include "PixG.h"
#include "PixRandom.h"

namespace {

class PixAnimationTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        sprite = spriteWithCount(8);
        record(sprite);
    }
    // Adds and plays "a" over frames 4, 5, 6 and clears the recorded events.
    std::shared_ptr<PixAnimation> playing(double rate, bool looped = true, bool reversed = false,
                                          int frame = 0) {
        sprite->animation->add("a", {4, 5, 6}, rate, looped);
        sprite->animation->play("a", false, reversed, frame);
        events.clear();
        return sprite->animation->getByName("a");
    }
    PixSprite::Ptr sprite;
};

TEST_F(PixAnimationTest, WithoutAFrameRateItFinishesAtOnceAndNeverMoves) {
    auto anim = make<PixAnimation>(sprite->animation.get(), std::string("still"),
                                   std::make_shared<std::vector<int>>(std::vector<int>{4, 5, 6}));
    EXPECT_EQ(anim->frameRate, 0);
    EXPECT_EQ(anim->delay, 0);
    EXPECT_TRUE(anim->finished);
    EXPECT_TRUE(anim->paused);
    // Entered in the map by hand, since this animation was built directly; play looks it up by
    // name there.
    sprite->animation->_animations["still"] = anim;
    sprite->animation->play("still");
    EXPECT_TRUE(anim->finished);
    EXPECT_EQ(anim->curFrame, 0);
    EXPECT_EQ(sprite->animation->frameIndex, 4);
    // The finish notice comes twice: from the start position and from play itself.
    EXPECT_EQ(events, (std::vector<std::string>{"frame still 0 4", "finish still", "finish still"}));
    events.clear();
    sprite->animation->update(10);
    EXPECT_TRUE(events.empty());

    struct Case {
        double rate, delay;
    };
    // The delay is 1 / rate for a positive rate; a negative rate or NaN gives 0, which means no
    // stepping.
    for (auto c : {Case{24, 1.0 / 24}, Case{-5, 0}, Case{NAN, 0}, Case{0.5, 2}}) {
        anim->set_frameRate(c.rate);
        EXPECT_DOUBLE_EQ(anim->delay, c.delay) << c.rate;
    }
}

TEST_F(PixAnimationTest, OneLongUpdateStepsSeveralFramesAndKeepsTheRest) {
    auto anim = playing(10);
    // Three delays of 0.1 fit into 0.35, so the list runs 1, 2 and round to 0, and 0.05 waits for
    // the next update.
    sprite->animation->update(0.35);
    EXPECT_EQ(events, (std::vector<std::string>{"frame a 1 5", "frame a 2 6", "frame a 0 4"}));
    EXPECT_EQ(anim->curFrame, 0);
    EXPECT_NEAR(anim->_frameTimer, 0.05, 1e-9);
    EXPECT_FALSE(anim->finished);

    // A timer exactly equal to the delay does not step.
    anim->play(true);
    events.clear();
    sprite->animation->update(0.1);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(anim->curFrame, 0);
}

TEST_F(PixAnimationTest, ANonLoopingAnimationFinishesOneStepAfterItsLastFrame) {
    auto anim = playing(10, false);
    // The third step has no entry to go to: it reports position 2 a second time and then finishes.
    sprite->animation->update(0.35);
    EXPECT_EQ(events, (std::vector<std::string>{"frame a 1 5", "frame a 2 6", "frame a 2 6", "finish a"}));
    EXPECT_TRUE(anim->finished);
    EXPECT_TRUE(sprite->animation->get_finished());
    events.clear();
    sprite->animation->update(1);
    EXPECT_TRUE(events.empty());

    // Backwards: 2, 1, 0, then finished on 0.
    anim = playing(10, false, true);
    EXPECT_EQ(anim->curFrame, 2);
    sprite->animation->update(0.35);
    EXPECT_EQ(events, (std::vector<std::string>{"frame a 1 5", "frame a 0 4", "frame a 0 4", "finish a"}));
    EXPECT_EQ(anim->curFrame, 0);
}

TEST_F(PixAnimationTest, StartPositionsCountInThePlayingDirection) {
    struct Case {
        bool reversed;
        int frame, position;
    };
    // A reversed start counts from the end, so frame 0 becomes position 2 and frame 1 becomes 1; a
    // start past the end, 10, is held at 2.
    for (auto c : {Case{true, 0, 2}, Case{true, 1, 1}, Case{false, 10, 2}, Case{false, 1, 1}}) {
        auto anim = playing(10, true);
        anim->play(true, c.reversed, c.frame);
        EXPECT_EQ(anim->curFrame, c.position) << c.reversed << " " << c.frame;
        EXPECT_EQ(anim->reversed, c.reversed);
    }
    PixG::random->set_initialSeed(7);
    std::vector<int> seen(3, 0);
    auto anim = playing(10);
    for (int i = 0; i < 60; i++) {
        // A start of -1 picks a random position; the product below is above 0 only if each of the
        // three came up at least once.
        anim->play(true, false, -1);
        ASSERT_GE(anim->curFrame, 0);
        ASSERT_LE(anim->curFrame, 2);
        seen[anim->curFrame]++;
    }
    EXPECT_GT(seen[0] * seen[1] * seen[2], 0);
}

TEST_F(PixAnimationTest, PlayResumesARunningAnimationUnlessForcedOrTurned) {
    auto anim = playing(10);
    sprite->animation->update(0.15);
    anim->pause();
    anim->play();
    EXPECT_FALSE(anim->paused);
    EXPECT_EQ(anim->curFrame, 1);
    EXPECT_NEAR(anim->_frameTimer, 0.05, 1e-9);

    // A change of direction restarts even without force, from the last entry and with the timer at
    // 0.
    anim->play(false, true);
    EXPECT_TRUE(anim->reversed);
    EXPECT_EQ(anim->curFrame, 2);
    EXPECT_EQ(anim->_frameTimer, 0);

    anim->restart();
    EXPECT_TRUE(anim->reversed);
    EXPECT_EQ(anim->curFrame, 2);
}

TEST_F(PixAnimationTest, ResetFinishAndReverse) {
    auto anim = playing(10);
    sprite->animation->update(0.15);
    events.clear();
    anim->reset();
    EXPECT_EQ(anim->curFrame, 0);
    EXPECT_TRUE(anim->finished);
    EXPECT_TRUE(anim->paused);
    EXPECT_EQ(events, (std::vector<std::string>{"frame a 0 4", "finish a"}));

    anim->finish();
    EXPECT_EQ(anim->curFrame, 2);

    // Ended: reverse starts it again from the last entry, backwards.
    anim = playing(10, false);
    sprite->animation->update(0.35);
    ASSERT_TRUE(anim->finished);
    anim->reverse();
    EXPECT_TRUE(anim->reversed);
    EXPECT_FALSE(anim->finished);
    EXPECT_EQ(anim->curFrame, 2);

    // Running: only the direction of the next steps changes.
    anim = playing(10);
    sprite->animation->update(0.15);
    anim->reverse();
    EXPECT_EQ(anim->curFrame, 1);
    // The 0.05 left from the first update plus 0.1 passes one delay, giving a single step back
    // from 1 to 0.
    sprite->animation->update(0.1);
    EXPECT_EQ(anim->curFrame, 0);
}

TEST_F(PixAnimationTest, CloneSharesTheFrameListButNotThePlayState) {
    auto anim = playing(12, false);
    anim->flipX = true;
    sprite->animation->update(0.1);
    auto other = make<PixAnimationController>(nullptr);
    auto copy = std::static_pointer_cast<PixAnimation>(anim->clone(other.get()));
    EXPECT_EQ(copy->parent, other.get());
    EXPECT_EQ(copy->name, anim->name);
    EXPECT_EQ(copy->frameRate, 12);
    EXPECT_FALSE(copy->looped);
    EXPECT_TRUE(copy->flipX);
    EXPECT_EQ(copy->curFrame, 0);
    EXPECT_TRUE(copy->paused);
    // Both animations hold the same list object, so an entry added through the copy shows up in
    // the first one.
    copy->frames->push_back(7);
    EXPECT_EQ(framesOf(anim), (std::vector<int>{4, 5, 6, 7}));

    anim->destroy();
    EXPECT_EQ(anim->frames, nullptr);
    EXPECT_FALSE(anim->name.has_value());
    EXPECT_EQ(anim->parent, nullptr);
}

}  // namespace
