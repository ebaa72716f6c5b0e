// The chart editor's "Section" and "Note" pages, the widget events through
// which their boxes and every stepper of the editor write into the chart, and
// the refresh of the "Section" page from the section shown.
#include <memory>
#include <string>

#include "ChartingState.h"
#include "Conductor.h"
#include "PixButton.h"
#include "PixMake.h"
#include "PixNumber.h"
#include "PixText.h"
#include "PixTextAlign.h"
#include "PixTextBorderStyle.h"
#include "PixUI.h"
#include "PixUICheckBox.h"
#include "PixUINumericStepper.h"
#include "PixUITabMenu.h"
#include "PixUIText.h"

// The steppers and boxes made here carry no callbacks: getEvent tells a stepper by its name and a
// box by its label text, so renaming either cuts it off from the chart. The widgets kept in fields
// are those updateSectionUI refreshes; the copy count stays local, as only its button reads it.
void ChartingState::addSectionUI() {
    // The buttons hold the state weakly: the state holds UI_box, which holds the page and its
    // buttons, so a strong capture would close a ring that keeps the state alive.
    std::weak_ptr<ChartingState> weak = sharedAs<ChartingState>();

    auto tab_group_section = make<PixUI>(PixUI::XmlNode(), UI_box);
    tab_group_section->name = "Section";

    // Moves by 4 steps at a time. The range starts at 0, but getEvent raises anything below 4 to 4
    // before storing it.
    stepperLength = make<PixUINumericStepper>(10, 10, 4, 0, 0, MAX_SECTION_STEPS, 0);
    stepperLength->set_value(currentSection().get("lengthInSteps").asFloat());
    stepperLength->name = "section_length";

    stepperSectionBPM = make<PixUINumericStepper>(10, 80, 1, Conductor::bpm, 0, 999, 0);
    stepperSectionBPM->set_value(Conductor::bpm);
    stepperSectionBPM->name = "section_bpm";

    // Counts how many sections back to copy from; a negative count copies from a later one. At
    // section 5, count 1 reads section 4 and count -2 reads section 7. At section 0, count 3 fills
    // section 3 from section 0, because copySection takes the larger of the section and the count
    // as its target.
    auto stepperCopy = make<PixUINumericStepper>(110, 130, 1, 1, -999, 999, 0);
    std::weak_ptr<PixUINumericStepper> copyCount = stepperCopy;

    auto copyButton = make<PixButton>(10, 130, std::string("Copy last section"), [weak, copyCount] {
        auto self = weak.lock();
        auto count = copyCount.lock();
        if (self && count) self->copySection(PixNumber::toInt(count->value));
    });
    auto clearSectionButton = make<PixButton>(10, 150, std::string("Clear"), [weak] {
        if (auto self = weak.lock()) self->clearSection();
    });
    auto swapSection = make<PixButton>(10, 170, std::string("Swap section"), [weak] {
        if (auto self = weak.lock()) self->swapSection();
    });

    check_mustHitSection =
        make<PixUICheckBox>(10, 30, nullptr, nullptr, std::string("Must hit section"), 100);
    check_mustHitSection->name = "check_mustHit";
    // Matches the value addSection gives a new section; updateSectionUI replaces it with the one
    // of the section shown.
    check_mustHitSection->set_checked(true);

    check_altAnim = make<PixUICheckBox>(10, 400, nullptr, nullptr, std::string("Alt Animation"), 100);
    check_altAnim->name = "check_altAnim";

    check_changeBPM = make<PixUICheckBox>(10, 60, nullptr, nullptr, std::string("Change BPM"), 100);
    check_changeBPM->name = "check_changeBPM";

    tab_group_section->add(stepperLength);
    tab_group_section->add(stepperSectionBPM);
    tab_group_section->add(stepperCopy);
    tab_group_section->add(check_mustHitSection);
    tab_group_section->add(check_altAnim);
    tab_group_section->add(check_changeBPM);
    tab_group_section->add(copyButton);
    tab_group_section->add(clearSectionButton);
    tab_group_section->add(swapSection);

    UI_box->addGroup(tab_group_section);
}

void ChartingState::addNoteUI() {
    tab_group_note = make<PixUI>(PixUI::XmlNode(), UI_box);
    tab_group_note->name = "Note";

    writingNotesText = make<PixUIText>(20, 100, 0, std::string());
    writingNotesText->setFormat(std::string("Arial"), 20, 0xFFFFFFFF, PixTextAlign::LEFT,
                                PixTextBorderStyle::OUTLINE, 0xFF000000);

    // The range is fixed here, at the tempo and length of the section shown now.
    stepperSusLength = make<PixUINumericStepper>(10, 10, Conductor::stepCrochet / 2, 0, 0,
                                                 Conductor::stepCrochet * sectionSteps(currentSection()) * 4);
    stepperSusLength->set_value(0);
    stepperSusLength->name = "note_susLength";

    auto applyLength = make<PixButton>(100, 10, std::string("Apply"));

    tab_group_note->add(writingNotesText);
    tab_group_note->add(stepperSusLength);
    tab_group_note->add(applyLength);

    UI_box->addGroup(tab_group_note);
}

