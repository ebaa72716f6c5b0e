// The chart editor: shows one section of the play state's chart at a time as
// an eight-column grid of steps, places, selects and removes notes on it,
// plays the song back under a moving strum line, edits song, section and note
// settings in a tab box, and saves the chart to a file and to an autosave.
//
// The chart is the play state's SONG itself (a record of shared lists), so
// every edit changes it in place; ENTER hands it back to a new play state.
//
// Its operations are spread over several files: ChartingState.cpp (fields,
// create, the grid-to-time mapping, the icons), ChartingStateUpdate.cpp (the
// frame update), ChartingStateGrid.cpp (the note grid and note edits),
// ChartingStateSections.cpp (paging and step timing), ChartingStateTools.cpp
// (section tools), ChartingStateSongTab.cpp and ChartingStateTabs.cpp (the tab
// pages and widget events) and ChartingStateFiles.cpp (audio, chart files and
// the autosave).
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BeatState.h"
#include "Dynamic.h"
#include "PixTypedGroup.h"

class HealthIcon;
class Note;
class PixBasic;
class PixInputText;
class PixSound;
class PixSprite;
class PixText;
class PixUI;
class PixUICheckBox;
class PixUINumericStepper;
class PixUITabMenu;
namespace displaykit {
class Event;
class FileReference;
}  // namespace displaykit

class ChartingState : public BeatState {
    PIX_CLASS(ChartingState)
public:
    using SpritePtr = std::shared_ptr<PixSprite>;
    using TextPtr = std::shared_ptr<PixText>;
    using StepperPtr = std::shared_ptr<PixUINumericStepper>;
    using CheckBoxPtr = std::shared_ptr<PixUICheckBox>;

    // The section shown when the editor was last left with ENTER; create starts on it.
    static int lastSection;
    // The most steps the "section_length" stepper offers, and the longest section drawn.
    static constexpr int MAX_SECTION_STEPS = 999;

    // --- Instance fields, in declaration order.
    // The save dialog of a chart export in progress, or null.
    std::shared_ptr<displaykit::FileReference> _file;
    // The tab box with the pages "Note", "Section" and "Song".
    std::shared_ptr<PixUITabMenu> UI_box;
    // Index in the chart's "notes" of the section shown.
    int curSection = 0;
    // Time, section and step readout, rewritten every frame.
    TextPtr bpmTxt;
    // The playback line; the camera follows it.
    SpritePtr strumLine;
    std::string curSong = "Dudivadaz";
    int amountSteps = 0;
    std::shared_ptr<PixTypedGroup<PixBasic>> bullshitUI;
    // The "WRITING NOTES" label of the "Note" page.
    TextPtr writingNotesText;
    SpritePtr highlight;
    // Side of one grid cell in pixels.
    int GRID_SIZE = 40;
    // The cell cursor under the mouse.
    SpritePtr dummyArrow;
    // Note sprites and sustain tails of the section shown, rebuilt by updateGrid.
    std::shared_ptr<PixTypedGroup<Note>> curRenderedNotes;
    std::shared_ptr<PixTypedGroup<PixSprite>> curRenderedSustains;
    // The checkerboard; replaced by every updateGrid.
    SpritePtr gridBG;
    // The chart being edited.
    Dynamic _song;
    // The song-name input of the "Song" page; while it has the focus most keys are ignored.
    std::shared_ptr<PixInputText> typingShit;
    // The selected note entry: the very list stored in a section's "sectionNotes", or null.
    Dynamic curSelectedNote;
    // The song tempo as edited; written into the chart's "bpm" every frame.
    int tempBpm = 0;
    // The line between the two singers' halves of the grid; replaced by every updateGrid.
    SpritePtr gridBlackLine;
    // The vocal track.
    std::shared_ptr<PixSound> vocals;
    // The icons above the left and right halves of the grid.
    std::shared_ptr<HealthIcon> leftIcon;
    std::shared_ptr<HealthIcon> rightIcon;
    // Controls of the "Section" and "Note" pages that other operations refresh.
    StepperPtr stepperLength;
    CheckBoxPtr check_mustHitSection;
    CheckBoxPtr check_changeBPM;
    StepperPtr stepperSectionBPM;
    CheckBoxPtr check_altAnim;
    StepperPtr stepperSusLength;
    // The "Note" page.
    std::shared_ptr<PixUI> tab_group_note;
    bool updatedSection = false;
    // Writing mode: the direction keys add notes at the playback position.
    bool writingNotes = false;
    double daSpacing = 0.3;

    // The chart entry each note sprite of curRenderedNotes was drawn from, so a
    // click finds the entry itself whatever the sprite's own time is.
    std::vector<std::pair<std::shared_ptr<Note>, Dynamic>> renderedEntries;
    // The line under the tab box that tells the author why a file or audio
    // command did nothing; made by the first message.
    TextPtr messageTxt;

    ChartingState() = default;

