// One section of a chart: a run of steps (16 make four beats) whose notes
// belong to the player or the opponent by "mustHitSection", optionally
// changing the tempo ("changeBPM", "bpm") or the opponent's animations
// ("altAnim") where it starts. `Section` is the typed record of a section's
// schema; loaded charts keep their sections as Dynamic records.
#pragma once
#include "Dynamic.h"
#include "PixReflectable.h"

class Section : public PixReflectable {
    PIX_CLASS(Section)
public:
    Dynamic sectionNotes = Dynamic::array();  // note triples [strumTime, noteData, sustainLength]
    int lengthInSteps = 16;
    int typeOfSection = 0;
    bool mustHitSection = true;

    void init(int lengthInSteps = 16);

    // The lane of a note triple (noteData mod 4): 0 left, 1 down, 2 up, 3 right.
    static int noteLane(const Dynamic& note);
    // Whether a note of the section is the player's: (noteData > 3) differs
    // from the section's "mustHitSection".
    static bool isPlayerNote(const Dynamic& section, const Dynamic& note);
};
