/*
 * Registers callbacks on signals, dispatches to them and compares the recorded calls with the
 * expected order, while also looking straight into handlers, pendingRemove and
 * processingListeners. Listeners are mostly lambdas that capture the signal and a log by
 * reference, so those locals must outlive each dispatch. The hardest cases change the signal from
 * inside a listener: an addition is visible to the running loop, while a removal is queued until
 * the outermost dispatch ends. Between dispatches a removal applies at once. The later tests also
 * cover errors, destruction and the interface shared by all arities.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "PixError.h"
#include "PixSignal.h"

namespace {

using L0 = PixCallback<void()>;
using L1 = PixCallback<void(int)>;

// A listener object whose methods record their calls.
struct Recorder {
    // Not owned: the vector belongs to the test and has to outlive the recorder.
    std::vector<std::string>* log;
    std::string name;
    void hit() { log->push_back(name); }
    void hitValue(int v) { log->push_back(name + std::to_string(v)); }
};

// The same text is expected for both orders of mixing, add() before addOnce() and addOnce() before
// add().
const char* kMixedMessage =
    "You cannot addOnce() then add() the same listener without removing the relationship first.";

}  // namespace

TEST(PixSignal, CallsListenersInRegistrationOrder) {
    std::vector<std::string> log;
    PixSignal1<int> s;
    L1 a = [&](int v) { log.push_back("a" + std::to_string(v)); };
    L1 b = [&](int v) { log.push_back("b" + std::to_string(v)); };
    s.add(a);
    s.add(b);
    s.add(a);  // already registered: keeps its first place
    // Null is ignored by both forms, so the size below counts just a and b.
    s.add(nullptr);
    s.addOnce(nullptr);
    EXPECT_EQ(s.handlers->size(), 2u);
    s.dispatch(1);
    s.dispatch1(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a2", "b2"}));
    EXPECT_FALSE(s.has(nullptr));
    s.remove(nullptr);

    // Two separately made lambdas are different listeners, whatever their bodies.
    auto body = [](int) {};
    // One closure is converted twice, and each conversion makes its own identity. Passing c around
    // by copy keeps that identity, which is why has(c) still matches after add(c).
    L1 c = body, d = body;
    s.add(c);
    EXPECT_TRUE(s.has(c));
    EXPECT_FALSE(s.has(d));
}

TEST(PixSignal, MixingAddAndAddOnceThrows) {
    PixSignal0 s;
    L0 f = [] {};
    s.add(f);
    try {
        // FAIL() on the next line is reached only if nothing is thrown; otherwise control goes to
        // the handler, which checks the text.
        s.addOnce(f);
        FAIL() << "no error";
    } catch (const PixError& e) {
        EXPECT_EQ(e.message(), kMixedMessage);
    }
    // The rejected call must leave the earlier entry as it was, a repeating listener and not a
    // one-shot one.
    ASSERT_EQ(s.handlers->size(), 1u);
    EXPECT_FALSE(s.handlers->at(0)->dispatchOnce);

    PixSignal0 t;
    t.addOnce(f);
    EXPECT_THROW(t.add(f), PixError);
    EXPECT_TRUE(t.handlers->at(0)->dispatchOnce);
}

TEST(PixSignal, FreshBindingsOfOneMethodAreOneListener) {
    std::vector<std::string> log;
    auto r = std::make_shared<Recorder>(Recorder{&log, "r"});
    auto other = std::make_shared<Recorder>(Recorder{&log, "o"});
    PixSignal1<int> s;
    // Each bind() makes a new callback object, but bindings compare by target object and method.
    // The second add is therefore a duplicate, and later has() and remove() calls can use a fresh
    // binding instead of a stored one.
    s.add(L1::bind(r, &Recorder::hitValue));
    s.add(L1::bind(r, &Recorder::hitValue));
    EXPECT_EQ(s.handlers->size(), 1u);
    EXPECT_TRUE(s.has(L1::bind(r, &Recorder::hitValue)));
    EXPECT_FALSE(s.has(L1::bind(other, &Recorder::hitValue)));
    // Same method, different object: this matches nothing and the registered entry stays.
    s.remove(L1::bind(other, &Recorder::hitValue));
    EXPECT_EQ(s.handlers->size(), 1u);
    s.remove(L1::bind(r, &Recorder::hitValue));
    EXPECT_FALSE(s.has(L1::bind(r, &Recorder::hitValue)));
    s.dispatch(3);
    EXPECT_TRUE(log.empty());
}

TEST(PixSignal, OnceListenerRunsInExactlyOneDispatch) {
    PixSignal0 s;
    int onceCalls = 0;
    std::vector<bool> hasDuringDispatch;
    L0 once = [&] { onceCalls++; };
    // Runs after once in the same dispatch and finds it still registered, because a one-shot
    // listener is only queued for removal when it is called.
    L0 after = [&] { hasDuringDispatch.push_back(s.has(once)); };
    s.addOnce(once);
    s.add(after);
    s.dispatch();
    EXPECT_EQ(hasDuringDispatch, std::vector<bool>{true});
    EXPECT_FALSE(s.has(once));
    // Only after is left to run. It records a second value, but the vector was compared before
    // this point.
    s.dispatch();
    EXPECT_EQ(onceCalls, 1);
    EXPECT_EQ(s.handlers->size(), 1u);
    EXPECT_TRUE(s.pendingRemove->empty());
}

TEST(PixSignal, ChangesDuringADispatch) {
    std::vector<std::string> log;
    PixSignal0 s;
    L0 late = [&] { log.push_back("late"); };
    L0 lateOnce = [&] { log.push_back("lateOnce"); };
    L0 victim = [&] { log.push_back("victim"); };
    L0 first = [&] {
        log.push_back("first");
        s.add(late);          // runs in this dispatch
        s.addOnce(lateOnce);  // runs in this dispatch, then goes
        s.remove(victim);     // its turn has not come: still called, gone afterwards
    };
    s.add(first);
    s.add(victim);
    s.dispatch();
    // The list starts as first, victim and grows to four entries while the loop runs. The loop
    // reaches the new ones, so it reads the current list and not a length taken at the start.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "victim", "late", "lateOnce"}));
    EXPECT_FALSE(s.has(victim));
    EXPECT_FALSE(s.has(lateOnce));
    EXPECT_TRUE(s.has(late));
    EXPECT_TRUE(s.has(first));
}

TEST(PixSignal, RemoveThenAddAgainDuringADispatchStaysRemoved) {
    PixSignal0 s;
    L0 target = [] {};
    // The removal is only queued, so target is still in the list when add() runs. That add counts
    // as a duplicate and does not cancel the queued removal, which is applied when the dispatch
    // ends.
    L0 juggler = [&] {
        s.remove(target);
        s.add(target);
        EXPECT_TRUE(s.has(target));
    };
    s.add(juggler);
    s.add(target);
    s.dispatch();
    EXPECT_FALSE(s.has(target));
    EXPECT_EQ(s.handlers->size(), 1u);
}

TEST(PixSignal, OnceListenerAddingItselfAgain) {
    PixSignal0 s;
    int calls = 0;
    L0 self;
    // The variable is declared first so that the lambda can capture it by reference and pass the
    // finished callback, with its identity, back to the signal.
    self = [&] {
        calls++;
        // While it runs, the listener is still registered as one-shot, so this is a duplicate of
        // the same kind: no error and no second call.
        s.addOnce(self);
    };
    s.addOnce(self);
    s.dispatch();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(s.has(self));

    PixSignal0 t;
    L0 selfAdd;
    // Here the kinds differ, because the running entry is one-shot and add() asks for a repeating
    // one. The error leaves the listener and passes out through dispatch().
    selfAdd = [&] { t.add(selfAdd); };
    t.addOnce(selfAdd);
    try {
        t.dispatch();
        FAIL() << "no error";
    } catch (const PixError& e) {
        EXPECT_EQ(e.message(), kMixedMessage);
    }
    // The dispatch ended, its one-shot listener is gone and removals apply at once again.
    EXPECT_EQ(t.processingListeners, 0);
    EXPECT_FALSE(t.has(selfAdd));
}

TEST(PixSignal, RemoveAllDuringADispatchEndsIt) {
    std::vector<std::string> log;
    PixSignal0 s;
    L0 a = [&] { log.push_back("a"); };
    L0 b = [&] {
        log.push_back("b");
        s.remove(a);  // queued; passed over once removeAll destroyed its handler
        s.removeAll();
    };
    L0 c = [&] { log.push_back("c"); };
    s.add(a);
    s.add(b);
    s.add(c);
    // Holds the list so that its identity can be compared after removeAll(), which must empty it
    // in place and not replace it.
    auto list = s.handlers;
    s.dispatch();
    // c is missing because the list was emptied while b was running, so the loop has nothing
    // further to visit.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(s.handlers, list);  // the same list object, now empty
    EXPECT_TRUE(s.handlers->empty());
    EXPECT_TRUE(s.pendingRemove->empty());
    s.add(c);
    s.dispatch();
    EXPECT_EQ(log.back(), "c");
}

TEST(PixSignal, AThrowingListenerLeavesTheSignalUsable) {
    PixSignal0 s;
    int calls = 0;
    L0 counter = [&] { calls++; };
    // Queues the removal of counter before the next listener throws, which gives the error path
    // pending work to finish.
    L0 doomed = [&] { s.remove(counter); };
    L0 thrower = [] { throw std::runtime_error("listener failed"); };
    // Adds 100 and not 1, so a wrong call here could be told apart from a call of counter.
    L0 never = [&] { calls += 100; };
    s.add(doomed);
    s.add(thrower);
    s.add(counter);
    s.add(never);
    EXPECT_THROW(s.dispatch(), std::runtime_error);
    EXPECT_EQ(calls, 0);  // the listeners after the thrower were not called
    EXPECT_EQ(s.processingListeners, 0);
    EXPECT_FALSE(s.has(counter));  // the removal queued before the error was applied

    // Outside any dispatch, a removal takes effect at once.
    s.remove(thrower);
    EXPECT_FALSE(s.has(thrower));
    // Four were added; counter and thrower are gone, which leaves doomed and never.
    EXPECT_EQ(s.handlers->size(), 2u);
}

TEST(PixSignal, NestedDispatchKeepsTheOuterRemovalsDeferred) {
    std::vector<std::string> log;
    PixSignal1<int> s;
    L1 a = [&](int depth) {
        log.push_back("a" + std::to_string(depth));
        // The depth test stops the recursion after one nested dispatch.
        if (depth == 0) s.dispatch(1);
    };
    L1 b = [&](int depth) { log.push_back("b" + std::to_string(depth)); };
    L1 c = [&](int depth) {
        log.push_back("c" + std::to_string(depth));
        if (depth == 1) return;
        s.remove(b);  // after the nested dispatch ended: still deferred
    };
    L1 d = [&](int depth) { log.push_back("d" + std::to_string(depth)); };
    L1 remover = [&](int depth) {
        if (depth == 0) s.remove(d);  // queued by the outer dispatch before the nested one
    };
    s.add(remover);
    s.add(a);
    s.add(b);
    s.add(c);
    s.add(d);
    s.dispatch(0);
    // The outer pass queues d, then a0 starts the inner pass, which logs a1, b1, c1, d1. Back
    // outside come b0, c0, which queues b, and d0. If the end of the inner dispatch applied the
    // queue, d0 would be missing.
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "a1", "b1", "c1", "d1", "b0", "c0", "d0"}));
    EXPECT_FALSE(s.has(b));
    EXPECT_FALSE(s.has(d));
    EXPECT_EQ(s.processingListeners, 0);
}

TEST(PixSignal, DestroyedDuringItsOwnDispatch) {
    int calls = 0;
    auto s = std::make_shared<PixSignal0>();
    // destroy() drops the lists while the loop is using them. The signal object itself stays alive
    // through s, so the loop can notice the loss and stop before next.
    L0 killer = [&] { s->destroy(); };
    L0 next = [&] { calls++; };
    s->add(killer);
    s->add(next);
    s->dispatch();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(s->handlers, nullptr);
    EXPECT_EQ(s->pendingRemove, nullptr);
    // A destroyed signal ignores everything.
    s->add(next);
    s->addOnce(next);
    s->remove(next);
    s->removeAll();
    EXPECT_FALSE(s->has(next));
    s->dispatch();
    s->destroy();
    EXPECT_EQ(calls, 0);
}

TEST(PixSignal, EveryArityThroughTheInterface) {
    static_assert(std::is_same_v<PixTypedSignal<void()>, PixSignal0>);
    static_assert(std::is_same_v<PixTypedSignal<void(int, std::string)>, PixSignal2<int, std::string>>);

    std::string got;
    PixTypedSignal<void(int, const std::string&, double, bool)> s4;
    // The same signal seen through its interface: what is added here must be called by both
    // get_dispatch() and dispatch4().
    IPixSignal<int, const std::string&, double, bool>& view = s4;
    PixCallback<void(int, const std::string&, double, bool)> listener = [&](int a, const std::string& b,
                                                                            double c, bool d) {
        // Builds one string out of all four arguments, so a swapped or lost one shows. For 1, "x",
        // 2.5, true the parts are 1, x, 25 and y.
        got = std::to_string(a) + b + std::to_string(static_cast<int>(c * 10)) + (d ? "y" : "n");
    };
    view.add(listener);
    EXPECT_TRUE(view.has(listener));
    view.get_dispatch()(1, "x", 2.5, true);
    EXPECT_EQ(got, "1x25y");
    s4.dispatch4(2, "z", 0.1, false);
    EXPECT_EQ(got, "2z1n");

    PixSignal3<int, int, int> s3;
    int sum = 0;
    s3.add([&](int a, int b, int c) { sum += a + b + c; });
    s3.dispatch3(1, 2, 3);
    EXPECT_EQ(sum, 6);

    // Methods of objects reached by plain pointers bind too.
    std::vector<std::string> log;
    // Bound by plain pointer below, so r must stay alive as long as the signal can call it. The
    // two bindings are equal, hence a single log entry.
    Recorder r{&log, "raw"};
    PixSignal0 s0;
    s0.add(L0::bind(&r, &Recorder::hit));
    s0.add(L0::bind(&r, &Recorder::hit));
    s0.dispatch();
    EXPECT_EQ(log, std::vector<std::string>{"raw"});
}
