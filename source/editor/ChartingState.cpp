/*
 * Sets up the chart editor's screen and gives the helpers that read its chart. create picks the
 * song record, completes its sections, settles which section is open, loads the song and tempo,
 * and then builds the panels. The helpers convert between strum time and grid height, and read
 * section lengths, note lists and tempos with fallbacks for unusable values. They share _song, the
 * chart being edited, and curSection, the index of the open section, which must be in range before
 * a section is read.
 */
#include "ChartingState.h"

#include "HealthIcon.h"
#include "Note.h"
#include "PixClass.h"
#include "PixG.h"
#include "Conductor.h"
#include "PixAnimationController.h"
#include "PixGridOverlay.h"
#include "PixInputText.h"
#include "PixMake.h"
#include "PixMath.h"
#include "PixMouse.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixSave.h"
#include "PixSound.h"
#include "PixSprite.h"
#include "PixText.h"
#include "PixTrace.h"
#include "PixUI.h"
#include "PixUICheckBox.h"
#include "PixUINumericStepper.h"
#include "PixUITabMenu.h"
#include "PlayState.h"
#include "StrNameLabel.h"
#include "displaykit/storage/FileReference.h"

// Static, so it outlasts one editor instance; create starts from it and corrects it when the chart
// now has fewer sections.
int ChartingState::lastSection = 0;

