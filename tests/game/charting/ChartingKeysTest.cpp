// The chart editor's keys: writing mode, the tab keys, paging, playing and
// seeking, and which of them act while the song name is being typed.
#include <gtest/gtest.h>

#include "ChartingTestSupport.h"
#include "PixInputText.h"
#include "PixText.h"
#include "PixUITabMenu.h"

namespace charting {
namespace {

constexpr int kTab = 9, kShift = 16, kAlt = 18, kSpace = 32, kLeft = 37, kRight = 39, kA = 65, kD = 68,
              kE = 69, kQ = 81, kR = 82, kS = 83, kW = 87;

TEST_F(ChartingTest, SeekingPausesBothTracksAndKeepsTheVocalsAtTheMusicsTime) {
    // 100 bpm: 150 ms a step.
    auto s = open(chart(100, {{true, {}}, {true, {}}, {true, {}}, {true, {}}, {true, {}}, {true, {}}}));
    tap(kSpace);
    EXPECT_TRUE(music()->get_playing());
    EXPECT_TRUE(s->vocals->get_playing());
    stepTo(400);
    tap(kSpace);
    EXPECT_FALSE(music()->get_playing());
    EXPECT_FALSE(s->vocals->get_playing());

    music()->set_time(1000);
    wheel(-1);
    step();
    EXPECT_DOUBLE_EQ(music()->get_time(), 1060);
    EXPECT_DOUBLE_EQ(s->vocals->get_time(), 1060);

    tap(kW, {kShift});
    EXPECT_DOUBLE_EQ(music()->get_time(), 1060 - 300);
    // W held for 100 steps of 10 ms: 700 ms back.
    music()->set_time(2000);
    key(kW, true);
    for (int i = 0; i < 100; i++) step();
    key(kW, false);
    step();
    EXPECT_NEAR(music()->get_time(), 1300, 7.01);
    EXPECT_DOUBLE_EQ(s->vocals->get_time(), music()->get_time());

    // Four sections at a time with SHIFT; the last section stops the keys.
    tap(kRight, {kShift});
    EXPECT_EQ(s->curSection, 4);
    tap(kRight, {kShift});
    EXPECT_EQ(s->curSection, 4);
    tap(kRight);
    tap(kRight);
    tap(kRight);
    EXPECT_EQ(s->curSection, 6);
    tap(kLeft, {kShift});
    EXPECT_EQ(s->curSection, 2);
}

}  // namespace
}  // namespace charting
