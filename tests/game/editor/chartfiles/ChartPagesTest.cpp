// The chart editor's tab pages: the "Song" page's controls, the "Section" and
// "Note" pages, and the widget events through which they write the chart,
// each sent the way the widget itself sends it.
#include <gtest/gtest.h>

#include <string>

#include "ChartFilesSupport.h"
#include "ChartingState.h"
#include "Conductor.h"
#include "HealthIcon.h"
#include "PixAnimationController.h"
#include "PixButton.h"
#include "PixG.h"
#include "PixSound.h"
#include "PixText.h"
#include "PixUICheckBox.h"
#include "PixUIDropDownMenu.h"
#include "PixUIInputText.h"
#include "PixUINumericStepper.h"
#include "PixUITabMenu.h"
#include "PixUIText.h"
#include "SoundFrontEnd.h"

using namespace chartfiles;

namespace {

// The tests open a chart with open(), find widgets through their tab page and fire the callbacks a
// user's action would fire, then read the result back from editor->_song, the widgets or the sound
// front end. The helpers work on the editor member, so open() has to come before them.
class ChartPages : public ChartFilesTest {
protected:
    void SetUp() override {
        ChartFilesTest::SetUp();
        // A skip in the base SetUp only leaves that function, so without this check the setup
        // below would still run.
        if (IsSkipped()) return;
        // The order of the lines matters: the singer lists offer them as items 0, 1 and 2, and a
        // test picks pal and rival by index.
        file("chartlevel", "assets/chartlevel/data/characterList.txt", "TEXT", "pal\nhero\nrival\n");
        writeLibraries();
    }

    // The widgets of a page, found as the author sees them: with its tab selected.
    template <class W>
    std::shared_ptr<W> widget(const std::string& page, const std::string& nameOrLabel) {
        editor->UI_box->set_selected_tab_id(page);
        auto group = editor->UI_box->getTabGroup(page);
        if (!group) return nullptr;
        for (const auto& m : group->group->members) {
            // The cast gives null for widgets of another type and for empty slots. The first match
            // wins, so of two equal labels on a page the earlier one is returned.
            auto w = std::dynamic_pointer_cast<W>(m);
            if (!w) continue;
            // Check boxes are matched by label text, buttons by their own text and the rest by
            // name. The branch is chosen at compile time, so W needs only the accessor its own
            // branch uses.
            if constexpr (std::is_base_of_v<PixUICheckBox, W>) {
                if (w->getLabel() && w->getLabel()->text == nameOrLabel) return w;
            } else if constexpr (std::is_base_of_v<PixButton, W>) {
                if (w->get_text() == nameOrLabel) return w;
            } else {
                if (w->name == nameOrLabel) return w;
            }
        }
        return nullptr;
    }
    // ASSERT_ macros need a function that returns void, so a missing widget is recorded as a
    // failure here and null still goes back to the caller.
    std::shared_ptr<PixUINumericStepper> stepper(const std::string& page, const std::string& name) {
        auto s = widget<PixUINumericStepper>(page, name);
        EXPECT_NE(s, nullptr) << name;
        return s;
    }
    std::shared_ptr<PixUICheckBox> box(const std::string& page, const std::string& label) {
        auto b = widget<PixUICheckBox>(page, label);
        EXPECT_NE(b, nullptr) << label;
        return b;
    }
    void click(const std::string& page, const std::string& label) {
        auto b = widget<PixButton>(page, label);
        ASSERT_NE(b, nullptr) << label;
        // Runs the release handler directly, with no mouse position or press involved.
        b->onUp->fire();
    }
    // A typed stepper value, reported as the stepper's text field reports it.
    static void type(const std::shared_ptr<PixUINumericStepper>& s, double v) {
        // The value goes in before the events because the callbacks carry none of their own: a
        // handler finds it on the stepper.
        s->set_value(v);
        s->_doCallback(PixUINumericStepper::EDIT_EVENT);
        s->_doCallback(PixUINumericStepper::CHANGE_EVENT);
    }
    static std::string anim(const std::shared_ptr<HealthIcon>& icon) {
        return icon->animation->get_name().value_or("");
    }
    // Looked up in the chart on each call, so a test sees the section as it stands after the
    // latest edit.
    Dynamic section(int i) { return editor->_song.get("notes").at(static_cast<size_t>(i)); }
};

}  // namespace

// The steppers limit only what they show: a chart with speed 20 shows 10, yet _song still holds
// 20, so opening a chart does not alter its speed.
TEST_F(ChartPages, SongPageStartsFromTheChartAndClampsWhatItShows) {
    struct Case {
        int bpm;
        double speed;
        double bpmShown, speedShown;
    };
    for (const Case c : {Case{150, 1.5, 150, 1.5}, Case{9000, 20, 5000, 10}, Case{120, 0.01, 120, 0.1}}) {
        SCOPED_TRACE(c.bpm);
        Dynamic song = chart("Test", c.bpm, {{true, {}}});
        song.set("speed", c.speed);
        open(song);
        EXPECT_EQ(stepper("Song", "song_bpm")->value, c.bpmShown);
        EXPECT_EQ(stepper("Song", "song_speed")->value, c.speedShown);
        EXPECT_EQ(editor->_song.get("speed").asFloat(), c.speed);
        EXPECT_EQ(editor->typingShit->text, "Test");
    }
}

