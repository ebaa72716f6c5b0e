// The base of the game's sub-states (the pause menu, the game-over screen):
// follows the conductor's song position in steps and beats like BeatState,
// but calls only beatHit, on every fourth new step above 0, and applies a
// tempo change only once the song is past its start.
#pragma once
#include <memory>

#include "PixSubState.h"

class Controls;

class BeatSubstate : public PixSubState {
    PIX_CLASS(BeatSubstate)
public:
    double lastBeat = 0;
    double lastStep = 0;
    int curStep = 0;
    int curBeat = 0;

    BeatSubstate() = default;
    void init();

    void update(double elapsed) override;

    std::shared_ptr<Controls> get_controls() const;

    void updateCurStep();
    void updateBeat();
    // Not virtual here: a sub-state's beats come from update alone.
    void stepHit();
    virtual void beatHit();
};
