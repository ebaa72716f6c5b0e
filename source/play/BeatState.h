// The base of every screen of the game: turns the conductor's song position
// into the current step and beat on each update and calls stepHit on every
// new step after step 0 (and beatHit on every fourth), so screens can move to
// their music. Also gives the first player's controls.
#pragma once
#include <memory>

#include "PixUIState.h"

class Controls;
class TransitionData;

class BeatState : public PixUIState {
    PIX_CLASS(BeatState)
public:
    // Free for subclasses; the base never changes them.
    double lastBeat = 0;
    double lastStep = 0;
    int curStep = 0;
    // floor(curStep / 4).
    int curBeat = 0;

    BeatState() = default;
    void init(std::shared_ptr<TransitionData> TransIn = nullptr,
              std::shared_ptr<TransitionData> TransOut = nullptr);

    void create() override;
    void update(double elapsed) override;

    // Player one's controls, read anew at every call (PlayerSettings::init must have run).
    std::shared_ptr<Controls> get_controls() const;

    // The step from the song position: the last tempo change at or before it
    // counts its steps from there.
    void updateCurStep();
    void updateBeat();
    // The step of the conductor's song position, counted from the last tempo
    // change in force: at its own time when changeAppliesAtItsTime, else only
    // after it. Divides by the conductor's current step length.
    static int stepAtSongPosition(bool changeAppliesAtItsTime);
    // Every new step above 0; calls beatHit on multiples of 4. Overrides call
    // this to keep the beats.
    virtual void stepHit();
    virtual void beatHit();
};
