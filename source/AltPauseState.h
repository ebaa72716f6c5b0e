// The rare alternative pause screen the play state switches to instead of its
// pause menu.
#pragma once
#include "BeatState.h"

class AltPauseState : public BeatState {
    PIX_CLASS(AltPauseState)
public:
    AltPauseState() = default;
};
