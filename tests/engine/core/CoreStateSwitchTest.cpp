// State switches, game resets and the splash, as the game object applies them.
#include <unistd.h>

#include <fstream>

#include "CameraFrontEnd.h"
#include "CoreTestSupport.h"
#include "PixCamera.h"
#include "PixRect.h"
#include "PixSubState.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/graphics/Graphics.h"
#include "windowkit/MemoryRelease.h"

using namespace coretest;

class StateSwitchTest : public GameTest {};

TEST_F(StateSwitchTest, StartUpCreatesTheFirstStateBeforeTheFirstFrameWithSignalsInOrder) {
    game = make<PixGame>(1280, 720, &RecordingState::staticClass(), 1.0, 60, 60, true);
    // The listeners go in before addChild, because the start-up signals are sent from within that
    // call and would be missed afterwards.
    listenToSignals();
    displaykit::Lib::current()->addChild(game);
    ASSERT_TRUE(current());
    EXPECT_EQ(current()->creates, 1);
    // The plain "preStateCreate state" also proves the order: the listener appends " (created)"
    // when the state's create has already run.
    std::vector<std::string> expected = {"preGameReset",  "postGameReset",        "preStateSwitch",
                                         "preGameStart",  "preStateCreate state", "create state",
                                         "postGameStart", "postStateSwitch",      "gameResized 1280x720"};
    EXPECT_EQ(events(), expected);

    events().clear();
    frame(17);
    EXPECT_EQ(events(), (std::vector<std::string>{"preUpdate", "postUpdate", "preDraw", "postDraw"}));
}

TEST_F(StateSwitchTest, SwitchIsAppliedAtTheNextStepInTheGivenOrder) {
    start();
    auto old = current();
    old->name = "old";
    listenToSignals();
    events().clear();
    // An unusual colour, so that finding it on the new camera below can only mean it was carried
    // over.
    PixG::camera->bgColor = 0xFF123456;
    auto next = recording("next");
    PixG::switchState(next);
    // The call only files a request: until the next step the old state stays current and the new
    // one is not created.
    EXPECT_EQ(PixG::get_state(), old);
    EXPECT_EQ(next->creates, 0);

    frame(17);
    // The old state is destroyed before the new one is created, and both come before preUpdate, so
    // the new state gets its first update in the switching frame.
    std::vector<std::string> expected = {"preStateSwitch", "destroy old",     "preStateCreate next",
                                         "create next",    "postStateSwitch", "preUpdate",
                                         "postUpdate",     "preDraw",         "postDraw"};
    EXPECT_EQ(events(), expected);
    EXPECT_EQ(PixG::get_state(), next);
    // The local pointer keeps the old state's object alive, so it can still be read after the
    // switch has destroyed it.
    EXPECT_FALSE(old->exists);
    EXPECT_EQ(next->updates, 1);
    // One fresh camera, keeping the old main camera's background.
    ASSERT_EQ(PixG::cameras->list->size(), 1u);
    EXPECT_EQ(PixG::camera->ID, 0);
    EXPECT_EQ(static_cast<uint32_t>(PixG::camera->bgColor), 0xFF123456u);
    EXPECT_EQ(PixCamera::defaultCameras, PixG::cameras->list);
}

TEST_F(StateSwitchTest, DecliningStateKeepsTheSwitchFromHappening) {
    start();
    auto s = current();
    // Makes switchTo answer false. The refusal takes effect when the switch is asked for: the
    // request is not stored, so the two frames below have nothing to apply.
    s->allowSwitch = false;
    auto next = recording("next");
    PixG::switchState(next);
    EXPECT_NE(game->_requestedState, next);
    frame(17);
    frame(17);
    EXPECT_EQ(PixG::get_state(), s);
    EXPECT_EQ(next->creates, 0);
}

TEST_F(StateSwitchTest, OfTwoRequestsInOneStepOnlyTheLastIsCreated) {
    start();
    auto first = recording("first");
    auto second = recording("second");
    PixG::switchState(first);
    // This replaces the pending request. The first state is dropped without its create ever
    // running, so it needs no destroy either.
    PixG::switchState(second);
    frame(17);
    EXPECT_EQ(PixG::get_state(), second);
    EXPECT_EQ(first->creates, 0);
    EXPECT_EQ(second->creates, 1);
}

TEST_F(StateSwitchTest, SwitchRequestedInAStepHappensInTheFramesSecondStep) {
    // With 60 updates to 30 draws per second, one frame can hold two steps, which the assertion
    // after the first frame confirms.
    start(&RecordingState::staticClass(), 60, 30);
    auto s = current();
    frame(17);
    ASSERT_EQ(s->updates, 2);
    auto next = recording("next");
    // The switch is asked for during the first step of a frame that runs two.
    PixG::signals->postUpdate.addOnce(PixCallback<void()>([next] { PixG::switchState(next); }));
    frame(34);
    EXPECT_EQ(s->updates, 3);
    EXPECT_EQ(next->creates, 1);
    EXPECT_EQ(next->updates, 1);
}

