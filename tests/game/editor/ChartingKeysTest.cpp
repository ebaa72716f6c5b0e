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

TEST_F(ChartingTest, AltTogglesWritingModeOnlyOnTheNoteTabWhereDirectionsReplaceNotesAtTheClock) {
    auto s = open(chart(150, {{true, {{500, 4, 0}, {500, 1, 0}}}, {true, {}}}));
    ASSERT_EQ(s->UI_box->get_selected_tab(), 0);
    s->UI_box->set_selected_tab(1);
    tap(kAlt);
    EXPECT_FALSE(s->writingNotes);
    s->UI_box->set_selected_tab(0);
    tap(kAlt);
    EXPECT_TRUE(s->writingNotes);
    EXPECT_EQ(s->writingNotesText->text, "WRITING NOTES");

    // At 500 ms the left direction replaces the opponent's left note there; a
    // second press leaves one note, not two.
    music()->set_time(500);
    tap(kLeft);
    tap(kLeft);
    EXPECT_EQ(notesOf(s, 0).toJson(), "[[500,1,0],[500,0,0]]");
    EXPECT_EQ(s->curRenderedNotes->length, 2);
    // Paging keys are off in writing mode; the others still work.
    tap(kRight);
    tap(kD);
    EXPECT_EQ(s->curSection, 0);
    tap(kS, {kShift});
    EXPECT_DOUBLE_EQ(music()->get_time(), 700);

    tap(kAlt);
    EXPECT_FALSE(s->writingNotes);
    EXPECT_EQ(s->writingNotesText->text, "");
    tap(kRight);
    EXPECT_EQ(s->curSection, 1);
    tap(kA);
    EXPECT_EQ(s->curSection, 0);
}

TEST_F(ChartingTest, TabCyclesTheTabsAndShiftTabGoesTheOtherWay) {
    auto s = open(Dynamic());
    ASSERT_EQ(s->UI_box->get_selected_tab_id(), "Note");
    const char* forward[] = {"Section", "Song", "Note"};
    for (const char* id : forward) {
        tap(kTab);
        EXPECT_EQ(s->UI_box->get_selected_tab_id(), id);
    }
    tap(kTab, {kShift});
    EXPECT_EQ(s->UI_box->get_selected_tab_id(), "Song");
}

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

TEST_F(ChartingTest, WhileTheSongNameHasTheFocusOnlySustainTabAltAndEnterAct) {
    auto s = open(chart(100, {{true, {{0, 0, 0}}}, {true, {}}}));
    s->curSelectedNote = notesOf(s, 0).at(0);
    s->typingShit->set_hasFocus(true);
    music()->set_time(900);
    for (int k : {kW, kS, kR, kSpace, kRight, kD}) tap(k);
    EXPECT_DOUBLE_EQ(music()->get_time(), 900);
    EXPECT_FALSE(music()->get_playing());
    EXPECT_EQ(s->curSection, 0);
    tap(kE);
    tap(kE);
    tap(kQ);
    EXPECT_EQ(notesOf(s, 0).at(0).at(2).asFloat(), 150);
    tap(kTab);
    EXPECT_EQ(s->UI_box->get_selected_tab(), 1);
    // The typed name goes into the chart every frame.
    EXPECT_EQ(s->_song.get("song").str(), s->typingShit->text);
    tap(13);
    EXPECT_TRUE(std::dynamic_pointer_cast<PlayState>(PixG::get_state()));
}

}  // namespace
}  // namespace charting
