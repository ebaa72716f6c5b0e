// Flicker: toggles on the global timer manager, completion and its order,
// restarts, stopping, endless flickers, the pool and the sprite-helper forwarders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EffectsTestSupport.h"
#include "PixFlicker.h"
#include "PixObject.h"
#include "PixSprite.h"
#include "PixSpriteUtil.h"
#include "PixTimer.h"
#include "PixTimerManager.h"
#include "PixTypedSpriteGroup.h"

namespace {

class PixFlickerTest : public effectstest::EffectsTest {
protected:
    std::vector<std::string> calls;
    std::shared_ptr<PixObject> object = make<PixObject>(0, 0, 10, 10);

    void TearDown() override {
        PixFlicker::_boundObjects.clear();
        effectstest::EffectsTest::TearDown();
    }
    // Advances the global timers by one step.
    void step(double seconds) { PixTimer::globalManager->update(seconds); }
    PixFlicker::Callback noting(const std::string& name) {
        return [this, name](PixFlicker::Ptr f) {
            calls.push_back(name + (PixFlicker::isFlickering(f->object) ? " bound" : " free") +
                            (f->object->visible ? " visible" : " hidden"));
        };
    }
};

}  // namespace

TEST_F(PixFlickerTest, DefaultsToggleTwentyFiveTimesThenCompleteOnceAfterTheLastProgress) {
    auto f = PixFlicker::flicker(object, 1, 0.04, false, true, noting("done"), noting("step"));
    ASSERT_TRUE(PixFlicker::isFlickering(object));
    EXPECT_EQ(f->timer->loops, 25);
    EXPECT_TRUE(object->visible) << "the first toggle comes after one interval";
    step(0.02);
    EXPECT_TRUE(object->visible);
    std::vector<bool> seen;
    for (int i = 0; i < 24; i++) {
        step(0.04);
        seen.push_back(object->visible);
    }
    for (int i = 0; i < 24; i++) EXPECT_EQ(seen[i], i % 2 == 1) << i;
    EXPECT_TRUE(PixFlicker::isFlickering(object));
    step(0.04);
    ASSERT_EQ(calls.size(), 26u);
    EXPECT_EQ(calls[0], "step bound hidden");
    EXPECT_EQ(calls[23], "step bound visible");
    EXPECT_EQ(calls[24], "step bound hidden");
    // The object already has its end visibility, and is still bound, when completion runs.
    EXPECT_EQ(calls[25], "done bound hidden");
    EXPECT_FALSE(PixFlicker::isFlickering(object));
    EXPECT_FALSE(object->visible);
    EXPECT_EQ(f->object, nullptr) << "released into the pool";
    step(0.04);
    EXPECT_EQ(calls.size(), 26u);
}

TEST_F(PixFlickerTest, ALongStepTogglesOnceAndTheCountDecidesTheEnd) {
    PixFlicker::flicker(object, 1, 0.25, true, true, noting("done"), noting("step"));
    step(0.6);  // two periods in one step: one toggle
    EXPECT_FALSE(object->visible);
    step(0.4);  // the fourth loop completes
    EXPECT_EQ(calls,
              (std::vector<std::string>{"step bound hidden", "step bound visible", "done bound visible"}));
    EXPECT_FALSE(PixFlicker::isFlickering(object));
}

TEST_F(PixFlickerTest, RestartRulesForAnObjectThatFlickersAlready) {
    auto first = PixFlicker::flicker(object, 1, 0.25, true, true, noting("first"));
    auto firstTimer = first->timer;
    step(0.25);
    ASSERT_FALSE(object->visible);

    // Without a forced restart: the same flicker, untouched.
    auto same = PixFlicker::flicker(object, 5, 0.5, false, false, noting("ignored"));
    EXPECT_EQ(same, first);
    EXPECT_EQ(first->duration, 1);
    EXPECT_EQ(first->timer, firstTimer);
    EXPECT_FALSE(object->visible);

    // Forced: the object is made visible, the old one released without callback,
    // and a new flicker with a fresh timer runs (the pool hands the instance back).
    auto second = PixFlicker::flicker(object, 0.5, 0.25, false, true, noting("second"));
    EXPECT_TRUE(object->visible);
    EXPECT_FALSE(firstTimer->active);
    EXPECT_NE(second->timer, firstTimer);
    EXPECT_EQ(second->duration, 0.5);
    step(0.25);
    step(0.25);
    EXPECT_EQ(calls, std::vector<std::string>{"second bound hidden"});
    EXPECT_FALSE(object->visible);
}

TEST_F(PixFlickerTest, StopLeavesTheObjectVisibleAndCallsNothing) {
    PixFlicker::flicker(object, 1, 0.25, false, true, noting("done"), noting("step"));
    step(0.25);
    ASSERT_FALSE(object->visible);
    PixFlicker::stopFlickering(object);
    EXPECT_TRUE(object->visible);
    EXPECT_FALSE(PixFlicker::isFlickering(object));
    for (int i = 0; i < 8; i++) step(0.25);
    EXPECT_EQ(calls, std::vector<std::string>{"step bound hidden"});
    EXPECT_TRUE(object->visible);
    PixFlicker::stopFlickering(object);  // nothing runs: a no-op
    PixFlicker::stopFlickering(make<PixObject>());
}

