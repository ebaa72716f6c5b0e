// Timers and the timer manager: periods and loops, one callback per step,
// advancing everything before any callback, cancelling and restarting,
// completing, and the manager's list order.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "PixCallback.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixTimer.h"
#include "PixTimerManager.h"
#include "SignalFrontEnd.h"

namespace {

using Timer = std::shared_ptr<PixTimer>;

// Each test gets its own manager and moves it by calling update with chosen seconds, so elapsed
// times do not depend on the clock. Callbacks append to calls, whose order the tests compare.
class PixTimerTest : public ::testing::Test {
protected:
    std::shared_ptr<PixTimerManager> manager = make<PixTimerManager>();
    std::vector<std::string> calls;

    Timer timer() { return make<PixTimer>(manager); }
    // A callback that notes the timer's name and loop count.
    PixTimer::Callback noting(const std::string& name) {
        // The name is captured by copy and outlives the call. The loop count is read when the
        // callback runs, so the number shows how many periods were counted by then.
        return [this, name](Timer t) { calls.push_back(name + std::to_string(t->get_elapsedLoops())); };
    }
    // The last test has already destroyed the manager by this point, so destroy must bear a second
    // call.
    void TearDown() override { manager->destroy(); }
};

}  // namespace

TEST_F(PixTimerTest, NewTimerIsIdleAndBoundToItsManager) {
    auto t = timer();
    EXPECT_EQ(t->manager.lock(), manager);
    EXPECT_FALSE(t->active || t->finished || t->_inManager);
    EXPECT_EQ(t->time, 0);
    EXPECT_EQ(t->get_progress(), 0) << "time 0";
    EXPECT_FALSE(manager->visible);
    // A timer made without an argument takes whatever globalManager holds at construction.
    EXPECT_EQ(make<PixTimer>()->manager.lock(), PixTimer::globalManager);
}

TEST_F(PixTimerTest, ThreeLoopsOfTwoSecondsCallThreeTimesThenLeaveTheList) {
    auto t = timer()->start(2, noting("t"), 3);
    ASSERT_EQ(manager->_timers.size(), 1u);
    manager->update(1);
    EXPECT_TRUE(calls.empty());
    EXPECT_DOUBLE_EQ(t->get_progress(), 0.5);
    EXPECT_DOUBLE_EQ(t->get_timeLeft(), 1);
    // One second has passed, and these five bring it to six, which is 3 loops of 2 s.
    for (int i = 0; i < 5; i++) manager->update(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"t1", "t2", "t3"}));
    EXPECT_TRUE(t->finished);
    EXPECT_FALSE(t->active);
    EXPECT_FALSE(t->_inManager);
    EXPECT_TRUE(manager->_timers.empty());
    manager->update(10);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(PixTimerTest, EndlessTimerCallsEveryPeriodAndCountsLoopsLeftBelowZero) {
    // A negative period is taken by its size, -1.5 becoming 1.5, and 0 loops means endless.
    auto t = timer()->start(-1.5, noting("t"), 0);
    EXPECT_EQ(t->time, 1.5);
    for (int i = 0; i < 4; i++) manager->update(1.5);
    EXPECT_EQ(calls.size(), 4u);
    // Loops left is loops minus elapsed loops, here 0 - 4, so it cannot tell whether an endless
    // timer is done.
    EXPECT_EQ(t->get_loopsLeft(), -4);
    EXPECT_FALSE(t->finished);

    auto n = timer()->start(1.5, nullptr, -2);
    EXPECT_EQ(n->loops, 2);
}

TEST_F(PixTimerTest, OneLongUpdateCountsSeveralPeriodsWithOneCallback) {
    auto t = timer()->start(0.1, noting("t"), 0);
    // Three whole periods of 0.1 come off 0.35 and 0.05 stays for the next step. The callback runs
    // once after the counting, hence a lone "t3".
    manager->update(0.35);
    EXPECT_EQ(t->get_elapsedLoops(), 3);
    EXPECT_NEAR(t->get_elapsedTime(), 0.05, 1e-9);
    EXPECT_EQ(calls, std::vector<std::string>{"t3"});
}

