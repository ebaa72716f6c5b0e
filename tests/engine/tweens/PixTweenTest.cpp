// The tween base: options, types, the run's timeline and callbacks, delays,
// loops, chains and cancelling.
#include <gtest/gtest.h>

#include <algorithm>

#include "NumTween.h"
#include "PixEase.h"
#include "TweenTestSupport.h"

namespace {
// A tween of the base kind on the fixture's manager, started and listed.
std::shared_ptr<PixTween> running(const std::shared_ptr<PixTweenManager>& manager, double duration,
                                  Dynamic options = nullptr) {
    // The duration is set before add, because the true passed there starts the tween as well as
    // listing it.
    auto t = make<PixTween>(options, manager);
    t->duration = duration;
    return manager->add(t, true);
}
}  // namespace

// Options may be null, a record or a TweenOptions. Negative delays lose their sign, a missing
// manager becomes the global one, and a missing type becomes one-shot.
TEST_F(TweenTest, OptionsResolveToOneShotAndTypesNormalise) {
    auto plain = make<PixTween>(nullptr, manager);
    EXPECT_EQ(plain->type, PixTween::ONESHOT);
    EXPECT_EQ(plain->manager.lock(), manager);

    Dynamic record = Dynamic::record({{"startDelay", -2}, {"loopDelay", -0.5}});
    auto fromRecord = make<PixTween>(record, nullptr);
    EXPECT_EQ(record.get("type").asInt(), 8) << "the caller's record gains the type";
    EXPECT_EQ(fromRecord->startDelay, 2);
    EXPECT_EQ(fromRecord->loopDelay, 0.5);
    EXPECT_EQ(fromRecord->manager.lock(), PixTween::globalManager);

    // Each row is the type given, the type kept and whether it runs backward. 0 becomes 8, the
    // one-shot type. 16 is the backward flag alone and gains 1 instead, while a type that already
    // names a kind is kept.
    const int cases[][3] = {{0, 8, 0}, {16, 17, 1}, {24, 24, 1}, {2, 2, 0}, {18, 18, 1}};
    for (const auto& c : cases) {
        auto t = make<PixTween>(TweenOptions().type(c[0]), manager);
        EXPECT_EQ(t->type, c[1]) << c[0];
        EXPECT_EQ(t->backward, c[2] == 1) << c[0];
    }
    EXPECT_FALSE(plain->active) << "the constructor neither starts nor lists";
    EXPECT_TRUE(manager->_tweens.empty());
}

TEST_F(TweenTest, RunTimelineAndCallbacks) {
    std::vector<double> seen;
    auto t = running(manager, 1,
                     TweenOptions()
                         .onStart(logs("start"))
                         .onUpdate([&](std::shared_ptr<PixTween> tw) {
                             log.push_back("update");
                             seen.push_back(tw->scale);
                         })
                         .onComplete([&](std::shared_ptr<PixTween> tw) {
                             log.push_back("complete");
                             EXPECT_TRUE(tw->active) << "still active while completing";
                             EXPECT_EQ(countIn(tw), 1) << "still listed while completing";
                             EXPECT_EQ(tw->executions, 1);
                         })
                         .ease([](double) { return 0.3; }));
    // A step of 0 s does not take the counter past the delay of 0, so onStart waits for the next
    // step, but onUpdate still runs.
    manager->update(0);
    EXPECT_EQ(log, (std::vector<std::string>{"update"})) << "no start on a 0 s first update";
    manager->update(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "start", "update"}));
    EXPECT_EQ(t->scale, 0.3);
    // The counter reaches the duration, so the scale is set to 1 without the ease, which would
    // have left it at 0.3.
    manager->update(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "start", "update", "complete"}))
        << "the end update calls no onUpdate; completion follows in the same step";
    EXPECT_EQ(t->scale, 1) << "exactly 1 whatever the ease gives";
    EXPECT_EQ(countIn(t), 0);
    EXPECT_FALSE(t->onStart) << "a one-shot tween is destroyed after it completes";
}

TEST_F(TweenTest, BackwardOneShotRunsFromOneToZero) {
    auto t = running(manager, 2, TweenOptions().type(PixTween::ONESHOT | PixTween::BACKWARD));
    // 0.5 of 2 s is a progress of 0.25, turned round to 1 - 0.25 = 0.75.
    manager->update(0.5);
    EXPECT_EQ(t->scale, 0.75);
    manager->update(1.5);
    EXPECT_EQ(t->scale, 0);
    EXPECT_EQ(t->executions, 1);
    EXPECT_EQ(countIn(t), 0);
}

TEST_F(TweenTest, PersistStaysListedAndCanStartAgain) {
    auto t = running(manager, 1, TweenOptions().type(PixTween::PERSIST).onComplete(logs("complete")));
    manager->update(1);
    EXPECT_FALSE(t->active);
    EXPECT_TRUE(t->finished);
    EXPECT_EQ(countIn(t), 1);
    manager->update(1);
    EXPECT_EQ(log.size(), 1u) << "an ended tween is not updated";
    // start resets the run, so the next quarter second counts from 0 and not from the end of the
    // first run.
    t->start();
    manager->update(0.25);
    EXPECT_EQ(t->scale, 0.25);
}

