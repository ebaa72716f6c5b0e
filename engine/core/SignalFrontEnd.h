// The game-wide signals of the main loop (PixG::signals): state switches,
// game resets and start, resizes, each update step and draw, and focus
// changes. The front end only holds them; the game object dispatches them.
#pragma once
#include <memory>

#include "PixReflectable.h"
#include "PixSignal.h"

class PixState;

class SignalFrontEnd : public PixReflectable {
    PIX_CLASS(SignalFrontEnd)
public:
    PixSignal0 preStateSwitch;
    PixSignal0 postStateSwitch;
    // Dispatched with the state about to be created.
    PixSignal1<std::shared_ptr<PixState>> preStateCreate;
    // Dispatched with the new stage width and height.
    PixSignal2<int, int> gameResized;
    PixSignal0 preGameReset;
    PixSignal0 postGameReset;
    PixSignal0 preGameStart;
    PixSignal0 postGameStart;
    PixSignal0 preUpdate;
    PixSignal0 postUpdate;
    PixSignal0 preDraw;
    PixSignal0 postDraw;
    PixSignal0 focusGained;
    PixSignal0 focusLost;

    SignalFrontEnd() = default;

    // Read-only aliases: the same signal objects.
    PixSignal0& get_stateSwitched() { return preStateSwitch; }
    PixSignal0& get_gameStarted() { return postGameStart; }
};
