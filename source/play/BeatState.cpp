/*
 * Works out a screen's step and beat from the conductor's song position and fires the callbacks
 * for them. One update sets curStep, then curBeat from it, then calls stepHit, which passes
 * multiples of four to beatHit, and runs the base class's update last. The step is computed afresh
 * from the tempo map, not counted up, so it can jump either way with the song position.
 */
#include "BeatState.h"

#include <cmath>

#include "Conductor.h"
#include "PixClass.h"
#include "PixNumber.h"
#include "PixRect.h"
#include "PixTrace.h"
#include "PlayerSettings.h"
#include "TransitionData.h"

const PixClass& BeatState::staticClass() {
    static const PixClass& cls = PixClass::define<BeatState>("BeatState")
                                     .extends<PixUIState>()
                                     .field("lastBeat", &BeatState::lastBeat)
                                     .field("lastStep", &BeatState::lastStep)
                                     .field("curStep", &BeatState::curStep)
                                     .field("curBeat", &BeatState::curBeat)
                                     .property("controls", &BeatState::get_controls)
                                     .method("create", &BeatState::create)
                                     .method("update", &BeatState::update)
                                     .method("updateCurStep", &BeatState::updateCurStep)
                                     .method("updateBeat", &BeatState::updateBeat)
                                     .method("stepHit", &BeatState::stepHit)
                                     .method("beatHit", &BeatState::beatHit)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(BeatState)

void BeatState::init(std::shared_ptr<TransitionData> TransIn, std::shared_ptr<TransitionData> TransOut) {
    lastBeat = 0;
    lastStep = 0;
    curStep = 0;
    curBeat = 0;
    PixUIState::init(std::move(TransIn), std::move(TransOut));
}

void BeatState::create() {
    if (transIn) PIX_TRACE("reg " + (transIn->region ? transIn->region->toString() : std::string("null")));
    PixUIState::create();
}

void BeatState::update(double elapsed) {
    const int oldStep = curStep;
    updateCurStep();
    updateBeat();
    // Tests for a change, not for one step forward: a long frame from step 3 to step 5 gives one
    // stepHit, at 5, and no beat for 4.
    if (oldStep != curStep && curStep > 0) stepHit();
    PixUIState::update(elapsed);
}

std::shared_ptr<Controls> BeatState::get_controls() const {
    return PlayerSettings::player1 ? PlayerSettings::player1->controls : nullptr;
}

// The last entry that applies wins, so the map must be in time order. With a change at time 10000
// and step 80, and a step length of 125, position 10250 gives 80 + floor(250 / 125) = 82.
int BeatState::stepAtSongPosition(bool changeAppliesAtItsTime) {
    BpmMapEntry lastChange{0, 0, 0};
    const size_t n = Conductor::bpmChangeMap.size();
    for (size_t i = 0; i < n; ++i) {
        const BpmMapEntry& entry = Conductor::bpmChangeMap[i];
        const bool applies = changeAppliesAtItsTime ? Conductor::songPosition >= entry.songTime
                                                    : Conductor::songPosition > entry.songTime;
        if (applies) lastChange = entry;
    }
    return lastChange.stepTime +
           PixNumber::floorInt((Conductor::songPosition - lastChange.songTime) / Conductor::stepCrochet);
}

void BeatState::updateCurStep() { curStep = stepAtSongPosition(true); }

// Dividing by 4.0 and flooring keeps negative steps right: step -1 is beat -1, where integer
// division would give 0.
void BeatState::updateBeat() { curBeat = PixNumber::floorInt(curStep / 4.0); }

void BeatState::stepHit() {
    if (curStep % 4 == 0) beatHit();
}

void BeatState::beatHit() {}