TEST_F(PixTimerTest, ResetRestartsWithTheSameOrANewPeriod) {
    auto t = timer()->start(2, noting("t"), 2);
    manager->update(1.5);
    // Any negative value keeps the present period of 2, not just -1. The 1.5 s already run are
    // dropped.
    for (double newTime : {-1.0, -5.0}) {
        t->reset(newTime);
        EXPECT_EQ(t->time, 2);
        EXPECT_EQ(t->loops, 2);
        EXPECT_EQ(t->get_elapsedTime(), 0);
    }
    t->reset(4);
    EXPECT_EQ(t->time, 4);
    manager->update(3.9);
    EXPECT_TRUE(calls.empty());
    manager->update(0.1);
    EXPECT_EQ(calls, std::vector<std::string>{"t1"}) << "the callback was kept";
    EXPECT_EQ(manager->_timers.size(), 1u);
}

TEST_F(PixTimerTest, StartTwiceListsOnceAndCancelTakesOutWithoutACallback) {
    auto t = timer();
    t->start(1, noting("t"));
    // A second entry in the list would advance the timer twice per update.
    t->start(1, noting("t"));
    EXPECT_EQ(manager->_timers.size(), 1u);
    t->cancel();
    EXPECT_TRUE(t->finished);
    EXPECT_FALSE(t->active);
    EXPECT_TRUE(manager->_timers.empty());
    manager->update(5);
    EXPECT_TRUE(calls.empty());
    t->start(1, noting("t"));
    manager->update(1);
    EXPECT_EQ(calls, std::vector<std::string>{"t1"});
}

