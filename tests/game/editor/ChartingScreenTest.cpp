// The chart editor's screen: what opening it builds on the default chart and
// on a loaded one, where it opens, and the grid's mapping of time to height.
#include <gtest/gtest.h>

#include "ChartingTestSupport.h"
#include "HealthIcon.h"
#include "PixAnimation.h"
#include "PixAnimationController.h"
#include "PixClass.h"
#include "PixSprite.h"
#include "PixText.h"
#include "PixUITabMenu.h"
#include "displaykit/bitmap/BitmapData.h"

namespace charting {
namespace {

// Passing a null chart makes the editor build its own default. The fixture's open runs two steps
// before it returns, so the fields read here are those of a created and settled screen.
TEST_F(ChartingTest, WithoutAChartItOpensTheTestChartOnOneEmptySection) {
    auto s = open(Dynamic());
    EXPECT_EQ(s->_song.toJson(),
              R"({"song":"Test","notes":[{"lengthInSteps":16,"altAnim":false,"typeOfSection":0,)"
              R"("sectionNotes":[],"bpm":150,"changeBPM":false,"mustHitSection":true}],"bpm":150,)"
              R"("needsVoices":true,"player1":"hero","player2":"rival","speed":1,"validScore":false})");
    // A beat at 150 bpm lasts 60000 / 150 = 400 ms and a step is a quarter of it, 100 ms.
    EXPECT_DOUBLE_EQ(Conductor::stepCrochet, 100);
    EXPECT_EQ(s->tempBpm, 150);
    EXPECT_EQ(s->curSection, 0);

    // The grid: 8 x 16 cells of 40 px in the two greys, split by a black line.
    ASSERT_TRUE(s->gridBG);
    EXPECT_EQ(s->gridBG->x, 0);
    EXPECT_EQ(s->gridBG->y, 0);
    // Eight columns of 40 px give 320 and sixteen rows of 40 px give 640. Other expected positions
    // follow from these, such as the halves meeting at 160.
    EXPECT_EQ(s->gridBG->get_width(), 320);
    EXPECT_EQ(s->gridBG->get_height(), 640);
    auto pixels = s->gridBG->get_pixels();
    // The cell to the right of the first and the cell below it both have the second grey, so the
    // colours alternate in both directions and do not form plain stripes.
    EXPECT_EQ(pixels->getPixel32(0, 0), 0xFFE7E6E6u);
    EXPECT_EQ(pixels->getPixel32(40, 0), 0xFFD9D5D5u);
    EXPECT_EQ(pixels->getPixel32(0, 40), 0xFFD9D5D5u);
    EXPECT_EQ(s->gridBlackLine->x, 160);
    EXPECT_EQ(s->gridBlackLine->get_width(), 2);
    EXPECT_EQ(s->gridBlackLine->get_height(), 640);
    // This is the bottom right pixel of the 2 x 640 line, so the check fails if the fill stops
    // short of either edge.
    EXPECT_EQ(s->gridBlackLine->get_pixels()->getPixel32(1, 639), 0xFF000000u);

    // The icons above the two halves, 45 px high.
    EXPECT_EQ(s->leftIcon->x, 0);
    EXPECT_EQ(s->leftIcon->y, -100);
    EXPECT_EQ(s->rightIcon->x, 160);
    EXPECT_EQ(s->rightIcon->y, -100);
    // Scale times frame height is the drawn height, which keeps the check independent of the size
    // of the icon art. Equal scales on both axes keep the icon's proportions.
    EXPECT_NEAR(s->leftIcon->scale->y * s->leftIcon->frameHeight, 45, 1e-9);
    EXPECT_NEAR(s->leftIcon->scale->x, s->leftIcon->scale->y, 1e-12);
    // The animation names come from player1 and player2 of the chart; with mustHitSection true,
    // player1 is on the left.
    EXPECT_EQ(*s->leftIcon->animation->get_curAnim()->name, "hero");
    EXPECT_EQ(*s->rightIcon->animation->get_curAnim()->name, "rival");

    // Fixed on screen: the readout and the tab box; the strum line and cursor scroll.
    EXPECT_EQ(s->bpmTxt->x, 1000);
    EXPECT_EQ(s->bpmTxt->y, 50);
    // A scroll factor of 0 keeps the text in place while the camera follows the strum line down
    // the grid.
    EXPECT_EQ(s->bpmTxt->scrollFactor->x, 0);
    EXPECT_EQ(s->strumLine->get_width(), 640);
    EXPECT_EQ(s->strumLine->get_height(), 4);
    EXPECT_EQ(s->dummyArrow->get_width(), 40);
    EXPECT_EQ(s->UI_box->x, 640);
    EXPECT_EQ(s->UI_box->y, 20);

    // Drawing order: the grid first, the notes and then their tails over the tab box.
    auto at = [&](const std::shared_ptr<PixBasic>& m) {
        for (int i = 0; i < s->length; i++)
            if (s->members[i] == m) return i;
        // No expected index is -1, so an object that was never added to the state fails its check
        // below.
        return -1;
    };
    EXPECT_EQ(at(s->gridBG), 0);
    EXPECT_EQ(at(s->leftIcon), 1);
    EXPECT_EQ(at(s->rightIcon), 2);
    EXPECT_EQ(at(s->gridBlackLine), 3);
    EXPECT_EQ(at(s->bpmTxt), 4);
    EXPECT_EQ(at(s->UI_box), 7);
    EXPECT_EQ(at(s->curRenderedNotes), 8);
    EXPECT_EQ(at(s->curRenderedSustains), 9);
}

// Six sections go in, so the first opening makes seven and the second eight. The static
// lastSection outlives the editor and carries the section number over to the next one.
TEST_F(ChartingTest, EveryOpeningAppendsASectionAndEnterReopensOnTheSectionLeft) {
    auto s = open(chart(120, {{true, {{100, 1}}}, {false, {}}, {true, {}}, {true, {}}, {true, {}}, {true, {}}}));
    ASSERT_EQ(s->_song.get("notes").size(), 7u);
    // Index 6 is the seventh, appended section. Its bpm is the chart's 120, and its other values
    // are the defaults.
    EXPECT_EQ(section(s, 6).toJson(),
              R"({"lengthInSteps":16,"altAnim":false,"typeOfSection":0,"sectionNotes":[],"bpm":120,)"
              R"("changeBPM":false,"mustHitSection":true})");
    // The editor edits the play state's chart itself.
    EXPECT_EQ(s->_song.get("notes"), PlayState::SONG.get("notes"));

    s->changeSection(5);
    // Key 13 is Enter. The tap runs one step with the key down and another after its release, so
    // the state switch has taken place when the next line asks for the current state.
    tap(13);
    ASSERT_TRUE(std::dynamic_pointer_cast<PlayState>(PixG::get_state()));
    EXPECT_EQ(ChartingState::lastSection, 5);
    const Dynamic edited = PlayState::SONG;
    EXPECT_EQ(edited.get("notes").size(), 7u);

    auto again = open(edited);
    EXPECT_EQ(again->curSection, 5);
    EXPECT_EQ(again->_song.get("notes").size(), 8u);
}

TEST_F(ChartingTest, ASectionPastTheChartsEndOpensOnItsLastSection) {
    // SetUp puts lastSection back to 0, so it is set after that and before open, whose first step
    // creates the editor that reads it.
    ChartingState::lastSection = 9;
    auto s = open(chart(120, {{true, {}}, {true, {{2100, 3}}}}));
    // Two sections plus the appended one have the indices 0 to 2, so 9 is brought down to 2. The
    // note at 2100 ms lies in section 1, which at 120 bpm runs from 2000 to 4000 ms; drawing no
    // notes shows that the grid belongs to section 2.
    EXPECT_EQ(s->curSection, 2);
    EXPECT_EQ(s->curRenderedNotes->length, 0);
    step();
    EXPECT_EQ(s->curSection, 2);
}

TEST_F(ChartingTest, TheEditorListsItsFieldsByNameInDeclarationOrder) {
    const std::vector<std::string> own = {
        "_file",          "UI_box",        "curSection",           "bpmTxt",          "strumLine",
        "curSong",        "amountSteps",   "bullshitUI",           "writingNotesText", "highlight",
        "GRID_SIZE",      "dummyArrow",    "curRenderedNotes",     "curRenderedSustains", "gridBG",
        "_song",          "typingShit",    "curSelectedNote",      "tempBpm",         "gridBlackLine",
        "vocals",         "leftIcon",      "rightIcon",            "stepperLength",   "check_mustHitSection",
        "check_changeBPM", "stepperSectionBPM", "check_altAnim",   "stepperSusLength", "tab_group_note",
        "updatedSection", "writingNotes",  "daSpacing"};
    const auto names = ChartingState::staticClass().fieldNames();
    // The guard must stay fatal: with fewer names than expected, the iterator arithmetic in the
    // next check would start before the list.
    ASSERT_GE(names.size(), own.size());
    // Only the tail is compared, so inherited fields may come first and change freely, while the
    // editor's own must keep this exact order.
    EXPECT_EQ(std::vector<std::string>(names.end() - own.size(), names.end()), own);
    // This editor is never switched to, so its fields still hold their initial values.
    auto s = make<ChartingState>();
    EXPECT_EQ(s->curSong, "Dudivadaz");
    EXPECT_EQ(s->GRID_SIZE, 40);
    EXPECT_DOUBLE_EQ(s->daSpacing, 0.3);
}

TEST_F(ChartingTest, GridHeightAndSectionTimeMapOntoEachOther) {
    auto s = open(Dynamic());
    // 16 steps of 100 ms span the grid, whatever the section's length.
    struct Case {
        // The height is time / 1600 times the grid's height. For 250 ms on 16 steps that is 250 /
        // 1600 * 640 = 100, and for 50 ms on 32 steps 50 / 1600 * 1280 = 40.
        int steps;
        double time, y;
    } cases[] = {{16, 0, 0}, {16, 1600, 640}, {16, 250, 100}, {32, 1600, 1280}, {32, 50, 40}};
    for (const auto& c : cases) {
        section(s, 0).set("lengthInSteps", c.steps);
        // Changing the record does not redraw anything, so the grid is rebuilt at the new length
        // before the mapping is asked.
        s->updateGrid();
        EXPECT_DOUBLE_EQ(s->getYfromStrum(c.time), c.y) << c.steps << " steps, " << c.time << " ms";
        EXPECT_DOUBLE_EQ(s->getStrumTime(c.y), c.time) << c.steps << " steps, " << c.y << " px";
    }
}

TEST_F(ChartingTest, BadSectionLengthsAndTemposDrawAsSixteenStepsAtTheChartsTempo) {
    // A loaded chart may hold a length below 1 and a tempo change to 0.
    Dynamic song = chart(100, {{true, {{0, 0}}}, {true, {{2400, 1}}}, {true, {}}});
    song.get("notes").at(0).set("lengthInSteps", 0);
    song.get("notes").at(1).set("changeBPM", true);
    song.get("notes").at(1).set("bpm", 0);
    auto s = open(song);
    EXPECT_EQ(s->gridBG->get_height(), 640);
    EXPECT_EQ(s->curRenderedNotes->length, 1);

    s->changeSection(1);
    // At 100 bpm a step is 150 ms and a section 2400 ms. The tempo change to 0 is passed over, so
    // section 1 keeps the chart's tempo and section 2 starts at 2 * 2400 = 4800.
    EXPECT_DOUBLE_EQ(Conductor::stepCrochet, 150);
    EXPECT_DOUBLE_EQ(music()->get_time(), 2400);
    s->changeSection(2);
    EXPECT_DOUBLE_EQ(s->sectionStartTime(), 4800);
    step();
    // 4800 ms / 150 ms is step 32, the first of section 2, which puts the strum line at the top of
    // the grid.
    EXPECT_EQ(s->curStep, 32);
    EXPECT_DOUBLE_EQ(s->strumLine->y, 0);
}

}  // namespace
}  // namespace charting