TEST_F(StateSwitchTest, InactiveStateFreezesUpdatesAndPendingSwitchButIsDrawn) {
    start();
    auto s = current();
    listenToSignals();
    // Being inactive stops the whole step, the preUpdate signal included, while drawing goes on:
    // two frames give no updates and two draws. The request filed below is kept meanwhile.
    s->active = false;
    auto next = recording("next");
    PixG::switchState(next);
    frame(17);
    frame(17);
    EXPECT_EQ(s->updates, 0);
    EXPECT_EQ(s->draws, 2);
    EXPECT_EQ(PixG::get_state(), s);
    EXPECT_EQ(next->creates, 0);
    EXPECT_EQ(std::count(events().begin(), events().end(), "preUpdate"), 0);
    EXPECT_EQ(std::count(events().begin(), events().end(), "preDraw"), 2);

    // The first frame after reactivation applies the switch that had been waiting, without a new
    // request.
    s->active = true;
    frame(17);
    EXPECT_EQ(PixG::get_state(), next);
}

TEST_F(StateSwitchTest, InvisibleStateIsUpdatedButTheCamerasAreNotCleared) {
    start();
    auto s = current();
    // Without a GL window the game blits: the camera's picture is its buffer.
    auto buffer = PixG::camera->buffer;
    ASSERT_TRUE(buffer);
    // A marker that any clearing of the camera would overwrite with the background, so its
    // survival shows that the buffer was left alone.
    buffer->setPixel32(5, 5, 0xFFFF0000);
    s->visible = false;
    frame(17);
    EXPECT_EQ(s->updates, 1);
    EXPECT_EQ(s->draws, 0);
    EXPECT_EQ(buffer->getPixel32(5, 5), 0xFFFF0000u) << "the marker is still there";

    s->visible = true;
    frame(17);
    EXPECT_EQ(s->draws, 1);
    EXPECT_EQ(buffer->getPixel32(5, 5), static_cast<uint32_t>(PixG::camera->bgColor))
        << "the lock filled the buffer with the background";
}

TEST_F(StateSwitchTest, ResetGameStartsAFreshInitialStateAndRestoresTheSettings) {
    start();
    auto first = current();
    // Timestep, time scale and world bounds are all moved off their defaults, so that the checks
    // at the end show the reset restoring them.
    PixG::fixedTimestep = false;
    PixG::timeScale = 3;
    PixG::worldBounds->set(0, 0, 1, 1);
    listenToSignals();
    events().clear();
    PixG::resetGame();
    frame(17);
    auto fresh = current();
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, first);
    // The reset signals come before the old state's destroy. A game that skips the splash sends
    // the game-start signals again on each reset, unlike one that has shown it; compare
    // SplashRunsOnceBeforeTheInitialState.
    std::vector<std::string> expected = {
        "preGameReset",         "postGameReset", "preStateSwitch", "destroy state",   "preGameStart",
        "preStateCreate state", "create state",  "postGameStart",  "postStateSwitch", "preUpdate",
        "postUpdate",           "preDraw",       "postDraw"};
    EXPECT_EQ(events(), expected);
    EXPECT_TRUE(PixG::fixedTimestep);
    EXPECT_EQ(PixG::timeScale, 1);
    // The bounds reach 10 pixels past the game on every side: 1280 + 20 is 1300 wide and 720 + 20
    // is 740 high.
    EXPECT_EQ(PixG::worldBounds->x, -10);
    EXPECT_EQ(PixG::worldBounds->y, -10);
    EXPECT_EQ(PixG::worldBounds->width, 1300);
    EXPECT_EQ(PixG::worldBounds->height, 740);
}

TEST_F(StateSwitchTest, ResetStateSwitchesToANewInstanceOfTheSameClass) {
    start();
    // Holding the old state keeps its address in use, so a different pointer below really means a
    // new object.
    auto s = current();
    PixG::resetState();
    frame(17);
    ASSERT_TRUE(current());
    EXPECT_NE(current(), s);
    EXPECT_EQ(current()->creates, 1);
}

