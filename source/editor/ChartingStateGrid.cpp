// The chart editor's note grid: drawing the shown section and the mouse and
// key edits of its notes.
#include <algorithm>
#include <cmath>
#include <string>

#include "ChartingState.h"
#include "Conductor.h"
#include "Note.h"
#include "PixG.h"
#include "PixGridOverlay.h"
#include "PixKey.h"
#include "PixKeyManager.h"
#include "PixKeyboard.h"
#include "PixMake.h"
#include "PixMath.h"
#include "PixMouse.h"
#include "PixNumber.h"
#include "PixSprite.h"
#include "PixTrace.h"
#include "PixUINumericStepper.h"

namespace {

// Element i of a note entry as a number; a missing element reads as 0.
double element(const Dynamic& entry, size_t i) { return entry.at(i).asFloat(); }

// Removes the first element of the list that is that very entry.
bool removeEntry(const Dynamic& list, const Dynamic& entry) {
    auto items = list.arrayPtr();
    if (!items) return false;
    for (auto it = items->begin(); it != items->end(); ++it) {
        if (*it == entry) {
            items->erase(it);
            return true;
        }
    }
    return false;
}

}  // namespace

void ChartingState::updateGrid() {
    const Dynamic section = currentSection();
    const Dynamic notes = section.get("sectionNotes");
    // However long the chart says the section is, the grid and what is drawn
    // on it stop at the longest section the stepper offers.
    const int steps = drawnSteps(section);

    remove(gridBG);
    gridBG = PixGridOverlay::create(GRID_SIZE, GRID_SIZE, GRID_SIZE * 8, GRID_SIZE * steps);
    add(gridBG);

    remove(gridBlackLine);
    gridBlackLine = make<PixSprite>(gridBG->x + gridBG->get_width() * 0.5);
    gridBlackLine->makeGraphic(2, PixNumber::toInt(gridBG->get_height()), PixColor(0xFF000000));
    add(gridBlackLine);

    curRenderedNotes->clear();
    curRenderedSustains->clear();
    renderedEntries.clear();

    // A section tempo that is not above 0 reads as the chart's tempo.
    if (section.get("changeBPM").asBool() && section.get("bpm").asInt() > 0) {
        Conductor::changeBPM(section.get("bpm").asInt());
    } else {
        int tempo = chartTempo();
        const Dynamic sections = _song.get("notes");
        for (int i = 0; i < curSection; i++) {
            const Dynamic earlier = sections.at(static_cast<size_t>(i));
            if (earlier.get("changeBPM").asBool()) tempo = tempoOr(earlier.get("bpm"), chartTempo());
        }
        Conductor::changeBPM(tempo);
    }

    const double start = sectionStartTime();
    const double span = Conductor::stepCrochet * steps;
    for (size_t i = 0; i < notes.size(); i++) {
        const Dynamic entry = notes.at(i);
        const int column = entry.at(1).asInt();
        const double time = element(entry, 0);
        const double sustain = element(entry, 2);

        auto note = make<Note>(time, column % 4);
        note->sustainLength = sustain;
        note->setGraphicSize(GRID_SIZE, GRID_SIZE);
        note->updateHitbox();
        note->set_x(std::floor(static_cast<double>(column) * GRID_SIZE));
        note->set_y(std::floor(PixMath::remapToRange(std::fmod(time - start, span), 0, Conductor::stepCrochet * 16,
                                                      gridBG->y, gridBG->y + gridBG->get_height())));
        curRenderedNotes->add(note);
        renderedEntries.emplace_back(note, entry);

        if (sustain > 0) {
            auto tail = make<PixSprite>(note->x + GRID_SIZE * 0.5, note->y + GRID_SIZE);
            // A tail never reaches past the grid's height, however long the sustain.
            const double length = PixMath::remapToRange(sustain, 0, span, 0, gridBG->get_height());
            tail->makeGraphic(8, PixNumber::floorInt(std::min(length, gridBG->get_height())));
            curRenderedSustains->add(tail);
        }
    }
}

void ChartingState::addNote() {
    const double time = getStrumTime(dummyArrow->y) + sectionStartTime();
    const int column = PixNumber::floorInt(static_cast<double>(PixG::mouse->x) / GRID_SIZE);
    Dynamic notes = sectionNotes(currentSection());
    if (!notes.isArray()) {
        PIX_TRACE("section " + std::to_string(curSection) + " has no note list: no note added");
        return;
    }

    notes.push(Dynamic::array({time, column, 0}));
    curSelectedNote = notes.at(notes.size() - 1);
    if (PixG::keys->pressed->check(PixKey::CONTROL)) notes.push(Dynamic::array({time, (column + 4) % 8, 0}));

    PIX_TRACE(time);
    PIX_TRACE(curSection);

    updateGrid();
    updateNoteUI();
    autosaveSong();
}

Dynamic ChartingState::entryOf(const std::shared_ptr<Note>& note) const {
    for (const auto& [sprite, entry] : renderedEntries)
        if (sprite == note) return entry;
    return Dynamic();
}

void ChartingState::deleteNote(const std::shared_ptr<Note>& note) {
    const Dynamic notes = currentSection().get("sectionNotes");
    PIX_TRACE(notes.toString());

    // The entry the sprite was drawn from; the sprite's own time carries the
    // player's offset option, so it is compared only for a sprite not drawn here.
    const Dynamic drawn = entryOf(note);
    if (!drawn.isNull()) {
        if (removeEntry(notes, drawn)) PIX_TRACE("GAMING");
    } else {
        const size_t n = notes.size();
        for (size_t j = 0; j < n; j++) {
            const Dynamic entry = notes.at(j);
            if (!entry.isArray()) continue;
            if (element(entry, 0) == note->strumTime && std::fmod(element(entry, 1), 4) == note->noteData) {
                PIX_TRACE("GAMING");
                removeEntry(notes, entry);
            }
        }
    }
    updateGrid();
}

void ChartingState::selectNote(const std::shared_ptr<Note>& note) {
    const Dynamic drawn = entryOf(note);
    if (!drawn.isNull()) {
        curSelectedNote = drawn;
    } else {
        const Dynamic notes = currentSection().get("sectionNotes");
        for (size_t k = 0; k < notes.size(); k++) {
            const Dynamic entry = notes.at(k);
            if (element(entry, 0) == note->strumTime && std::fmod(element(entry, 1), 4) == note->noteData)
                curSelectedNote = entry;
        }
    }
    updateGrid();
    updateNoteUI();
}

void ChartingState::changeNoteSustain(double value) {
    if (curSelectedNote.isArray() && curSelectedNote.size() > 2) {
        double sustain = element(curSelectedNote, 2) + value;
        if (sustain <= 0) sustain = 0;
        curSelectedNote[2] = sustain;
    }
    updateNoteUI();
    updateGrid();
}

void ChartingState::updateNoteUI() {
    if (!curSelectedNote.isNull() && stepperSusLength) stepperSusLength->set_value(element(curSelectedNote, 2));
}

Dynamic ChartingState::getNotes() {
    Dynamic lists = Dynamic::array();
    const Dynamic sections = _song.get("notes");
    for (size_t i = 0; i < sections.size(); i++) lists.push(sections.at(i).get("sectionNotes"));
    return lists;
}