// Muting gives volume 0 and unmuting 1, while a reload sets 0.6 without asking the box. The third
// click leaves the box checked so that the reload is tried with muting on.
TEST_F(ChartPages, MuteSwitchAndReloadAudioSetTheInstrumentalsVolume) {
    open(nullptr);
    auto mute = box("Song", "Mute Instrumental (in editor)");
    EXPECT_FALSE(mute->checked);
    mute->_clickCheck();
    EXPECT_EQ(PixG::sound->music->get_volume(), 0);
    mute->_clickCheck();
    EXPECT_EQ(PixG::sound->music->get_volume(), 1);
    mute->_clickCheck();
    click("Song", "Reload Audio");
    EXPECT_TRUE(mute->checked);
    EXPECT_EQ(PixG::sound->music->get_volume(), 0.6);
}

TEST_F(ChartPages, VoiceSwitchAndSingerListsWriteTheChart) {
    Dynamic song = chart("Test", 150, {{true, {}}});
    song.set("player2", "nobody");
    open(song);
    auto voices = box("Song", "Has voice track");
    EXPECT_TRUE(voices->checked);
    voices->_clickCheck();
    // The box opened checked, so a single click has to write false.
    EXPECT_EQ(editor->_song.get("needsVoices"), Dynamic(false));

    auto group = editor->UI_box->getTabGroup("Song");
    std::vector<std::shared_ptr<PixUIDropDownMenu>> lists;
    for (const auto& m : group->group->members)
        if (auto d = std::dynamic_pointer_cast<PixUIDropDownMenu>(m)) lists.push_back(d);
    // The lists are told apart only by position, player1's first, so their count is asserted
    // before they are indexed.
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0]->get_selectedLabel(), "hero");
    // A key the list does not hold: the list shows its first entry, the chart keeps the key.
    EXPECT_EQ(lists[1]->get_selectedLabel(), "pal");
    EXPECT_EQ(editor->_song.get("player2").str(), "nobody");

    // Items 0 and 2 are pal and rival in the list file, and each pick writes the key to its own
    // player's field.
    lists[0]->onClickItem(0);
    lists[1]->onClickItem(2);
    EXPECT_EQ(editor->_song.get("player1").str(), "pal");
    EXPECT_EQ(editor->_song.get("player2").str(), "rival");
}

TEST_F(ChartPages, ResetEmptiesEverySectionAndReturnsToTheStart) {
    auto ed =
        open(chart("Test", 120, {{true, {{0, 1, 0}, {250, 2, 0}}}, {false, {}}, {true, {{4100, 7, 50}}}}));
    // The view leaves the start first, since otherwise a return to section 0 and time 0 would
    // prove nothing.
    ed->changeSection(2);
    // At 120 BPM a beat lasts 500 ms and a section of 16 steps 2000 ms, so section 2 starts at
    // 4000 and its note at 4100 lies inside it.
    ASSERT_EQ(PixG::sound->music->get_time(), 4000);
    click("Song", "Reset");
    // Three sections were given, but four are checked: reset empties the notes and keeps the
    // sections, so the list still counts 4.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(section(i).get("sectionNotes").size(), 0u) << i;
    EXPECT_EQ(ed->_song.get("notes").size(), 4u);
    // The flag given to section 1 survives, because only the notes are dropped.
    EXPECT_FALSE(section(1).get("mustHitSection").asBool());
    EXPECT_EQ(ed->curSection, 0);
    EXPECT_EQ(PixG::sound->music->get_time(), 0);
    EXPECT_EQ(ed->vocals->get_time(), 0);
}

TEST_F(ChartPages, StepperEventsWriteTheChartWithTheirClamps) {
    struct Case {
        const char* page;
        const char* name;
        double typed;
        double shown;     // the stepper's value after the event
        const char* key;  // what changed in the chart, "" for the editor's tempo
        double stored;
    };
    // Widget and chart can end on different values: a section BPM of 0 shows as 0.1 but is stored
    // as 1, and a song BPM of 150.1 stays in the stepper while the tempo becomes 150. A length of
    // 2 ends as 4 in both.
    const Case cases[] = {
        {"Section", "section_length", 2, 4, "lengthInSteps", 4},
        {"Section", "section_length", 6, 6, "lengthInSteps", 6},
        {"Section", "section_bpm", 0, 0.1, "bpm", 1},
        {"Section", "section_bpm", 180, 180, "bpm", 180},
        {"Song", "song_speed", 0, 0.1, "speed", 0.1},
        {"Song", "song_speed", 2.5, 2.5, "speed", 2.5},
        {"Song", "song_bpm", 150.1, 150.1, "", 150},
        {"Song", "song_bpm", 0, 1, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.typed));
        // A newly opened chart for each case keeps one case's edits out of the next.
        auto ed = open(chart("Test", 150, {{true, {}}}));
        auto s = stepper(c.page, c.name);
        type(s, c.typed);
        EXPECT_EQ(s->value, c.shown);
        if (std::string(c.key).empty()) {
            EXPECT_EQ(ed->tempBpm, c.stored);
            EXPECT_EQ(Conductor::bpm, c.stored);
        } else if (std::string(c.key) == "speed") {
            EXPECT_EQ(ed->_song.get("speed").asFloat(), c.stored);
        } else {
            EXPECT_EQ(section(0).get(c.key), Dynamic(static_cast<int>(c.stored)));
        }
    }
    // A length is drawn at once: 40 pixels a step.
    type(stepper("Section", "section_length"), 32);
    // 32 steps of 40 pixels give 1280, measured on the editor that the last case left open.
    EXPECT_EQ(editor->gridBG->get_height(), 1280);
}