    // --- State and screen.
    // Builds the screen on the chart of PlayState::SONG (or a default one),
    // appending one empty section to it.
    void create() override;
    // Grid y of a time measured from the start of the shown section (16 steps span the grid).
    double getYfromStrum(double strumTime);
    // The time from the section's start of a grid y; the inverse of getYfromStrum.
    double getStrumTime(double yPos);
    // Shows "hero" on the left and "rival" on the right while "Must hit section" is checked, else swapped.
    void updateHeads();

    // --- Frame update: the clock, paging, every key and mouse command, the readout.
    void update(double elapsed) override;

    // --- Note grid and note editing.
    // Redraws the grid, its middle line, the notes and tails of the current
    // section, and sets the conductor's tempo for it.
    void updateGrid();
    // Adds a note at the cell cursor (and its mirror in the other half with CONTROL held).
    void addNote();
    // Removes the chart entry drawn as that note sprite.
    void deleteNote(const std::shared_ptr<Note>& note);
    // Selects the chart entry drawn as that note sprite.
    void selectNote(const std::shared_ptr<Note>& note);
    // Adds value ms to the selected note's sustain, never below 0.
    void changeNoteSustain(double value);
    // Shows the selected note's sustain in the "note_susLength" stepper.
    void updateNoteUI();
    // Every section's "sectionNotes" list itself, in section order.
    Dynamic getNotes();

    // --- Section navigation and step timing.
    // Shows section index; with moveMusic the music and vocals pause at its start.
    void changeSection(int index = 0, bool moveMusic = true);
    // Pauses and moves the music to the shown section's start, or the song's start.
    void resetSection(bool toSongStart = false);
    // Ms from the song's start to the start of the shown section (four beats per section).
    double sectionStartTime();
    // Sets curStep (and curBeat) from the music's time and returns it.
    int recalculateSteps();

    // --- The "Song" page.
    // Builds the page, pins the tab box to the screen and makes the camera follow the strum line.
    void addSongUI();

    // --- The "Section" and "Note" pages and widget events.
    void addSectionUI();
    void addNoteUI();
    // Check box clicks and stepper changes of the three pages write into the chart here.
    void getEvent(const std::string& id, const Dynamic& sender, const Dynamic& data,
                  const Dynamic& params) override;
    // Shows the current section's values on the "Section" page, then updateHeads.
    void updateSectionUI();
    // Refills bullshitUI with one empty text; nothing in the editor calls it.
    void generateUI();

    // --- Section tools.
    // Appends a new empty section with the chart's tempo to the chart's end.
    void addSection(int lengthInSteps = 16);
    // Copies the notes of section max(curSection, count) - count into section
    // max(curSection, count), shifted by count section lengths.
    void copySection(int count = 1);
    // Empties the current section's notes.
    void clearSection();
    // Empties every section's notes.
    void clearSong();
    // Moves every note of the current section to the other singer's half (column (c + 4) rem 8).
    void swapSection();

    // --- Audio, chart files and the autosave.
    // Loads the instrumental as the music and the vocal track into vocals, both paused at 0.
    void loadSong(const std::string& daSong);
    // Restarts the editor on the chart file "data/<song>/<song>.json".
    void loadJson(const std::string& song);
    // Saves the chart as "<song>.json" through the save dialog.
    void saveLevel();
    // Listeners on _file: each ends the save in progress.
    void onSaveComplete(displaykit::Event& event);
    void onSaveCancel(displaykit::Event& event);
    void onSaveError(displaykit::Event& event);
    // Stores the chart text under the save slot's "autosave" and flushes the slot.
    void autosaveSong();
    // Restarts the editor on the autosaved chart.
    void loadAutosave();
    // Traces the chart's sections; nothing in the editor calls it.
    void loadLevel();
    // Shows the text on the message line (and traces it).
    void showMessage(const std::string& text);

    // --- Helpers shared by the editor's files.
    // The chart entry a sprite of curRenderedNotes was drawn from, or null.
    Dynamic entryOf(const std::shared_ptr<Note>& note) const;
    // The section shown: the chart's "notes" at curSection (null when there is none).
    Dynamic currentSection() const;
    // A section's "lengthInSteps" as an integer; a length below 1 counts as 16 steps.
    static int sectionSteps(const Dynamic& section);
    // The length a section is drawn with: sectionSteps, at most the section
    // stepper's maximum, so that no chart asks for an endless grid.
    static int drawnSteps(const Dynamic& section);
    // A section's "sectionNotes" list; a section record without one (or with
    // null there) is given an empty list first, so a note can always be added.
    static Dynamic sectionNotes(const Dynamic& section);
    // The mouse's world position lies strictly inside the shown section's grid.
    bool mouseInGrid() const;
    // The chart's "bpm" as an integer; a tempo below 1 counts as 1.
    int chartTempo() const;
    // A tempo value as an integer, or fallback when that is not above 0.
    static int tempoOr(const Dynamic& bpm, int fallback);
};
