// The four-state record of a digital control.
#include <gtest/gtest.h>

#include "PixInput.h"

namespace {
using S = PixInputStatus;

TEST(PixInput, FreshRecordIsReleased) {
    PixInput in(7);
    EXPECT_EQ(in.ID, 7);
    EXPECT_TRUE(in.get_released());
    EXPECT_FALSE(in.get_justReleased());
    EXPECT_TRUE(in.hasState(S::RELEASED));
    EXPECT_FALSE(in.hasState(S::PRESSED));
}

// A press stays JUST_PRESSED through the first update, so code running after that update can see
// it. The second update settles it to PRESSED.
TEST(PixInput, PressThenTwoUpdates) {
    PixInput in(1);
    in.press();
    EXPECT_EQ(in.current, S::JUST_PRESSED);
    in.update();
    EXPECT_TRUE(in.get_justPressed());
    EXPECT_TRUE(in.get_pressed());
    in.update();
    EXPECT_FALSE(in.get_justPressed());
    EXPECT_TRUE(in.get_pressed());
    EXPECT_EQ(in.current, S::PRESSED);
    EXPECT_EQ(in.last, S::PRESSED);
}

TEST(PixInput, PressAndReleaseBeforeOneUpdateIsNeverJustPressed) {
    PixInput in(1);
    in.press();
    // Release stores the old state in last before changing current. The next update only brings
    // last level with current (both JUST_RELEASED), and the one after, finding them equal, settles
    // to RELEASED. The press is therefore never seen after an update.
    in.release();
    EXPECT_EQ(in.current, S::JUST_RELEASED);
    EXPECT_EQ(in.last, S::JUST_PRESSED);
    in.update();
    EXPECT_TRUE(in.get_justReleased());
    EXPECT_FALSE(in.get_justPressed());
    EXPECT_EQ(in.last, S::JUST_RELEASED);
    in.update();
    EXPECT_EQ(in.current, S::RELEASED);
    EXPECT_EQ(in.last, S::RELEASED);
}

TEST(PixInput, RepeatPressAndReleaseOfUpControl) {
    PixInput in(1);
    in.press();
    // Pressing a control that is already down moves it to PRESSED, so a key repeat does not count
    // as a new press.
    in.press();  // a key-repeat event
    EXPECT_EQ(in.current, S::PRESSED);
    EXPECT_EQ(in.last, S::JUST_PRESSED);

    in.release();
    EXPECT_EQ(in.current, S::JUST_RELEASED);
    // Only the release of a pressed control gives JUST_RELEASED. A second release settles it
    // early, and further ones change nothing.
    in.release();
    EXPECT_EQ(in.current, S::RELEASED);
    in.release();
    EXPECT_EQ(in.current, S::RELEASED);
}

TEST(PixInput, ReleaseSettlesThroughTwoUpdates) {
    PixInput in(1);
    in.press();
    in.update();
    in.update();
    in.release();
    in.update();
    EXPECT_TRUE(in.get_justReleased());
    EXPECT_TRUE(in.get_released());
    in.update();
    EXPECT_FALSE(in.get_justReleased());
    EXPECT_EQ(in.current, S::RELEASED);
}

// Asking for a settled state also accepts its "just" form, but not the other way round:
// JUST_PRESSED counts as PRESSED, while PRESSED is not JUST_PRESSED. Values outside the enum match
// nothing.
TEST(PixInput, HasStateTable) {
    struct Case {
        S current;
        S asked;
        bool expected;
    };
    const Case cases[] = {
        {S::JUST_RELEASED, S::JUST_RELEASED, true}, {S::JUST_RELEASED, S::RELEASED, true},
        {S::RELEASED, S::JUST_RELEASED, false},     {S::PRESSED, S::PRESSED, true},
        {S::JUST_PRESSED, S::PRESSED, true},        {S::PRESSED, S::JUST_PRESSED, false},
        {S::JUST_PRESSED, S::JUST_PRESSED, true},   {S::JUST_PRESSED, S::RELEASED, false},
        {S::RELEASED, static_cast<S>(5), false},    {S::JUST_PRESSED, static_cast<S>(-2), false},
        {S::RELEASED, static_cast<S>(-2), false},
    };
    for (const auto& c : cases) {
        PixInput in(0);
        // Set directly, without press or release, so the answer depends on current alone.
        in.current = c.current;
        EXPECT_EQ(in.hasState(c.asked), c.expected)
            << static_cast<int>(c.current) << " asked " << static_cast<int>(c.asked);
    }
}

TEST(PixInput, ResetSkipsJustReleased) {
    PixInput in(1);
    in.press();
    in.update();
    in.update();
    // Reset writes both current and last, so the following update finds no change to report as a
    // release.
    in.reset();
    EXPECT_EQ(in.current, S::RELEASED);
    EXPECT_EQ(in.last, S::RELEASED);
    in.update();
    EXPECT_FALSE(in.get_justReleased());
}
}  // namespace
