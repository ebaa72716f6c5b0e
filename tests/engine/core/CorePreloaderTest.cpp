// The preloader base: minimum display time, the progress it shows and the
// "unload" that lets the application start.
#include <gtest/gtest.h>

#include "PixBasePreloader.h"
#include "PixMake.h"
#include "displaykit/events/Event.h"
#include "displaykit/events/EventDispatcher.h"
#include "displaykit/display/Lib.h"
#include "displaykit/events/ProgressEvent.h"
#include "displaykit/display/Stage.h"

namespace {
// Counts each hook separately and keeps the percentages in call order, so a test can tell a
// repeated or missing call from a single one.
class RecordingPreloader : public PixBasePreloader {
public:
    std::vector<double> updates;
    int creates = 0;
    int destroys = 0;
    int unloads = 0;
    void create() override { creates++; }
    void update(double percent) override { updates.push_back(percent); }
    void destroy() override { destroys++; }
};
}  // namespace

class PreloaderTest : public ::testing::Test {
protected:
    // The injected clock in milliseconds; the tests depend on differences from this start value,
    // not on the value itself.
    double now = 1.7e12;
    std::function<double()> savedSource;
    void SetUp() override {
        displaykit::Lib::resetForTests();
        // The time source is static and outlives the fixture, so it is saved here and put back in
        // TearDown; otherwise the lambda's "this" would dangle after the test.
        savedSource = PixBasePreloader::timeSource;
        PixBasePreloader::timeSource = [this] { return now; };
    }
    void TearDown() override {
        PixBasePreloader::timeSource = savedSource;
        displaykit::Lib::resetForTests();
    }
    std::shared_ptr<RecordingPreloader> show(double minDisplayTime) {
        auto p = make<RecordingPreloader>(minDisplayTime);
        // A raw pointer is captured because a shared one, kept in the preloader's own listener
        // list, would make the preloader own itself.
        p->addEventListener("unload", [raw = p.get()](displaykit::Event&) { raw->unloads++; });
        displaykit::Lib::stage()->addChild(p);
        return p;
    }
    void frame(double ms) {
        // The clock moves before the broadcast, so that the frame's handlers already see the new
        // time.
        now += ms;
        displaykit::EventDispatcher::broadcast(displaykit::Event::ENTER_FRAME);
    }
};

TEST_F(PreloaderTest, WithoutMinimumTimeItFinishesOnTheFirstFrame) {
    auto p = show(0);
    // Reaching the stage is enough to be loaded when no minimum time is set, but "unload" still
    // waits for a frame.
    EXPECT_TRUE(p->_loaded);
    EXPECT_EQ(p->_percent, 1);
    EXPECT_EQ(p->creates, 1);
    EXPECT_EQ(p->unloads, 0);
    frame(16);
    EXPECT_EQ(p->updates, std::vector<double>{1});
    EXPECT_EQ(p->unloads, 1);
    EXPECT_EQ(p->destroys, 1);
    EXPECT_TRUE(p->_destroyed);
    // Another frame after the destroy must add neither an update nor a second "unload".
    frame(16);
    EXPECT_EQ(p->updates.size(), 1u);
    EXPECT_EQ(p->unloads, 1);
}

TEST_F(PreloaderTest, MinimumTimeRisesLinearlyAndCountsFromConstruction) {
    auto p = make<RecordingPreloader>(2.0);
    now += 500;  // time before it reaches the stage counts
    displaykit::Lib::stage()->addChild(p);
    p->addEventListener("unload", [raw = p.get()](displaykit::Event&) { raw->unloads++; });
    // 500 ms off the stage and 500 ms on it make 1000 of 2000 ms, hence 0.5; the next frame stops
    // 1 ms short at 1999, and the last one reaches 2000.
    frame(500);
    frame(999);
    EXPECT_EQ(p->unloads, 0);
    frame(1);
    ASSERT_EQ(p->updates.size(), 3u);
    EXPECT_DOUBLE_EQ(p->updates[0], 0.5);
    EXPECT_DOUBLE_EQ(p->updates[1], 1999.0 / 2000);
    EXPECT_DOUBLE_EQ(p->updates[2], 1.0);
    EXPECT_EQ(p->unloads, 1);
}

TEST_F(PreloaderTest, ProgressEventsDoNotChangeTheShownProgressAndCompleteIsCancelled) {
    auto p = show(1.0);
    // 10 of 100 would be 0.1 if loading progress counted; the frame below shows 250 of 1000 ms
    // instead, which is 0.25.
    displaykit::ProgressEvent progress(displaykit::ProgressEvent::PROGRESS, false, false, 10, 100);
    p->dispatchEvent(progress);
    // The event is made cancelable, so dispatchEvent can answer false once a listener prevents the
    // default.
    displaykit::Event complete(displaykit::Event::COMPLETE, false, true);
    EXPECT_FALSE(p->dispatchEvent(complete));
    EXPECT_TRUE(complete.isDefaultPrevented());
    frame(250);
    ASSERT_EQ(p->updates.size(), 1u);
    EXPECT_DOUBLE_EQ(p->updates[0], 0.25);
    EXPECT_EQ(displaykit::Lib::stage()->get_scaleMode(), displaykit::StageScaleMode::NO_SCALE);
    EXPECT_EQ(displaykit::Lib::stage()->get_align(), displaykit::StageAlign::TOP_LEFT);
}

TEST_F(PreloaderTest, BitmapHelpersNeedACallback) {
    auto p = make<RecordingPreloader>(0.0);
    int loaded = 0;
    // The factory yields no bitmap data, yet a bitmap is returned and the callback has run once by
    // the time createBitmap returns.
    auto factory = [](int, int) { return std::shared_ptr<displaykit::BitmapData>(); };
    auto bitmap = p->createBitmap(factory, [&](std::shared_ptr<displaykit::Bitmap>) { loaded++; });
    EXPECT_TRUE(bitmap);
    EXPECT_EQ(loaded, 1);
    EXPECT_ANY_THROW(p->createBitmap(factory, nullptr));
    EXPECT_ANY_THROW(p->loadBitmapData(factory, nullptr));
}
