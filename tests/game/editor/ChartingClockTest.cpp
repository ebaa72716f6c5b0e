// The chart editor's clock: section start times, moving between sections
// with and without the music, the step counter, paging during playback and
// the readout.
#include <gtest/gtest.h>

#include "ChartingTestSupport.h"
#include "PixText.h"

namespace charting {
namespace {

constexpr int kShift = 16, kR = 82;

TEST_F(ChartingTest, ChangingSectionPausesTheMusicAtItsStartAndResetGoesBack) {
    auto s = open(chart(120, {{true, {}}, {true, {}}, {true, {{4500, 0}}}}));
    s->changeSection(2);
    EXPECT_EQ(s->curSection, 2);
    EXPECT_DOUBLE_EQ(music()->get_time(), 4000);
    EXPECT_DOUBLE_EQ(s->vocals->get_time(), 4000);
    EXPECT_FALSE(music()->get_playing());
    EXPECT_EQ(s->curRenderedNotes->length, 1);

    music()->set_time(4700);
    tap(kR);
    EXPECT_DOUBLE_EQ(music()->get_time(), 4000);
    EXPECT_EQ(s->curSection, 2);
    tap(kR, {kShift});
    EXPECT_DOUBLE_EQ(music()->get_time(), 0);
    EXPECT_DOUBLE_EQ(s->vocals->get_time(), 0);
    EXPECT_EQ(s->curSection, 0);
    EXPECT_EQ(s->curRenderedNotes->length, 0);

    // No section there: only the traces.
    traces.clear();
    music()->set_time(300);
    s->changeSection(9);
    s->changeSection(-1);
    EXPECT_EQ(s->curSection, 0);
    EXPECT_DOUBLE_EQ(music()->get_time(), 300);
    EXPECT_TRUE(traced("changing section9"));
    EXPECT_TRUE(traced("bro wtf I AM NULL"));
    EXPECT_FALSE(traced("naw im not null"));
}

TEST_F(ChartingTest, SectionsStartAfterFourBeatsEachAtTheTempoInForce) {
    auto s = open(chart(100, {{true, {}}, {true, {}}, {true, {}}}));
    Dynamic one = section(s, 1);
    struct Case {
        double chartBpm;
        bool change;
        double bpm;
        int steps;
        double start2;
    } cases[] = {
        {100, true, 200, 16, 2400 + 1200},  // the changing section counts at its new tempo
        {100, false, 200, 16, 4800},        // a tempo without "changeBPM" does nothing
        {150.9, false, 0, 16, 3200},        // a fractional tempo is cut to 150
        {100, false, 0, 32, 4800},          // a 32-step section still counts as four beats
        {100, true, 0, 16, 4800},           // a tempo of 0 reads as the chart's
    };
    for (const auto& c : cases) {
        s->_song.set("bpm", c.chartBpm);
        one.set("changeBPM", c.change);
        one.set("bpm", c.bpm);
        one.set("lengthInSteps", c.steps);
        s->curSection = 2;
        EXPECT_DOUBLE_EQ(s->sectionStartTime(), c.start2) << c.chartBpm << " " << c.bpm;
        s->curSection = 0;
        EXPECT_DOUBLE_EQ(s->sectionStartTime(), 0);
    }
}

TEST_F(ChartingTest, TheStepComesFromTheMusicsTimeAtTheShownSectionsStepLength) {
    auto s = open(chart(100, {{true, {}}}));
    ASSERT_TRUE(Conductor::bpmChangeMap.empty());
    struct Case {
        double time;
        int step, beat;
    } cases[] = {{1000, 6, 1}, {0, 0, 0}, {149.9, 0, 0}, {150, 1, 0}, {4800, 32, 8}};
    for (const auto& c : cases) {
        music()->set_time(c.time);
        EXPECT_EQ(s->recalculateSteps(), c.step) << c.time;
        EXPECT_EQ(s->curStep, c.step) << c.time;
        EXPECT_EQ(s->curBeat, c.beat) << c.time;
    }
    // After a tempo change the steps count on from it.
    Conductor::bpmChangeMap = {{16, 2400, 200}};
    Conductor::changeBPM(200);
    music()->set_time(2400 + 300);
    EXPECT_EQ(s->recalculateSteps(), 16 + 4);
    music()->set_time(2400);
    EXPECT_EQ(s->recalculateSteps(), 32);  // the change counts only after its time
}

TEST_F(ChartingTest, PlaybackPagesOnAndAppendsASectionWhileTheMusicPlays) {
    // 150 bpm: 100 ms a step, 1600 ms a section.
    auto s = open(chart(150, {{true, {}}}));
    ASSERT_EQ(s->_song.get("notes").size(), 2u);
    tap(32);
    ASSERT_TRUE(music()->get_playing());
    stepTo(1200);
    EXPECT_EQ(s->curSection, 0);
    EXPECT_NEAR(s->strumLine->y, 480, 40);
    stepTo(1650);
    EXPECT_EQ(s->curSection, 1);
    EXPECT_EQ(s->_song.get("notes").size(), 2u);
    stepTo(3250);
    EXPECT_EQ(s->curSection, 2);
    ASSERT_EQ(s->_song.get("notes").size(), 3u);
    EXPECT_EQ(section(s, 2).get("lengthInSteps").asInt(), 16);
    EXPECT_TRUE(music()->get_playing());
    EXPECT_TRUE(traced("DUMBSHIT"));
    EXPECT_NEAR(s->strumLine->y, 20, 40);
}

TEST_F(ChartingTest, ASeekPastSeveralSectionsPagesOnOneSectionAFrame) {
    // 150 bpm: 5000 ms is step 50, beat 12, in the fourth section.
    auto s = open(chart(150, {{true, {}}}));
    music()->set_time(5000);
    for (int shown : {1, 2, 3, 3}) {
        step();
        EXPECT_EQ(s->curSection, shown);
    }
    EXPECT_EQ(s->_song.get("notes").size(), 4u);
    EXPECT_DOUBLE_EQ(music()->get_time(), 5000);
    // Seeking back never moves the view back by itself.
    music()->set_time(100);
    step();
    EXPECT_EQ(s->curSection, 3);
}

TEST_F(ChartingTest, TheReadoutShowsTimeLengthSectionAndStep) {
    // 60 bpm: 250 ms a step; 12 345 ms lies in step 49.
    auto s = open(chart(60, {{true, {}}, {true, {}}, {true, {}}, {true, {}}}));
    s->changeSection(3);
    music()->set_time(12345);
    step();
    EXPECT_EQ(s->bpmTxt->text, "12.35 / 150.5\nSection: 3\nCurStep: 49");
    music()->set_time(12000);
    step();
    EXPECT_EQ(s->bpmTxt->text, "12 / 150.5\nSection: 3\nCurStep: 48");
}

}  // namespace
}  // namespace charting
