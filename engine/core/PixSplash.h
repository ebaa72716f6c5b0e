// The engine's start-up splash screen, a state shown before the game's first
// state unless the game object is told to skip it. The logo, name, jingle and
// fades arrive with the splash's own drawing; until then it hands over to
// nextState in its first update.
#pragma once
#include "PixState.h"

class PixClass;

class PixSplash : public PixState {
    PIX_CLASS(PixSplash)
public:
    // The state class the splash switches to when it ends; once set, the game
    // object never shows the splash again.
    static const PixClass* nextState;

    PixSplash() = default;

    bool _handedOver = false;

    void update(double elapsed) override;
    // Requests the switch to a new instance of nextState and marks the game as just started.
    void onComplete();
};
