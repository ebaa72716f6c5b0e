// The chart editor's section tools: appending, copying, clearing and
// mirroring whole sections of the chart.
#include <algorithm>
#include <string>

#include "ChartingState.h"
#include "Conductor.h"
#include "PixNumber.h"
#include "PixTrace.h"

void ChartingState::addSection(int lengthInSteps) {
    Dynamic section = Dynamic::record({{"lengthInSteps", lengthInSteps},
                                       {"altAnim", false},
                                       {"typeOfSection", 0},
                                       {"sectionNotes", Dynamic::array()},
                                       {"bpm", _song.get("bpm")},
                                       {"changeBPM", false},
                                       {"mustHitSection", true}});
    _song["notes"].push(section);
}

void ChartingState::copySection(int count) {
    const Dynamic sections = _song.get("notes");
    const int target = std::max(curSection, count);
    const int source = target - count;
    // Count 0 would copy a section into itself; a count past either end names no section.
    if (count == 0 || source < 0 || static_cast<size_t>(source) >= sections.size() ||
        static_cast<size_t>(target) >= sections.size()) {
        PIX_TRACE("no section to copy with count " + std::to_string(count) + " at section " +
                  std::to_string(curSection));
        return;
    }
    const Dynamic from = sections.at(static_cast<size_t>(source)).get("sectionNotes");
    Dynamic to = sectionNotes(sections.at(static_cast<size_t>(target)));
    if (!to.isArray()) {
        PIX_TRACE("section " + std::to_string(target) + " has no note list: nothing copied");
        return;
    }
    // Formed in doubles: a chart's length times the count may lie beyond any Int.
    const double shift = Conductor::stepCrochet *
                         (static_cast<double>(sectionSteps(sections.at(static_cast<size_t>(target)))) * count);
    // Walks the notes there were at the start: the target may be the source's own list.
    const size_t n = from.size();
    for (size_t i = 0; i < n; i++) {
        const Dynamic note = from.at(i);
        to.push(Dynamic::array({note.at(0).asFloat() + shift, note.at(1).isNull() ? Dynamic(0) : note.at(1),
                                note.at(2).isNull() ? Dynamic(0) : note.at(2)}));
    }
    updateGrid();
}

void ChartingState::clearSection() {
    currentSection().set("sectionNotes", Dynamic::array());
    updateGrid();
}

void ChartingState::clearSong() {
    Dynamic sections = _song.get("notes");
    const size_t n = sections.size();
    for (size_t i = 0; i < n; i++) sections.at(i).set("sectionNotes", Dynamic::array());
    updateGrid();
}

void ChartingState::swapSection() {
    Dynamic notes = currentSection().get("sectionNotes");
    const size_t n = notes.size();
    if (n == 0) return;
    // Only the column changes: times and sustains keep their fractions, and the
    // entry stays the same list, so a selection of it holds.
    for (size_t i = 0; i < n; i++) {
        Dynamic note = notes.at(i);
        if (!note.isArray()) continue;
        while (note.size() < 2) note.push(0);
        note[1] = PixNumber::add(note.at(1).asInt(), 4) % 8;
    }
    updateGrid();
}
