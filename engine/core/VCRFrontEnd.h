// The engine's replay controls (PixG::vcr). No recorder is part of this
// build; what acts is pause and resume with the two flags the game object's
// frame handler reads: while paused, frames are skipped unless a step is
// requested or a state switch is pending.
#pragma once
#include "PixReflectable.h"

class VCRFrontEnd : public PixReflectable {
    PIX_CLASS(VCRFrontEnd)
public:
    bool paused = false;
    // Lets exactly one more frame run while paused.
    bool stepRequested = false;

    VCRFrontEnd() = default;

    // Shows the kit's cursor (unless the system cursor is in use) and pauses.
    void pause();
    // Hides the kit's cursor again (unless the system cursor is in use) and resumes.
    void resume();
};
