/*
 * Checks how listeners are ordered, added, removed and called, first on a lone dispatcher, then by
 * broadcast to several and along a chain of display parents. Listeners append a letter to a local
 * string they capture by reference, so the final string shows both who ran and in what order.
 * Tests that dispatch twice clear the string in between, while the listeners stay registered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "displaykit/events/EventDispatcher.h"
#include "displaykit/events/KeyboardEvent.h"
#include "displaykit/events/MouseEvent.h"
#include "displaykit/display/Sprite.h"
#include "displaykit/display/Stage.h"

using namespace displaykit;

TEST(EventDispatch, PriorityThenRegistrationOrder) {
    EventDispatcher d;
    std::string log;
    d.addEventListener("x", [&](Event&) { log += "a"; });
    d.addEventListener(
        "x", [&](Event&) { log += "b"; }, false, 5);
    d.addEventListener("x", [&](Event&) { log += "c"; });
    d.addEventListener(
        "x", [&](Event&) { log += "d"; }, false, 5);
    d.addEventListener("y", [&](Event&) { log += "y"; });
    // The higher priority 5 puts b and d ahead of a and c, each pair keeps its order of
    // registration, and the listener for "y" stays silent.
    d.dispatchEvent(Event("x"));
    EXPECT_EQ(log, "bdac");
}

TEST(EventDispatch, RemovalByTokenAndSnapshotDuringDispatch) {
    EventDispatcher d;
    std::string log;
    // Declared ahead of the first listener, which captures it by reference, because the token
    // exists only once the second listener is added.
    ListenerToken second = 0;
    d.addEventListener("x", [&](Event&) {
        log += "1";
        d.removeEventListener("x", second);
        d.addEventListener("x", [&](Event&) { log += "new"; });
    });
    second = d.addEventListener("x", [&](Event&) { log += "2"; });
    d.dispatchEvent(Event("x"));
    // The dispatch runs over the listeners it started with.
    EXPECT_EQ(log, "12");
    log.clear();
    // The token was already removed in the first round, so removing it again changes nothing. One
    // "new" runs; the one added during this round would have to wait for the next.
    d.dispatchEvent(Event("x"));
    EXPECT_EQ(log, "1new");
    EXPECT_TRUE(d.hasEventListener("x"));
    d.removeEventListener("y", 12345);  // unknown: nothing happens
}

TEST(EventDispatch, StopImmediatePropagationEndsTheDispatch) {
    EventDispatcher d;
    std::string log;
    d.addEventListener("x", [&](Event& e) {
        log += "a";
        e.stopImmediatePropagation();
    });
    d.addEventListener("x", [&](Event&) { log += "b"; });
    // A named event lets the test read the target that the dispatch set on it.
    Event e("x");
    d.dispatchEvent(e);
    EXPECT_EQ(log, "a");
    EXPECT_EQ(e.target, &d);
}

TEST(EventDispatch, TypedListenersSeeOnlyTheirClass) {
    EventDispatcher d;
    int keys = 0;
    uint32_t code = 0;
    d.addEventListenerAs<KeyboardEvent>("keyDown", [&](KeyboardEvent& e) {
        ++keys;
        code = e.keyCode;
    });
    d.dispatchEvent(KeyboardEvent("keyDown", true, false, 97, 65));
    // A plain Event under the same type name is not a KeyboardEvent, so the typed listener is
    // passed over and the count stays 1.
    d.dispatchEvent(Event("keyDown"));
    EXPECT_EQ(keys, 1);
    // The last two constructor arguments differ, so 65 shows that keyCode comes from the fifth and
    // not the fourth.
    EXPECT_EQ(code, 65u);
}

TEST(EventDispatch, BroadcastReachesEveryListenerInOrderAndSkipsDestroyedOnes) {
    std::string log;
    auto a = std::make_unique<EventDispatcher>();
    auto b = std::make_unique<EventDispatcher>();
    auto c = std::make_unique<EventDispatcher>();
    a->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        log += "a";
        b.reset();  // destroyed before its turn
    });
    b->addEventListener(Event::ENTER_FRAME, [&](Event&) { log += "b"; });
    ListenerToken t = c->addEventListener(Event::ENTER_FRAME, [&](Event& e) {
        log += "c";
        EXPECT_EQ(e.target, c.get());
    });
    EventDispatcher::broadcast(Event::ENTER_FRAME);
    EXPECT_EQ(log, "ac");
    c->removeEventListener(Event::ENTER_FRAME, t);
    log.clear();
    // The listener of a runs once more and resets b, which is already empty, so nothing happens
    // there.
    EventDispatcher::broadcast(Event::ENTER_FRAME);
    EXPECT_EQ(log, "a");
}

TEST(EventDispatch, DisplayEventsCaptureAndBubbleThroughTheParents) {
    auto outer = std::make_shared<Sprite>();
    auto inner = std::make_shared<Sprite>();
    outer->addChild(inner);
    std::string log;
    // The argument true registers for the capture phase, on the way down to the target; without it
    // the same object hears the event on the way back up.
    outer->addEventListener(
        "ping", [&](Event& e) { log += e.eventPhase == EventPhase::CAPTURING_PHASE ? "C" : "?"; }, true);
    outer->addEventListener("ping", [&](Event& e) {
        log += e.eventPhase == EventPhase::BUBBLING_PHASE ? "B" : "?";
        EXPECT_EQ(e.target, inner.get());
        EXPECT_EQ(e.currentTarget, outer.get());
    });
    inner->addEventListener("ping", [&](Event&) { log += "T"; });
    inner->dispatchEvent(Event("ping", true));
    EXPECT_EQ(log, "CTB");
    log.clear();
    // An event that does not bubble still passes through the capture phase, so just the "B" is
    // missing.
    inner->dispatchEvent(Event("ping", false));
    EXPECT_EQ(log, "CT");
    EXPECT_TRUE(inner->willTrigger("ping"));
}
