/*
 * Carries a chart from the play state into the editor and back. The handover goes through the
 * static PlayState::SONG, since neither state is given the chart as an argument: create reads it
 * into _song, and update writes _song back when ENTER is pressed. Until that key press, nothing
 * here assigns to SONG. The order on leaving matters: chart stored, music stopped, then the switch
 * to a newly made play state.
 */
#include "ChartingState.h"

#include "HealthIcon.h"
#include "Note.h"
#include "PixClass.h"
#include "PixG.h"
#include "PixInputStatus.h"
#include "PixInputText.h"
#include "PixKey.h"
#include "PixKeyboard.h"
#include "PixMake.h"
#include "PixSound.h"
#include "PixSprite.h"
#include "PixText.h"
#include "PixUI.h"
#include "PixUICheckBox.h"
#include "PixUINumericStepper.h"
#include "PixUITabMenu.h"
#include "PlayState.h"
#include "SoundFrontEnd.h"

// Static, so the value outlasts a single editor object; it starts at 0.
int ChartingState::lastSection = 0;

const PixClass& ChartingState::staticClass() {
    using C = ChartingState;
    // Built on the first call and kept for the program's life, so later calls return the same
    // record. Each field is named by a string beside its member pointer, and the compiler does not
    // compare the two: renaming a member means changing its string by hand.
    static const PixClass& cls = PixClass::define<ChartingState>("ChartingState")
                                     .extends<BeatState>()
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
    // Taken before the base create runs, so whatever the base sets up already finds the chart in
    // place.
    _song = PlayState::SONG;
    BeatState::create();
}

void ChartingState::update(double elapsed) {
    // The base update comes first, so its work for this frame is done before ENTER can start the
    // switch.
    BeatState::update(elapsed);
    // The null test must stay on the left: without a keyboard object the status check is skipped.
    // JUST_PRESSED rather than a held state keeps one long press from counting again on later
    // frames.
    if (PixG::keys && PixG::keys->checkStatus(PixKey::ENTER, PixInputStatus::JUST_PRESSED)) {
        // Must come before the new play state is made, which receives no chart and has this static
        // to read.
        PlayState::SONG = _song;
        // Music may be null when nothing was loaded, hence the test; PixG::sound itself is used
        // unchecked and has to exist by now.
        if (PixG::sound->music) PixG::sound->music->stop();
        PixG::switchState(make<PlayState>());
    }
}
