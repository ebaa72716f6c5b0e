// The free-play menu: any unlocked song on its own. The play state returns
// here from free play when it has no chart to play.
#pragma once
#include "BeatState.h"

class FreeplayState : public BeatState {
    PIX_CLASS(FreeplayState)
public:
    FreeplayState() = default;
    void init();
};
