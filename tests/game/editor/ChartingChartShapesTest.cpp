// Charts the editor must take as they come: sections without a note list, and
// section lengths and sustains far beyond anything drawable.
#include <gtest/gtest.h>

#include <string>

#include "ChartingTestSupport.h"
#include "PixSave.h"
#include "PixSprite.h"
#include "PixText.h"
#include "PixUITabMenu.h"
#include "Song.h"
#include "displaykit/bitmap/BitmapData.h"

namespace charting {
namespace {

constexpr int kAlt = 18, kLeft = 37;

// A chart file's text: "test" at 150 bpm (100 ms a step) with these sections.
std::string chartText(const std::string& sections) {
    return R"({"song":{"song":"test","bpm":150,"needsVoices":true,"speed":1,"player1":"hero","player2":"rival","notes":[)" +
           sections + "]}}";
}

// The saved text of the chart, as the autosave and the export write it.
Dynamic saved(const std::shared_ptr<ChartingState>& s) {
    s->autosaveSong();
    return Dynamic::parseJson(PixG::save->data.get("autosave").str()).get("song");
}

TEST_F(ChartingTest, SectionsWithoutANoteListTakeClicksWritingAndCopiesAndSaveAsLists) {
    // Section 0 holds one note; sections 1 to 3 hold no list, each in its own way.
    const std::string sections =
        R"({"lengthInSteps":16,"mustHitSection":true,"sectionNotes":[[100,1,0]]},)"
        R"({"lengthInSteps":16,"mustHitSection":true},)"
        R"({"lengthInSteps":16,"mustHitSection":true,"sectionNotes":null},)"
        R"({"lengthInSteps":16,"mustHitSection":true})";
    enum class From { Reader, Record, RemovedWhileOpen };
    for (From from : {From::Reader, From::Record, From::RemovedWhileOpen}) {
        SCOPED_TRACE(static_cast<int>(from));
        // The reader, or a record handed over as it is (the play state's chart may come from anywhere).
        Dynamic chart = from == From::Reader ? Song::parseJSONshit(chartText(sections))
                                             : Dynamic::parseJson(chartText(sections)).get("song");
        auto s = open(chart);
        if (from == From::RemovedWhileOpen)
            for (int i = 1; i <= 3; i++) section(s, i).remove("sectionNotes");

        // A click in the grid of section 1 (which starts at 1600 ms), row 3, column 2.
        s->changeSection(1);
        clickAt(2 * 40 + 10, 3 * 40 + 10);
        EXPECT_EQ(notesOf(s, 1).toJson(), "[[1900,2,0]]");
        EXPECT_EQ(s->curSelectedNote, notesOf(s, 1).at(0));

        // Writing mode in section 2, at 3300 ms.
        s->changeSection(2);
        s->UI_box->set_selected_tab(0);
        tap(kAlt);
        music()->set_time(3300);
        tap(kLeft);
        tap(kAlt);
        EXPECT_EQ(notesOf(s, 2).toJson(), "[[3300,0,0]]");

        // Section 0 copied three sections on, into section 3.
        s->changeSection(3);
        s->copySection(3);
        EXPECT_EQ(notesOf(s, 3).toJson(), "[[4900,1,0]]");

        EXPECT_EQ(PixG::game->_state, s);
        const Dynamic notes = saved(s).get("notes");
        ASSERT_EQ(notes.size(), 5u);
        for (size_t i = 0; i < notes.size(); i++) EXPECT_TRUE(notes.at(i).get("sectionNotes").isArray()) << i;
        EXPECT_EQ(notes.at(4).get("sectionNotes").toJson(), "[]");
    }
}

TEST_F(ChartingTest, EndlessSectionsAndSustainsDrawBoundedAndSaveTheirValues) {
    // Sections of 10^9 steps (three of them add up beyond any Int) and sustains
    // of 10^9 ms, in a long section and in one of 16 steps.
    const std::string huge = R"({"lengthInSteps":1000000000,"mustHitSection":true,"sectionNotes":)";
    Dynamic chart = Song::parseJSONshit(chartText(huge + R"([[0,1,1000000000]]},)" +
                                                  R"({"lengthInSteps":16,"mustHitSection":true,"sectionNotes":[[1700,2,1000000000]]},)" +
                                                  huge + "[]}," + huge + "[]}"));
    auto s = open(chart);
    const int longest = ChartingState::MAX_SECTION_STEPS * 40;

    // The long section is drawn MAX_SECTION_STEPS long, its tail no longer than the grid.
    ASSERT_EQ(s->curSection, 0);
    EXPECT_EQ(s->gridBG->get_pixels()->get_width(), 320);
    EXPECT_EQ(s->gridBG->get_pixels()->get_height(), longest);
    EXPECT_EQ(s->gridBlackLine->get_height(), longest);
    ASSERT_EQ(s->curRenderedSustains->length, 1);
    EXPECT_EQ(s->curRenderedSustains->members[0]->get_pixels()->get_height(), longest);
    EXPECT_EQ(s->curRenderedSustains->members[0]->get_pixels()->get_width(), 8);
    // The grid takes clicks over its drawn height.
    clickAt(2 * 40 + 10, 3 * 40 + 10);
    ASSERT_EQ(notesOf(s, 0).size(), 2u);
    EXPECT_EQ(notesOf(s, 0).at(1).at(1).asInt(), 2);

    // In a 16-step section the tail stops at the grid's 640 px.
    s->changeSection(1);
    EXPECT_EQ(s->gridBG->get_pixels()->get_height(), 640);
    ASSERT_EQ(s->curRenderedSustains->length, 1);
    EXPECT_EQ(s->curRenderedSustains->members[0]->get_pixels()->get_height(), 640);

    // A copy two sections on shifts by 2 * 10^9 steps of 100 ms.
    s->changeSection(2);
    s->copySection(2);
    ASSERT_EQ(notesOf(s, 2).size(), 2u);
    EXPECT_DOUBLE_EQ(notesOf(s, 2).at(0).at(0).asFloat(), 2e11);
    // Frames of playback and paging over the long sections.
    music()->set_time(5000);
    step();
    step();

    // The chart keeps its own values.
    const Dynamic notes = saved(s).get("notes");
    for (int i : {0, 2, 3}) EXPECT_EQ(notes.at(i).get("lengthInSteps").asInt(), 1000000000) << i;
    EXPECT_EQ(notes.at(0).get("sectionNotes").at(0).toJson(), "[0,1,1000000000]");
    EXPECT_EQ(notes.at(1).get("sectionNotes").at(0).toJson(), "[1700,2,1000000000]");
}

TEST_F(ChartingTest, GenerateUIEmptiesItsGroupAlsoPastAnEmptySlot) {
    auto s = open(Dynamic());
    s->generateUI();
    ASSERT_EQ(s->bullshitUI->length, 1);
    // The text taken out without splicing leaves an empty first slot.
    s->bullshitUI->add(make<PixSprite>());
    s->bullshitUI->remove(s->bullshitUI->members[0]);
    ASSERT_EQ(s->bullshitUI->members[0], nullptr);
    s->generateUI();
    ASSERT_EQ(s->bullshitUI->length, 1);
    EXPECT_NE(std::dynamic_pointer_cast<PixText>(s->bullshitUI->members[0]), nullptr);
}

}  // namespace
}  // namespace charting
