/*
 * Gives a sub-state its own step and beat, worked out from the conductor's song position through
 * BeatState's shared calculation. An update refreshes the step, then the beat, then may call
 * beatHit, and runs the base class's update last.
 */
#include "BeatSubstate.h"

#include "BeatState.h"
#include "PixClass.h"
#include "PixNumber.h"
#include "PlayerSettings.h"

const PixClass& BeatSubstate::staticClass() {
    // No create is declared in this class, so the name is bound to the one of PixSubState.
    static const PixClass& cls = PixClass::define<BeatSubstate>("BeatSubstate")
                                     .extends<PixSubState>()
                                     .field("lastBeat", &BeatSubstate::lastBeat)
                                     .field("lastStep", &BeatSubstate::lastStep)
                                     .field("curStep", &BeatSubstate::curStep)
                                     .field("curBeat", &BeatSubstate::curBeat)
                                     .property("controls", &BeatSubstate::get_controls)
                                     .method("create", &PixSubState::create)
                                     .method("update", &BeatSubstate::update)
                                     .method("updateCurStep", &BeatSubstate::updateCurStep)
                                     .method("updateBeat", &BeatSubstate::updateBeat)
                                     .method("stepHit", &BeatSubstate::stepHit)
                                     .method("beatHit", &BeatSubstate::beatHit)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(BeatSubstate)

void BeatSubstate::init() {
    lastBeat = 0;
    lastStep = 0;
    curStep = 0;
    curBeat = 0;
    PixSubState::init();
}

void BeatSubstate::update(double elapsed) {
    const int oldStep = curStep;
    updateCurStep();
    updateBeat();
    // Makes the test for multiples of four itself and does not go through stepHit: step 7 to 8
    // gives a beat, 8 to 9 none.
    if (oldStep != curStep && curStep > 0 && curStep % 4 == 0) beatHit();
    PixSubState::update(elapsed);
}

std::shared_ptr<Controls> BeatSubstate::get_controls() const {
    return PlayerSettings::player1 ? PlayerSettings::player1->controls : nullptr;
}

// With false, a position exactly at a tempo change still counts from the change before it.
void BeatSubstate::updateCurStep() { curStep = BeatState::stepAtSongPosition(false); }

void BeatSubstate::updateBeat() { curBeat = PixNumber::floorInt(curStep / 4.0); }

void BeatSubstate::stepHit() {
    if (curStep % 4 == 0) beatHit();
}

void BeatSubstate::beatHit() {}