TEST_F(StateSwitchTest, SplashRunsOnceBeforeTheInitialState) {
    game = make<PixGame>(1280, 720, &RecordingState::staticClass(), 1.0, 60, 60, false);
    listenToSignals();
    displaykit::Lib::current()->addChild(game);
    // The splash holds the initial state's class, not an instance; the game-start signals wait
    // until that state is due.
    EXPECT_EQ(PixSplash::nextState, &RecordingState::staticClass());
    EXPECT_TRUE(std::dynamic_pointer_cast<PixSplash>(PixG::get_state()));
    EXPECT_EQ(std::count(events().begin(), events().end(), "preGameStart"), 0);

    events().clear();
    frame(17);
    // The current state is a PixSplash here, so the cast inside current() gives null; the loop
    // below uses the same test to notice the hand-over.
    EXPECT_FALSE(current()) << "the splash shows first";
    // The splash hands over when its fade ends, about 3.64 s after it started.
    for (int i = 0; i < 400 && !current(); i++) frame(10);
    ASSERT_TRUE(current());
    EXPECT_EQ(std::count(events().begin(), events().end(), "preGameStart"), 1);
    EXPECT_EQ(std::count(events().begin(), events().end(), "postGameStart"), 1);

    // A later reset goes straight to the initial state, without game-start signals.
    events().clear();
    PixG::resetGame();
    frame(17);
    ASSERT_TRUE(current());
    EXPECT_EQ(std::count(events().begin(), events().end(), "preGameStart"), 0);
}

TEST_F(StateSwitchTest, SubStateOpenedInTheParentsUpdateRunsInTheSameStep) {
    start();
    auto parent = current();
    auto sub = make<PixSubState>();
    int opened = 0;
    sub->openCallback = [&opened] { opened++; };
    // preUpdate fires ahead of the parent's update. The parent still runs that step, which is its
    // one counted update, and the sub-state is open before the frame ends.
    PixG::signals->preUpdate.addOnce(PixCallback<void()>([parent, sub] { parent->openSubState(sub); }));
    frame(17);
    EXPECT_EQ(parent->subState, sub);
    EXPECT_TRUE(sub->_created);
    EXPECT_EQ(opened, 1);
    frame(17);
    EXPECT_EQ(parent->updates, 1) << "the parent pauses while the sub-state is open";
}

namespace {

// The second field of statm is the resident set in pages, so it is multiplied by the page size.
// The result stays 0 if the file cannot be read.
long residentBytes() {
    long size = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> size >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

}  // namespace

// What goes with the old state goes back to the system after the switch,
// also where it lies between blocks that live on, which the allocator would
// keep; not in the switching frame, but from the frame after it on, by a
// thread of its own.
TEST_F(StateSwitchTest, WhatGoesWithTheOldStateIsGivenBackToTheSystem) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's allocator holds what is freed on purpose";
#endif
    start();
    // The first state's own release, out of the way.
    frame(17);
    windowkit::MemoryRelease& release = windowkit::MemoryRelease::shared();
    release.settle();
    // 48 MB in blocks of 64 KB, each followed by a block that lives on.
    constexpr size_t kBlock = 64 * 1024, kBlocks = 768, kPage = 4096;
    std::vector<std::unique_ptr<char[]>> held, kept;
    // Reserving up front keeps the vectors from reallocating between the blocks and disturbing
    // their layout.
    held.reserve(kBlocks);
    kept.reserve(kBlocks);
    for (size_t i = 0; i < kBlocks; ++i) {
        held.emplace_back(new char[kBlock]);
        // Memory counts as resident only once written, so each of a block's 16 pages gets one
        // byte; volatile keeps the compiler from dropping the writes.
        for (size_t at = 0; at < kBlock; at += kPage) static_cast<volatile char*>(held.back().get())[at] = 1;
        kept.emplace_back(new char[kPage]);
        static_cast<volatile char*>(kept.back().get())[0] = 1;
    }
    // Frees the blocks inside the switching frame. The vector is captured by reference, so the
    // signal must fire while this test is still running, as it does in the next frame.
    PixG::signals->preStateSwitch.addOnce(PixCallback<void()>([&held] { held.clear(); }));
    // Measured with all 48 MB resident, so that later readings show what has been given back.
    const long before = residentBytes();
    const int64_t releases = release.released();
    PixG::switchState(recording("next"));
    frame(17);
    ASSERT_TRUE(held.empty());
    // Settling first means that a release wrongly asked for in the switching frame would show in
    // the count.
    release.settle();
    EXPECT_EQ(release.released(), releases) << "a release in the switching frame";
    // Half of the 48 MB, 24 MB, is the dividing line in both checks, which leaves room for
    // unrelated changes in the process's memory.
    EXPECT_LT(before - residentBytes(), long(kBlock * kBlocks / 2)) << "given back in the switching frame";
    frame(17);
    release.settle();
    EXPECT_EQ(release.released(), releases + 1);
    const long given = before - residentBytes();
    EXPECT_GT(given, long(kBlock * kBlocks / 2)) << given / 1024 << " KB given back";
}