// Sorts by event id first, then by label or name; whatever matches none of them writes nothing.
// The section's controls need a section record, while the song's speed and tempo can be set
// without one.
void ChartingState::getEvent(const std::string& id, const Dynamic& sender, const Dynamic& data,
                             const Dynamic& params) {
    (void)data;
    (void)params;
    // The section shown; a chart without it has nothing for the section controls to write.
    Dynamic section = currentSection();
    if (id == PixUICheckBox::CLICK_EVENT) {
        auto check = sender.as<PixUICheckBox>();
        if (!check || !section.isRecord()) return;
        // A box without a label gives an empty string, which matches no branch.
        auto labelText = check->getLabel();
        const std::string label = labelText ? labelText->text : std::string();
        if (label == "Alt Animation") {
            section.set("altAnim", check->checked);
        } else if (label == "Change BPM") {
            section.set("changeBPM", check->checked);
        } else if (label == "Must hit section") {
            section.set("mustHitSection", check->checked);
            // The heads depend on whose section it is, so they follow at once.
            updateHeads();
        }
        return;
    }
    if (id != PixUINumericStepper::CHANGE_EVENT) return;
    auto nums = sender.as<PixUINumericStepper>();
    if (!nums) return;
    // A stepper that was given no name, such as the copy count, ends up here as an empty string
    // and is ignored.
    const std::string wname = nums->name.value_or("");
    // This is the number before correction. The branches test it, but store nums->value, read
    // again after set_value: a section length of 0 is first raised to 4, and 4 is what the chart
    // gets.
    const double v = nums->value;
    if (wname == "section_length" && section.isRecord()) {
        if (v <= 4) nums->set_value(4);
        section.set("lengthInSteps", PixNumber::toInt(nums->value));
        updateGrid();
    } else if (wname == "song_speed") {
        if (v <= 0) nums->set_value(0);
        _song.set("speed", nums->value);
    } else if (wname == "song_bpm") {
        if (v <= 0) nums->set_value(1);
        // Kept in tempBpm because update writes that into the song's "bpm" on each frame; a tempo
        // written only to the song would be lost at the next one.
        tempBpm = PixNumber::toInt(nums->value);
        Conductor::mapBPMChanges(_song);
        Conductor::changeBPM(PixNumber::toInt(nums->value));
    } else if (wname == "note_susLength") {
        // Without a selected note there is no list to write to. Entry 2 of a note is its sustain,
        // after the time and the column.
        if (!curSelectedNote.isArray()) return;
        if (v <= 0) nums->set_value(0);
        curSelectedNote[2] = nums->value;
        updateGrid();
    } else if (wname == "section_bpm" && section.isRecord()) {
        if (v <= 0.1) nums->set_value(0.1);
        // A section tempo below 1 would make its steps endless: 1 is the least stored.
        section.set("bpm", PixNumber::toInt(PixNumber::max(1, nums->value)));
        updateGrid();
    }
}

// The reverse of getEvent: reads the section shown into the widgets. Call it once the section
// shown has changed, or the page keeps the values of the one before.
void ChartingState::updateSectionUI() {
    const Dynamic sec = currentSection();
    stepperLength->set_value(sec.get("lengthInSteps").asFloat());
    check_mustHitSection->set_checked(sec.get("mustHitSection").asBool());
    check_altAnim->set_checked(sec.get("altAnim").asBool());
    check_changeBPM->set_checked(sec.get("changeBPM").asBool());
    stepperSectionBPM->set_value(sec.get("bpm").asFloat());
    updateHeads();
}

// Creates the group on the first call and empties it on later ones, so that it ends with just the
// one blank text, placed 20 pixels inside UI_box.
void ChartingState::generateUI() {
    if (!bullshitUI) bullshitUI = make<PixTypedGroup<PixBasic>>();
    // First slot first, each taken out; an empty slot has no member to remove
    // and is taken out on its own.
    auto& slots = bullshitUI->members;
    // Each pass takes one slot out, which is what ends the loop; the true passed to remove asks
    // for the slot itself to go, not just its member.
    while (!slots.empty()) {
        if (slots.front()) {
            bullshitUI->remove(slots.front(), true);
        } else {
            slots.erase(slots.begin());
            // Erasing from the list directly bypasses remove, so the group's own count has to be
            // brought back in line by hand.
            bullshitUI->length = static_cast<int>(slots.size());
        }
    }
    bullshitUI->add(make<PixText>(UI_box->x + 20, UI_box->y + 20, 0));
}
