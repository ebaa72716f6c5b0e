// The debugger-side front ends: settings kept without signals, the VCR's
// cursor and the replay records by name.
#include <gtest/gtest.h>

#include "CodeValuePair.h"
#include "DebuggerFrontEnd.h"
#include "MouseRecord.h"
#include "PixCallback.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixReflect.h"
#include "VCRFrontEnd.h"
#include "displaykit/input/Mouse.h"

TEST(DebuggerFrontEndTest, SettersStoreWithoutSignals) {
    auto d = make<DebuggerFrontEnd>();
    EXPECT_EQ(d->precision, 3);
    EXPECT_EQ(d->toggleKeys, (std::vector<int>{113, 192, 220}));
    int fired = 0;
    // Both signals raise the same counter, so one check at the end covers every setter call
    // between.
    d->drawDebugChanged.add(PixCallback<void()>([&fired] { fired++; }));
    d->visibilityChanged.add(PixCallback<void()>([&fired] { fired++; }));
    EXPECT_TRUE(d->set_drawDebug(true));
    EXPECT_FALSE(d->set_visible(false));
    EXPECT_TRUE(PixReflect::setField(*d, "visible", true));
    EXPECT_TRUE(d->visible);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(d->addButton(0, nullptr, nullptr), nullptr);
}

TEST(DebuggerFrontEndTest, VcrShowsTheCursorOnPauseAndHidesItOnResume) {
    PixG::staticInit();
    auto vcr = make<VCRFrontEnd>();
    // Cursor visibility is global, so it is put in a known state first; otherwise a visible cursor
    // would not prove that pause showed it.
    displaykit::Mouse::hide();
    vcr->resume();
    EXPECT_FALSE(displaykit::Mouse::visible()) << "resume without pause leaves the cursor";
    vcr->pause();
    EXPECT_TRUE(vcr->paused);
    EXPECT_TRUE(displaykit::Mouse::visible());
    // Hidden by hand between the two pauses, because only then would a second showing be noticed.
    displaykit::Mouse::hide();
    vcr->pause();
    EXPECT_FALSE(displaykit::Mouse::visible()) << "a second pause shows nothing";
    vcr->resume();
    EXPECT_FALSE(vcr->paused);
    // Leaves the global cursor visible for the tests that follow.
    displaykit::Mouse::show();
}

TEST(DebuggerFrontEndTest, ReplayRecordsDefaultToZeroAndAreReachableByName) {
    auto pair = make<CodeValuePair>();
    EXPECT_EQ(pair->code, 0);
    // The third argument is the button, which is read back by name as 2.
    auto record = make<MouseRecord>(3, 4, 2, -1);
    EXPECT_EQ(PixReflect::getField(*record, "button").asInt(), 2);
    EXPECT_TRUE(PixReflect::setField(*pair, "value", 2));
    EXPECT_EQ(pair->value, 2);
}
