/*
 * Registers the fields of a section for dynamic access, sets their starting values, and works out
 * a note's lane and owner from its second number.
 */
#include "Section.h"

#include "PixClass.h"

const PixClass& Section::staticClass() {
    static const PixClass& cls = PixClass::define<Section>("Section")
                                     .field("sectionNotes", &Section::sectionNotes)
                                     .field("lengthInSteps", &Section::lengthInSteps)
                                     .field("typeOfSection", &Section::typeOfSection)
                                     .field("mustHitSection", &Section::mustHitSection)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(Section)

void Section::init(int LengthInSteps) {
    sectionNotes = Dynamic::array();
    lengthInSteps = LengthInSteps;
    typeOfSection = 0;
    mustHitSection = true;
}

// noteData 6 gives lane 2.
int Section::noteLane(const Dynamic& note) { return note.at(1).asInt() % 4; }

bool Section::isPlayerNote(const Dynamic& section, const Dynamic& note) {
    // In a section with "mustHitSection" true, noteData 2 is the player's and 6 the opponent's;
    // with false it is the other way round.
    return (note.at(1).asInt() > 3) != section.get("mustHitSection").asBool();
}