TEST_F(PixTimerTest, AllTimersAdvanceBeforeAnyCallbackAndACancelledOneIsStillCalled) {
    // The manager calls back in list order, so a must start first to act on b before b's own
    // callback.
    auto a = timer(), b = timer();
    a->start(
        1,
        [this, b](Timer) {
            calls.push_back("a sees b at " + std::to_string(b->get_elapsedLoops()));
            b->cancel();
        },
        0);
    b->start(1, noting("b"), 0);
    // Both counters move before a's callback, so a reads 1 from b. Cancelling b takes it off the
    // list, but the period it has already counted is still reported.
    manager->update(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a sees b at 1", "b1"}));
    EXPECT_EQ(manager->_timers.size(), 1u);
}

TEST_F(PixTimerTest, TimerStartedInACallbackFirstAdvancesInTheNextStep) {
    auto later = timer();
    // The list keeps this unnamed timer alive. The step is 1 s, longer than later's 0.5 s, yet
    // later stays at 0 because the advancing is over when it joins.
    timer()->start(1, [this, later](Timer) { later->start(0.5, noting("later")); });
    manager->update(1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(later->get_elapsedTime(), 0);
    manager->update(0.5);
    EXPECT_EQ(calls, std::vector<std::string>{"later1"});
}

TEST_F(PixTimerTest, CallbackRestartingItsTimerOnTheLastPeriodKeepsItRunning) {
    // This counter hides the fixture's vector of the same name.
    int calls = 0;
    auto t = timer();
    t->start(1, [&calls](Timer self) {
        // The restart happens inside the callback of the last period, so the manager must not drop
        // the timer afterwards as finished. Calls 1 and 2 restart it, and call 3 lets it end.
        if (++calls < 3) self->start(1, self->onComplete);
    });
    for (int i = 0; i < 5; i++) manager->update(1);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(manager->_timers.empty());
}

TEST_F(PixTimerTest, InactiveTimerPausesWithItsCounters) {
    auto t = timer()->start(2, noting("t"));
    manager->update(1.5);
    // The counter stays at 1.5 while inactive, so 0.5 s more completes the period of 2.
    t->active = false;
    manager->update(5);
    EXPECT_EQ(t->get_elapsedTime(), 1.5);
    t->active = true;
    manager->update(0.5);
    EXPECT_EQ(calls, std::vector<std::string>{"t1"});
}

TEST_F(PixTimerTest, TimerMadeWithoutAManagerIsNeverAdvanced) {
    auto saved = PixTimer::globalManager;
    PixTimer::globalManager = nullptr;
    auto t = make<PixTimer>();
    // The global is shared with other tests and is put back at once. The timer has already taken
    // the null.
    PixTimer::globalManager = saved;
    t->start(1, noting("t"));
    EXPECT_TRUE(t->active);
    EXPECT_FALSE(t->_inManager);
    if (saved) saved->update(5);
    EXPECT_TRUE(calls.empty());
}

TEST_F(PixTimerTest, RemovalMovesTheLastTimerIntoTheGap) {
    std::vector<Timer> t;
    for (int i = 0; i < 4; i++) t.push_back(timer()->start(1));
    // Removal from 0, 1, 2, 3 gives 0, 3, 2, so after a cancel the list no longer follows the
    // order of starting.
    t[1]->cancel();
    std::vector<Timer> order;
    manager->forEach([&order](Timer x) { order.push_back(x); });
    EXPECT_EQ(order, (std::vector<Timer>{t[0], t[3], t[2]}));
    manager->remove(t[1]);
    EXPECT_EQ(manager->_timers.size(), 3u) << "not listed: nothing happens";
}

TEST_F(PixTimerTest, EndlessTimerWithNoPeriodCountsOncePerUpdate) {
    // A counter can never fall below a period of 0, so counting must stop after one loop per
    // update.
    auto t = timer()->start(0, noting("t"), 0);
    manager->update(0.016);
    manager->update(0.016);
    EXPECT_EQ(calls, (std::vector<std::string>{"t1", "t2"}));
    // A period too small to change the counter cannot hang the step either.
    auto tiny = timer()->start(1e-300, noting("tiny"), 0);
    // In doubles 0.5 - 1e-300 is still 0.5, so subtracting periods until the counter is small
    // enough would never end.
    tiny->_timeCounter = 0.5;
    manager->update(0);
    EXPECT_EQ(tiny->get_elapsedLoops(), 1);
}

TEST_F(PixTimerTest, CompleteAllRunsTheRemainingPeriodsOfFiniteTimers) {
    auto finite = timer()->start(1, noting("f"), 3);
    auto endless = timer()->start(1, noting("e"), 0);
    auto paused = timer()->start(1, noting("p"), 2);
    paused->active = false;
    manager->update(1.25);
    calls.clear();
    // Unlike one long update, this calls back for each remaining period. The endless and the
    // paused timer are passed over and stay listed.
    manager->completeAll();
    EXPECT_EQ(calls, (std::vector<std::string>{"f2", "f3"}));
    EXPECT_TRUE(finite->finished);
    EXPECT_FALSE(finite->_inManager);
    EXPECT_EQ(manager->_timers.size(), 2u);

    // A timer whose callback restarts it, or pauses it, does not keep completeAll going.
    auto again = timer();
    // Every callback asks for two more loops, so completeAll needs a bound of its own. The stopper
    // below ends after 1 of its 5 loops.
    again->start(
        1, [](Timer self) { self->start(1, self->onComplete, 2); }, 2);
    auto stopper = timer()->start(
        1, [](Timer self) { self->active = false; }, 5);
    calls.clear();
    manager->completeAll();
    EXPECT_TRUE(again->active);
    EXPECT_FALSE(stopper->active);
    EXPECT_EQ(stopper->get_elapsedLoops(), 1);
}

TEST_F(PixTimerTest, ClearedTimerRestartsIntoTheManager) {
    auto t = timer()->start(1, noting("t"), 0);
    manager->clear();
    EXPECT_TRUE(manager->_timers.empty());
    EXPECT_TRUE(t->active) << "the timer itself is untouched";
    // The flag must drop together with the list entry, or it would claim a place the timer no
    // longer has when it is started again.
    EXPECT_FALSE(t->_inManager);
    t->start(1, noting("t"), 0);
    manager->update(1);
    EXPECT_EQ(calls, std::vector<std::string>{"t1"});
}

TEST_F(PixTimerTest, DestroyDropsTheCallbackAndTheManagerLeavesTheSwitchSignal) {
    auto t = timer()->start(1, noting("t"));
    t->destroy();
    EXPECT_FALSE(t->onComplete);
    EXPECT_TRUE(t->active) << "not cancelled";

    ASSERT_TRUE(PixG::signals);
    // A callback bound to the same object and method compares equal to the manager's own, so has
    // can find it without the original handle.
    auto listener = PixCallback<void()>::bind(manager, &PixTimerManager::clear);
    EXPECT_TRUE(PixG::signals->preStateSwitch.has(listener));
    PixG::signals->preStateSwitch.dispatch();
    EXPECT_TRUE(manager->_timers.empty());
    manager->destroy();
    EXPECT_FALSE(PixG::signals->preStateSwitch.has(listener));
    EXPECT_FALSE(manager->exists);
}