TEST_F(ChartPages, SustainStepperWritesOnlyASelectedNote) {
    auto ed = open(chart("Test", 150, {{true, {{100, 1, 0}}}}));
    auto sus = ed->stepperSusLength;
    EXPECT_EQ(sus->name, "note_susLength");
    // Fixed at the opening tempo and length: half a step, and 64 steps.
    EXPECT_EQ(sus->stepSize, 50);
    // At 150 BPM a beat is 60000 / 150 = 400 ms and a step a quarter of that, 100 ms, which makes
    // half a step 50 and 64 steps 6400.
    EXPECT_EQ(sus->max, 6400);

    type(sus, 300);
    EXPECT_EQ(sus->value, 300);
    // With no note selected the stepper takes the 300, but the chart's note keeps its length of 0.
    EXPECT_EQ(section(0).get("sectionNotes").toJson(), "[[100,1,0]]");

    // The selection refers to the same note object the section holds, not a copy, so a length
    // written through it shows up in the chart.
    ed->curSelectedNote = section(0).get("sectionNotes").at(0);
    type(sus, 75.5);
    EXPECT_EQ(section(0).get("sectionNotes").toJson(), "[[100,1,75.5]]");
}

TEST_F(ChartPages, SectionBoxesWriteTheSectionByTheirLabels) {
    auto ed = open(chart("Test", 150, {{true, {}}}));
    auto mustHit = box("Section", "Must hit section");
    EXPECT_EQ(anim(ed->leftIcon), "hero");
    // The box starts checked, so this click clears it and the icons trade sides: hero goes from
    // left to right.
    mustHit->_clickCheck();
    EXPECT_FALSE(section(0).get("mustHitSection").asBool());
    EXPECT_EQ(anim(ed->leftIcon), "rival");
    EXPECT_EQ(anim(ed->rightIcon), "hero");

    box("Section", "Alt Animation")->_clickCheck();
    box("Section", "Change BPM")->_clickCheck();
    EXPECT_EQ(section(0).get("altAnim"), Dynamic(true));
    EXPECT_EQ(section(0).get("changeBPM"), Dynamic(true));

    // The song page's boxes send the same event and leave the section alone.
    const std::string before = section(0).toJson();
    box("Song", "Has voice track")->_clickCheck();
    box("Song", "Mute Instrumental (in editor)")->_clickCheck();
    EXPECT_EQ(section(0).toJson(), before);
}

TEST_F(ChartPages, SectionPageShowsTheSectionOnlyOnceTheViewMoves) {
    Dynamic song = chart("Test", 150, {{false, {}}, {true, {}}});
    // This handle refers to the section inside song, so the edits below reach the chart that
    // open() is given.
    Dynamic second = song.get("notes").at(1);
    second.set("mustHitSection", false);
    second.set("altAnim", true);
    second.set("changeBPM", true);
    second.set("bpm", 90);
    second.set("lengthInSteps", 32);
    auto ed = open(song);
    // On opening the page shows its own start, whatever section 0 holds.
    EXPECT_TRUE(ed->check_mustHitSection->checked);
    EXPECT_FALSE(ed->check_altAnim->checked);
    EXPECT_FALSE(ed->check_changeBPM->checked);

    // Moving the view fills the page from the section, so the values set on the second section
    // must now show.
    ed->changeSection(1);
    EXPECT_FALSE(ed->check_mustHitSection->checked);
    EXPECT_TRUE(ed->check_altAnim->checked);
    EXPECT_TRUE(ed->check_changeBPM->checked);
    EXPECT_EQ(ed->stepperLength->value, 32);
    EXPECT_EQ(ed->stepperSectionBPM->value, 90);
    EXPECT_EQ(anim(ed->leftIcon), "rival");

    // Back on section 0 the first box is unchecked, though it was checked on opening: its state
    // now comes from the chart.
    ed->changeSection(0);
    EXPECT_FALSE(ed->check_mustHitSection->checked);
    EXPECT_FALSE(ed->check_altAnim->checked);
    EXPECT_EQ(ed->stepperLength->value, 16);
}
