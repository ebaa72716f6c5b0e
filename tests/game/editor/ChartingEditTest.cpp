// Note editing in the chart editor: mouse clicks on the grid and its notes,
// the drawing of notes and sustain tails, and the sustain keys.
#include <gtest/gtest.h>

#include "ChartingTestSupport.h"
#include "Note.h"
#include "PixSprite.h"

namespace charting {
namespace {

constexpr int kControl = 17, kShift = 16, kE = 69, kQ = 81;

TEST_F(ChartingTest, AClickInAnEmptyCellAddsTheCursorRowsNoteSelectsItAndAutosaves) {
    auto s = open(chart(150, {{true, {}}, {true, {}}}));
    s->changeSection(1);
    // Row 3, column 2 of section 1 (which starts at 1600 ms).
    clickAt(2 * 40 + 10, 3 * 40 + 10);
    ASSERT_EQ(notesOf(s, 1).size(), 1u);
    EXPECT_EQ(notesOf(s, 1).toJson(), "[[1900,2,0]]");
    EXPECT_EQ(s->curSelectedNote, notesOf(s, 1).at(0));
    EXPECT_EQ(PixG::save->data.get("autosave").str(), Dynamic::record({{"song", s->_song}}).toJson());
    ASSERT_EQ(s->curRenderedNotes->length, 1);
    EXPECT_EQ(s->curRenderedNotes->members[0]->x, 80);
    EXPECT_EQ(s->curRenderedNotes->members[0]->y, 120);
    EXPECT_EQ(s->curRenderedNotes->members[0]->noteData, 2);

    // A click takes the row the cursor showed in the frame before it.
    s->dummyArrow->y = 5 * 40;
    mouseAt(3 * 40 + 10, 9 * 40 + 10);
    mouseButton(true);
    step();
    mouseButton(false);
    step();
    EXPECT_EQ(notesOf(s, 1).at(1).toJson(), "[2100,3,0]");

    // CONTROL adds the same note in the other half; only the first is selected.
    clickAt(1 * 40 + 10, 12 * 40 + 10, {kControl});
    EXPECT_EQ(notesOf(s, 1).at(2).toJson(), "[2800,1,0]");
    EXPECT_EQ(notesOf(s, 1).at(3).toJson(), "[2800,5,0]");
    EXPECT_EQ(s->curSelectedNote, notesOf(s, 1).at(2));

    // SHIFT lets the cursor, and so the time, follow the mouse pixel by pixel.
    mouseAt(6 * 40 + 10, 130);
    key(kShift, true);
    step();
    EXPECT_EQ(s->dummyArrow->y, 130);
    key(kShift, false);
}

TEST_F(ChartingTest, ClicksOnANoteDeleteTheFirstIdenticalEntryOrSelectTheLastEvenWithAnOffset) {
    // The offset option moves every note sprite's own time away from its entry's.
    for (double offset : {0.0, 35.0}) {
        SCOPED_TRACE(offset);
        auto s = open(chart(150, {{true, {{400, 6, 0}, {400, 6, 100}, {400, 2}}}}));
        setOption("offset", offset);
        s->updateGrid();
        ASSERT_DOUBLE_EQ(s->curRenderedNotes->members[0]->strumTime, 400 + offset);
        const Dynamic notes = notesOf(s, 0);
        const Dynamic first = notes.at(0), second = notes.at(1), left = notes.at(2);

        clickAt(6 * 40 + 20, 4 * 40 + 20, {kControl});
        EXPECT_EQ(s->curSelectedNote, second);
        EXPECT_EQ(notes.size(), 3u);

        clickAt(6 * 40 + 20, 4 * 40 + 20);
        ASSERT_EQ(notes.size(), 2u);
        EXPECT_EQ(notes.at(0), second);
        EXPECT_EQ(notes.at(1), left);

        clickAt(6 * 40 + 20, 4 * 40 + 20);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes.at(0), left);
        EXPECT_EQ(s->curRenderedNotes->length, 1);
        (void)first;
        setOption("offset", 0);
    }
}

TEST_F(ChartingTest, NotesAndTailsAreDrawnAtTheirSectionTimes) {
    // 100 bpm: 150 ms a step. Section 1 starts at 2400 ms.
    auto s = open(chart(100, {{true, {}}, {true, {{2250, 6}, {2400 + 150, 1, 150}, {2400 + 2400 + 300, 3}}}}));
    s->changeSection(1);
    ASSERT_EQ(s->curRenderedNotes->length, 3);
    struct Drawn {
        double x, y;
        int noteData;
    } drawn[] = {{240, -40, 2}, {40, 40, 1}, {120, 80, 3}};
    for (int i = 0; i < 3; i++) {
        auto n = s->curRenderedNotes->members[i];
        EXPECT_EQ(n->x, drawn[i].x) << i;
        EXPECT_EQ(n->y, drawn[i].y) << i;
        EXPECT_EQ(n->noteData, drawn[i].noteData) << i;
        EXPECT_EQ(n->get_width(), 40) << i;
        EXPECT_EQ(n->get_height(), 40) << i;
    }
    // A 150 ms tail is one step long and hangs from the note's cell.
    // In a 32-step section each 40 px row spans half a step for the notes.
    for (int steps : {16, 32}) {
        section(s, 1).set("lengthInSteps", steps);
        const double noteY = steps == 16 ? 40 : 80;
        s->updateGrid();
        ASSERT_EQ(s->curRenderedSustains->length, 1) << steps;
        auto tail = s->curRenderedSustains->members[0];
        EXPECT_EQ(tail->x, 40 + 20) << steps;
        EXPECT_EQ(tail->y, noteY + 40) << steps;
        EXPECT_EQ(tail->get_width(), 8) << steps;
        EXPECT_EQ(tail->get_height(), 40) << steps;
    }
}

TEST_F(ChartingTest, SustainKeysLengthenAndShortenTheSelectedNoteByAStepNeverBelowZero) {
    auto s = open(chart(100, {{true, {{0, 0, 60}, {300, 1}}}}));
    // No selection: nothing changes.
    tap(kE);
    EXPECT_EQ(notesOf(s, 0).toJson(), "[[0,0,60],[300,1,0]]");

    s->curSelectedNote = notesOf(s, 0).at(0);
    tap(kQ);
    EXPECT_EQ(notesOf(s, 0).at(0).at(2).asFloat(), 0);
    tap(kE);
    EXPECT_EQ(notesOf(s, 0).at(0).at(2).asFloat(), 150);
    EXPECT_EQ(s->curRenderedSustains->length, 1);

    // A fractional sustain keeps its fraction.
    Dynamic held = notesOf(s, 0).at(0);
    held[2] = 10.25;
    tap(kE);
    EXPECT_DOUBLE_EQ(notesOf(s, 0).at(0).at(2).asFloat(), 160.25);
}

TEST_F(ChartingTest, GetNotesListsEverySectionsOwnNoteList) {
    auto s = open(chart(100, {{true, {{0, 0}}}, {false, {}}}));
    Dynamic lists = s->getNotes();
    ASSERT_EQ(lists.size(), 3u);
    lists.at(1).push(Dynamic::array({2400, 4, 0}));
    EXPECT_EQ(notesOf(s, 1).size(), 1u);
}

}  // namespace
}  // namespace charting