TEST_F(TweenTest, LoopingWaitsItsLoopDelayAndStartsEachRun) {
    auto t = running(manager, 1,
                     TweenOptions()
                         .type(PixTween::LOOPING)
                         .loopDelay(0.5)
                         .onStart(logs("start"))
                         .onComplete(logs("complete")));
    manager->update(0.5);
    // The run ends here and the next begins in the same step, with the counter at 0 and the loop
    // delay still ahead.
    manager->update(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "complete"}));
    EXPECT_EQ(t->executions, 1);
    EXPECT_TRUE(t->active);
    EXPECT_EQ(t->_secondsSinceStart, 0) << "the loop counts from 0 again";
    manager->update(0.25);
    manager->update(0.25);
    EXPECT_EQ(log.size(), 2u) << "still in the loop delay";
    // The counter is now 0.75. Less the loop delay of 0.5, that leaves 0.25 s of run. At exactly
    // 0.5, one step earlier, the run had not yet started.
    manager->update(0.25);
    EXPECT_EQ(log.back(), "start");
    EXPECT_EQ(t->scale, 0.25);
    manager->update(0.75);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "complete", "start", "complete"}));
    EXPECT_EQ(t->executions, 2);
    EXPECT_EQ(countIn(t), 1);
}

TEST_F(TweenTest, PingPongFlipsDirectionAtEveryEnd) {
    auto t = running(manager, 1, TweenOptions().type(PixTween::PINGPONG));
    // The direction flips in the step that completes the run, so the next run goes from 1 down to
    // 0 and its end flips it back.
    manager->update(1);
    EXPECT_TRUE(t->backward);
    manager->update(0.25);
    EXPECT_EQ(t->scale, 0.75);
    manager->update(0.75);
    EXPECT_EQ(t->scale, 0);
    EXPECT_FALSE(t->backward);
}

TEST_F(TweenTest, PercentAndDelayChangesKeepProgress) {
    // The counter holds delay and run together, and the percentage is (counter - delay) /
    // duration. After 1.5 s that is (1.5 - 1) / 2 = 0.25. Changing the delay has to move the
    // counter along, or the progress would jump: 2 + 0.25 * 2 = 2.5.
    auto t = running(manager, 2, TweenOptions().startDelay(1));
    manager->update(0.5);
    EXPECT_EQ(t->get_percent(), 0) << "0 during the delay";
    manager->update(1);
    EXPECT_EQ(t->get_percent(), 0.25);
    // The half second run past the old delay is kept; the new delay comes on top.
    t->set_startDelay(2);
    EXPECT_EQ(t->_secondsSinceStart, 2.5);
    EXPECT_EQ(t->get_percent(), 0.25);
    manager->update(0.5);
    EXPECT_EQ(t->scale, 0.5);

    auto noDelay = running(manager, 2);
    noDelay->set_percent(0.5);
    EXPECT_EQ(noDelay->_secondsSinceStart, 1);
    // The sign is dropped, so the delay becomes 1 and the counter moves from 1 to 2.
    noDelay->set_startDelay(-1);
    EXPECT_EQ(noDelay->_secondsSinceStart, 2);
    EXPECT_EQ(noDelay->get_percent(), 0.5);

    // A change while still waiting keeps the time waited.
    auto waiting = running(manager, 1, TweenOptions().startDelay(1));
    manager->update(0.5);
    waiting->set_startDelay(2);
    EXPECT_EQ(waiting->_secondsSinceStart, 0.5);
    // 1.5 s have been waited of the new 2 s, so the run has not begun.
    manager->update(1);
    EXPECT_FALSE(waiting->_running);

    // The loop delay moves the counter only once a run has completed.
    auto loop = running(manager, 1, TweenOptions().type(PixTween::LOOPING).loopDelay(0.5));
    loop->set_loopDelay(1);
    EXPECT_EQ(loop->_delayToUse, 0);
    manager->update(1);
    // The loop delay of 1 is now in use, which leaves 0.25 s of run. Raising it to 2 below then
    // moves the counter from 1.25 to 2.25.
    manager->update(1.25);
    EXPECT_EQ(loop->get_percent(), 0.25);
    loop->set_loopDelay(2);
    EXPECT_EQ(loop->_secondsSinceStart, 2.25);
    EXPECT_EQ(loop->get_percent(), 0.25);
}

TEST_F(TweenTest, ZeroDurationAppliesItsEndAndCompletes) {
    double value = -1;
    auto t = PixTween::num(0, 5, 0, TweenOptions().onStart(logs("start")).onComplete(logs("complete")),
                           [&](double v) { value = v; });
    EXPECT_TRUE(t->active);
    // Even a step of 0 s is enough here, and onStart runs too, although a 1 s tween would not
    // start on such a step. The end value is applied without dividing by the duration.
    manager->update(0);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "complete"}));
    EXPECT_EQ(countIn(t), 0);

    // With a delay it waits the delay first.
    auto delayed = PixTween::num(0, 5, 0, TweenOptions().startDelay(1).onComplete(logs("delayed")));
    manager->update(0.5);
    EXPECT_EQ(delayed->executions, 0);
    manager->update(0.5);
    EXPECT_EQ(delayed->executions, 1);
}

