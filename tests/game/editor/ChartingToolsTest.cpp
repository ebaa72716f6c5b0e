// The chart editor's section tools: copying a section's notes into another,
// clearing, and swapping the singers' columns.
#include <gtest/gtest.h>

#include "ChartingTestSupport.h"

namespace charting {
namespace {

// In every row the source is the target minus the count, and each copied time moves by count *
// 1600 ms. With count 2, section 3 goes into 5 and 5300 becomes 8500; with count -3, section 5
// goes into 2 and 8500 becomes 3700. Column and sustain are kept, and notes already in the target
// stay in front.
TEST_F(ChartingTest, CopyShiftsTheSourcesNotesByCountSectionLengthsIntoTheTarget) {
    // 150 bpm: 100 ms a step, 1600 ms a section.
    struct Case {
        int at, count, times, target;
        const char* targetNotes;
    } cases[] = {
        {0, 1, 1, 1, "[[1650,1,0],[1700,6,50.5]]"},              // at section 0, section 0 into section 1
        {1, 1, 1, 1, "[[1650,1,0],[1700,6,50.5]]"},              // the previous section into this one
        {5, 2, 1, 5, "[[8500,0,0],[8500,3,0],[8600,3,0]]"},      // section 3 into 5, two lengths on
        {2, -3, 2, 2, "[[3700,0,0],[3700,0,0]]"},                // section 5 back into 2, twice
        {2, 1, 1, 2, "[]"},                                      // an empty source adds nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        // Each case opens a fresh chart, so copies made by one row cannot show up in the next.
        auto s = open(chart(150, {{true, {{50, 1}, {100, 6, 50.5}}},
                                  {true, {}},
                                  {true, {}},
                                  {true, {{5300, 3}, {5400, 3}}},
                                  {true, {}},
                                  {true, {{8500, 0}}}}));
        s->changeSection(c.at);
        for (int i = 0; i < c.times; i++) s->copySection(c.count);
        EXPECT_EQ(notesOf(s, c.target).toJson(), c.targetNotes);
    }
}

TEST_F(ChartingTest, CopyWithNoSectionToCopyOrACountOfZeroChangesNothing) {
    auto s = open(chart(150, {{true, {{50, 1}}}, {true, {{1650, 2}}}}));
    const std::string before = s->_song.toJson();
    s->changeSection(1);
    // The chart has the indices 0 to 2 after opening. From section 1, a count of -2 would need
    // section 3 as its source, and 3 or 999 reach outside the chart as well.
    for (int count : {0, 3, -2, 999}) {
        // Emptied for each count, so that a trace found below was written by this very call.
        traces.clear();
        s->copySection(count);
        EXPECT_EQ(s->_song.toJson(), before) << count;
        EXPECT_FALSE(traces.empty()) << count;
    }
}

TEST_F(ChartingTest, SwapMovesNotesToTheOtherHalfKeepingTimesAndSustains) {
    auto s = open(chart(150, {{true, {{1000.5, 2, 150.75}, {1200, 5}, {1300, 9}, {1400, -5}}}}));
    const Dynamic notes = notesOf(s, 0);
    const Dynamic first = notes.at(0);
    s->curSelectedNote = first;
    s->swapSection();
    // Columns below 4 gain 4 and the others lose 4: 2 becomes 6, 5 becomes 1, 9 becomes 5 and -5
    // becomes -1. The handle taken before the swap shows the new columns, so the notes are changed
    // in place and the selected note remains part of the chart.
    EXPECT_EQ(notes.toJson(), "[[1000.5,6,150.75],[1200,1,0],[1300,5,0],[1400,-1,0]]");
    EXPECT_EQ(notes.at(0), first);
    EXPECT_EQ(s->curRenderedNotes->members[0]->x, 6 * 40);
    s->swapSection();
    EXPECT_EQ(notes.at(0).toJson(), "[1000.5,2,150.75]");
    // The section's flags stay.
    EXPECT_TRUE(section(s, 0).get("mustHitSection").asBool());
}

TEST_F(ChartingTest, ClearEmptiesTheSectionAndClearSongEverySection) {
    auto s = open(chart(150, {{true, {{50, 1}}}, {false, {{1650, 2}}}}));
    s->changeSection(1);
    // A length other than the default 16 shows that clearing empties the note list and leaves the
    // rest of the section's record alone.
    section(s, 1).set("lengthInSteps", 32);
    s->clearSection();
    EXPECT_EQ(notesOf(s, 1).size(), 0u);
    EXPECT_EQ(notesOf(s, 0).size(), 1u);
    EXPECT_EQ(section(s, 1).get("lengthInSteps").asInt(), 32);
    EXPECT_FALSE(section(s, 1).get("mustHitSection").asBool());
    s->clearSong();
    EXPECT_EQ(notesOf(s, 0).size(), 0u);
    // The two given sections and the appended one remain; clearing the song removes notes, not
    // sections.
    EXPECT_EQ(s->_song.get("notes").size(), 3u);
}

}  // namespace
}  // namespace charting