TEST_F(PixFlickerTest, ShortOrNegativeDurationsAndZeroIntervals) {
    // Shorter than the interval: 0 loops, which is endless until stopped.
    auto endless = PixFlicker::flicker(object, 0.1, 0.25, false, true, noting("done"));
    EXPECT_EQ(endless->timer->loops, 0);
    for (int i = 0; i < 40; i++) step(0.25);
    EXPECT_TRUE(PixFlicker::isFlickering(object));
    EXPECT_TRUE(calls.empty());
    PixFlicker::stopFlickering(object);
    EXPECT_TRUE(object->visible);

    // A negative duration counts as its absolute value.
    auto negative = PixFlicker::flicker(object, -1, 0.25);
    EXPECT_EQ(negative->timer->loops, 4);
    for (int i = 0; i < 4; i++) step(0.25);
    EXPECT_FALSE(PixFlicker::isFlickering(object));

    // An interval of 0 or less is the step's elapsed time.
    PixG::elapsed = 0.125;
    for (double interval : {0.0, -1.0}) {
        auto f = PixFlicker::flicker(object, 1, interval);
        EXPECT_EQ(f->interval, 0.125);
        EXPECT_EQ(f->timer->time, 0.125);
        EXPECT_EQ(f->timer->loops, 8);
        PixFlicker::stopFlickering(object);
    }
}

TEST_F(PixFlickerTest, SeveralObjectsAndThePool) {
    auto other = make<PixSprite>();
    auto a = PixFlicker::flicker(object, 0.5, 0.25);
    auto b = PixFlicker::flicker(other, 1, 0.25);
    EXPECT_NE(a, b);
    step(0.25);
    step(0.25);
    EXPECT_FALSE(PixFlicker::isFlickering(object));
    EXPECT_TRUE(PixFlicker::isFlickering(other));
    EXPECT_TRUE(other->visible) << "toggled twice";
    // The freed instance is the next one handed out.
    auto c = PixFlicker::flicker(make<PixObject>(), 1, 0.25);
    EXPECT_EQ(c, a);
    EXPECT_EQ(PixFlicker::_pool->staticClass().name(), "pix.util.PixPool_pix_effects_PixFlicker");
}

TEST_F(PixFlickerTest, ASpriteGroupPassesTheToggleToItsMembers) {
    auto group = make<PixTypedSpriteGroup<PixSprite>>();
    auto member = make<PixSprite>();
    group->add(member);
    PixFlicker::flicker(group, 1, 0.25);
    step(0.25);
    EXPECT_FALSE(group->visible);
    EXPECT_FALSE(member->visible);
}

TEST_F(PixFlickerTest, CallbacksMayStopOrRestartTheFlicker) {
    // A restart from the completion callback keeps the new flicker running.
    PixFlicker::flicker(object, 0.5, 0.25, false, true, [this](PixFlicker::Ptr) {
        PixFlicker::flicker(object, 0.5, 0.25, true, true, noting("again"));
    });
    step(0.25);
    step(0.25);
    ASSERT_TRUE(PixFlicker::isFlickering(object));
    step(0.25);
    step(0.25);
    EXPECT_EQ(calls, std::vector<std::string>{"again bound visible"});
    EXPECT_FALSE(PixFlicker::isFlickering(object));

    // Two flickers whose steps fall together: the first one's progress callback
    // stops the second, whose step of the same frame is then dropped.
    auto other = make<PixObject>();
    PixFlicker::flicker(object, 1, 0.25, false, true, noting("objectDone"),
                        [other](PixFlicker::Ptr) { PixFlicker::stopFlickering(other); });
    PixFlicker::flicker(other, 1, 0.25, false, true, noting("never"),
                        [this](PixFlicker::Ptr) { PixFlicker::stopFlickering(object); });
    step(0.25);
    EXPECT_FALSE(PixFlicker::isFlickering(other));
    EXPECT_TRUE(other->visible);
    EXPECT_TRUE(PixFlicker::isFlickering(object));
    for (int i = 0; i < 3; i++) step(0.25);
    EXPECT_FALSE(PixFlicker::isFlickering(object));
    EXPECT_EQ(calls, (std::vector<std::string>{"again bound visible", "objectDone bound hidden"}));
}

TEST_F(PixFlickerTest, AStateSwitchLeavesARunningFlickerBound) {
    auto f = PixFlicker::flicker(object, 1, 0.25);
    PixTimer::globalManager->clear();
    for (int i = 0; i < 8; i++) step(0.25);
    EXPECT_TRUE(PixFlicker::isFlickering(object));
    EXPECT_EQ(f->object, object);
}

TEST_F(PixFlickerTest, SpriteHelpersForwardToTheFlicker) {
    auto f = PixSpriteUtil::flicker(object, 0.5, 0.25, false, true, noting("done"));
    EXPECT_EQ(PixFlicker::_boundObjects[object], f);
    EXPECT_TRUE(PixSpriteUtil::isFlickering(object));
    EXPECT_EQ(PixSpriteUtil::flicker(object, 2, 1, true, false), f);
    step(0.25);
    EXPECT_EQ(PixSpriteUtil::stopFlickering(object), object);
    EXPECT_FALSE(PixSpriteUtil::isFlickering(object));
    EXPECT_TRUE(object->visible);
    EXPECT_TRUE(calls.empty());
}