TEST_F(TweenTest, ChainsRunInTurnAndWaitPauses) {
    auto a = PixTween::num(0, 1, 1, TweenOptions().onStart(logs("a+")).onComplete(logs("a-")));
    auto b = PixTween::num(0, 1, 1, TweenOptions().onStart(logs("b+")).onComplete(logs("b-")));
    auto c = PixTween::num(0, 1, 1, TweenOptions().onStart(logs("c+")).onComplete(logs("c-")));
    // then and wait return the first tween, and each call adds to the end of the chain, so c comes
    // after the wait and not in place of b.
    EXPECT_EQ(a->then(b)->wait(0)->then(c), a);
    EXPECT_EQ(countIn(b), 0) << "a chained tween leaves its manager";
    EXPECT_FALSE(b->active);
    EXPECT_TRUE(b->onStart) << "and is not destroyed";
    // A tween started by another's completion gets its first time in the following step. a, b and
    // c take two steps each and the wait takes one, so seven of the eight are needed.
    for (int i = 0; i < 8; i++) manager->update(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"a+", "a-", "b+", "b-", "c+", "c-"}));
    EXPECT_TRUE(manager->_tweens.empty());
}

TEST_F(TweenTest, ChainingARunningTweenRestartsItFromZero) {
    auto a = PixTween::num(0, 1, 1);
    auto b = PixTween::num(0, 10, 1);
    manager->update(0.5);
    EXPECT_EQ(b->value, 5);
    // Chaining takes b off the list and marks it finished, so its first half second is lost and it
    // stands still until a ends.
    a->then(b);
    EXPECT_TRUE(b->finished);
    manager->update(0.5);
    EXPECT_EQ(countIn(b), 1) << "b was started when a ended";
    EXPECT_EQ(b->_secondsSinceStart, 0);
    manager->update(0.25);
    EXPECT_EQ(b->value, 2.5);
}

TEST_F(TweenTest, CancelStartsTheNextCancelChainNone) {
    auto a = PixTween::num(0, 1, 1);
    auto b = PixTween::num(0, 1, 1, TweenOptions().onStart(logs("b+")));
    a->then(b);
    manager->update(0.5);
    // Cancelling passes control on: the chained tween is started at once and joins the manager's
    // list.
    a->cancel();
    EXPECT_EQ(countIn(a), 0);
    EXPECT_FALSE(a->manager.lock()) << "cancel destroys";
    EXPECT_TRUE(b->active);
    EXPECT_EQ(countIn(b), 1);

    auto c = PixTween::num(0, 1, 1);
    auto d = PixTween::num(0, 1, 1, TweenOptions().onStart(logs("d+")));
    c->then(d);
    c->cancelChain();
    EXPECT_FALSE(d->active);
    EXPECT_EQ(countIn(d), 0) << "cancelChain starts nothing";

    // Down a started chain: e (persisting, so it stays reachable) started f,
    // which holds g.
    auto e = PixTween::num(0, 1, 1, TweenOptions().type(PixTween::PERSIST));
    auto f = PixTween::num(0, 1, 1);
    auto g = PixTween::num(0, 1, 1, TweenOptions().onStart(logs("g+")));
    e->then(f)->then(g);
    manager->update(1);
    ASSERT_TRUE(f->active);
    e->cancelChain();
    EXPECT_FALSE(f->active);
    EXPECT_EQ(countIn(f), 0);
    EXPECT_EQ(countIn(e), 0);
    // g would have had ample time to start if any link of the chain had survived.
    for (int i = 0; i < 4; i++) manager->update(1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "g+"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "d+"), 0);
}

// destroy drops the callbacks and the link to the next tween. A later finish still counts one
// execution and a later cancel still returns, but nothing is called and b is not started.
TEST_F(TweenTest, DestroyedTweensRunNoCallbacks) {
    auto a = PixTween::num(0, 1, 1, TweenOptions().onComplete(logs("a-")));
    auto b = PixTween::num(0, 1, 1, TweenOptions().onStart(logs("b+")));
    a->then(b);
    a->destroy();
    a->finish();
    a->cancel();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(a->executions, 1);
    EXPECT_FALSE(b->active);
}

TEST_F(TweenTest, RestartWaitsForActivation) {
    auto t = running(manager, 1, TweenOptions().type(PixTween::LOOPING));
    t->set_active(false);
    // An inactive tween is not started at once. The wish is noted in _waitingForRestart and
    // carried out when the tween is made active again, which also clears the note.
    t->restart();
    EXPECT_TRUE(t->_waitingForRestart);
    manager->update(1);
    EXPECT_EQ(t->scale, 0) << "inactive tweens stand still";
    t->set_active(true);
    EXPECT_FALSE(t->_waitingForRestart);
    EXPECT_EQ(t->_secondsSinceStart, 0);
}