const PixClass& ChartingState::staticClass() {
    using C = ChartingState;
    // A function-local static, so the description is built once, on the first call. _file needs
    // its own getter and setter because it travels as an opaque value.
    static const PixClass& cls = PixClass::define<ChartingState>("ChartingState")
                                     .extends<BeatState>()
                                     .custom(
                                         "_file", [](const C& s) { return Dynamic::opaque(s._file); },
                                         [](C& s, const Dynamic& d) { s._file = d.opaqueAs<displaykit::FileReference>(); })
                                     .field("UI_box", &C::UI_box)
                                     .field("curSection", &C::curSection)
                                     .field("bpmTxt", &C::bpmTxt)
                                     .field("strumLine", &C::strumLine)
                                     .field("curSong", &C::curSong)
                                     .field("amountSteps", &C::amountSteps)
                                     .field("bullshitUI", &C::bullshitUI)
                                     .field("writingNotesText", &C::writingNotesText)
                                     .field("highlight", &C::highlight)
                                     .field("GRID_SIZE", &C::GRID_SIZE)
                                     .field("dummyArrow", &C::dummyArrow)
                                     .field("curRenderedNotes", &C::curRenderedNotes)
                                     .field("curRenderedSustains", &C::curRenderedSustains)
                                     .field("gridBG", &C::gridBG)
                                     .field("_song", &C::_song)
                                     .field("typingShit", &C::typingShit)
                                     .field("curSelectedNote", &C::curSelectedNote)
                                     .field("tempBpm", &C::tempBpm)
                                     .field("gridBlackLine", &C::gridBlackLine)
                                     .field("vocals", &C::vocals)
                                     .field("leftIcon", &C::leftIcon)
                                     .field("rightIcon", &C::rightIcon)
                                     .field("stepperLength", &C::stepperLength)
                                     .field("check_mustHitSection", &C::check_mustHitSection)
                                     .field("check_changeBPM", &C::check_changeBPM)
                                     .field("stepperSectionBPM", &C::stepperSectionBPM)
                                     .field("check_altAnim", &C::check_altAnim)
                                     .field("stepperSusLength", &C::stepperSusLength)
                                     .field("tab_group_note", &C::tab_group_note)
                                     .field("updatedSection", &C::updatedSection)
                                     .field("writingNotes", &C::writingNotes)
                                     .field("daSpacing", &C::daSpacing)
                                     .staticField("lastSection", &C::lastSection)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(ChartingState)

void ChartingState::create() {
    curSection = lastSection;

    // Eight columns by sixteen rows of GRID_SIZE cells. The time conversions below spread sixteen
    // steps over this height, so the row count and their factor of 16 must change together.
    gridBG = PixGridOverlay::create(GRID_SIZE, GRID_SIZE, GRID_SIZE * 8, GRID_SIZE * 16);
    add(gridBG);

    leftIcon = make<HealthIcon>("hero");
    rightIcon = make<HealthIcon>("rival");
    leftIcon->scrollFactor->set(1, 1);
    rightIcon->scrollFactor->set(1, 1);
    leftIcon->setGraphicSize(0, 45);
    rightIcon->setGraphicSize(0, 45);
    add(leftIcon);
    add(rightIcon);
    leftIcon->setPosition(0, -100);
    rightIcon->setPosition(gridBG->get_width() * 0.5, -100);

    // Stands at the middle of the grid and splits its eight columns into two halves of four. It
    // takes its place and height from gridBG, which must therefore exist first.
    gridBlackLine = make<PixSprite>(gridBG->x + gridBG->get_width() * 0.5);
    gridBlackLine->makeGraphic(2, PixNumber::toInt(gridBG->get_height()), PixColor(0xFF000000));
    add(gridBlackLine);

    // Made ahead of the updateGrid call below, but added to the state only after the grid, strum
    // line and panels.
    curRenderedNotes = make<PixTypedGroup<Note>>();
    curRenderedSustains = make<PixTypedGroup<PixSprite>>();

    if (!PlayState::SONG.isNull()) {
        _song = PlayState::SONG;
    } else {
        // With no song handed over, the editor starts from a chart whose section list is empty.
        _song = Dynamic::record({{"song", "Test"},
                                 {"notes", Dynamic::array()},
                                 {"bpm", 150},
                                 {"needsVoices", true},
                                 {"player1", "hero"},
                                 {"player2", "rival"},
                                 {"speed", 1.0},
                                 {"validScore", false}});
    }

    PixG::mouse->set_visible(true);
    PixG::save->bind("quaverly", "corvo17");

    // Taken through chartTempo, so a zero or negative bpm in the chart becomes 1 here.
    tempBpm = chartTempo();

    // Every section holds a note list from here on, one read without any too.
    const Dynamic opened = _song.get("notes");
    for (size_t i = 0; i < opened.size(); i++) sectionNotes(opened.at(i));

    // Comes before the count, since an empty section list would make sections - 1 equal to -1,
    // which is no valid index.
    addSection();
    // A chart shorter than the one last left opens on its last section.
    const int sections = static_cast<int>(_song.get("notes").size());
    // With curSection at 12 and five sections, the editor opens section 4. This has to be settled
    // before updateGrid and any use of currentSection.
    if (curSection >= sections || curSection < 0) {
        PIX_TRACE("no section " + std::to_string(curSection) + ", opening section " +
                  std::to_string(sections - 1));
        curSection = curSection < 0 ? 0 : sections - 1;
    }
    updateGrid();

    loadSong(_song.get("song").str());
    // The tempo goes through chartTempo, not straight from the field, so Conductor gets at least
    // 1.
    Conductor::changeBPM(chartTempo());
    Conductor::mapBPMChanges(_song);

    bpmTxt = make<PixText>(1000, 50, 0, "", 16);
    bpmTxt->scrollFactor->set(0, 0);
    add(bpmTxt);
    strumLine = make<PixSprite>(0, 50);
    strumLine->makeGraphic(PixNumber::toInt(PixG::width * 0.5), 4);
    add(strumLine);
    dummyArrow = make<PixSprite>();
    // Exactly one grid cell in size.
    dummyArrow->makeGraphic(GRID_SIZE, GRID_SIZE);
    add(dummyArrow);

    PixUITabMenu::Records tabs = {std::make_shared<StrNameLabel>("Song", "Song"),
                                  std::make_shared<StrNameLabel>("Section", "Section"),
                                  std::make_shared<StrNameLabel>("Note", "Note")};
    UI_box = make<PixUITabMenu>(nullptr, std::nullopt, tabs, nullptr, true);
    UI_box->resize(300, 400);
    UI_box->set_x(PixG::width * 0.5);
    UI_box->set_y(20);
    add(UI_box);

    addSongUI();
    addSectionUI();
    addNoteUI();

    add(curRenderedNotes);
    add(curRenderedSustains);

    // The base create runs last, once the members set up above exist.
    BeatState::create();
}

// strumTime counts from the top of the grid, not from the start of the song. With a stepCrochet of
// 100 ms the grid spans 1600 ms, so 400 ms lies a quarter of the way down. The span is sixteen
// steps whatever the section's own length is.
double ChartingState::getYfromStrum(double strumTime) {
    return PixMath::remapToRange(strumTime, 0, 16 * Conductor::stepCrochet, gridBG->y,
                                 gridBG->y + gridBG->get_height());
}

// The inverse of getYfromStrum, with the two ranges swapped: at that same stepCrochet, half the
// grid's height gives 800 ms. A change to one must be made in the other, or positions and times no
// longer match.
double ChartingState::getStrumTime(double yPos) {
    return PixMath::remapToRange(yPos, gridBG->y, gridBG->y + gridBG->get_height(), 0,
                                 16 * Conductor::stepCrochet);
}

void ChartingState::updateHeads() {
    // A check box that has not been made yet counts as unticked, so the heads then show "rival" on
    // the left and "hero" on the right.
    const bool mustHit = check_mustHitSection && check_mustHitSection->checked;
    leftIcon->animation->play(mustHit ? "hero" : "rival");
    rightIcon->animation->play(mustHit ? "rival" : "hero");
}

// curSection must be a valid index here: the cast would turn a negative one into a huge number.
Dynamic ChartingState::currentSection() const { return _song.get("notes").at(static_cast<size_t>(curSection)); }

// A length of 0 or below reads as 16, and a length of 8 stays 8, so callers get at least 1.
int ChartingState::sectionSteps(const Dynamic& section) {
    const int steps = section.get("lengthInSteps").asInt();
    return steps < 1 ? 16 : steps;
}

// Caps only this result; sectionSteps still reports the full length of a section longer than
// MAX_SECTION_STEPS.
int ChartingState::drawnSteps(const Dynamic& section) {
    const int steps = sectionSteps(section);
    return steps < MAX_SECTION_STEPS ? steps : MAX_SECTION_STEPS;
}

// Reading can also write: a section record without a note list gets an empty one stored in it, so
// later calls find that list. A section that is not a record gives null and is left as it is.
Dynamic ChartingState::sectionNotes(const Dynamic& section) {
    auto record = section.recordPtr();
    if (!record) return Dynamic();
    Dynamic* notes = record->find("sectionNotes");
    if (!notes || notes->isNull()) {
        record->set("sectionNotes", Dynamic::array());
        // Looked up again because the earlier pointer is null when the key was absent, and storing
        // the list does not update it.
        notes = record->find("sectionNotes");
    }
    return *notes;
}

int ChartingState::chartTempo() const { return tempoOr(_song.get("bpm"), 1); }

// tempoOr(0, 150) gives 150 and tempoOr(120, 150) gives 120. The fallback itself is not tested, so
// the caller must pass a positive one.
int ChartingState::tempoOr(const Dynamic& bpm, int fallback) {
    const int tempo = bpm.asInt();
    return tempo > 0 ? tempo : fallback;
}
