// An empty screen on black: the first state of the program until the game's
// own start-up and title screen are in place. A UI state with an empty
// layout, so the program runs the screen base every game screen stands on.
#pragma once
#include "PixUIState.h"

class BlankState : public PixUIState {
    PIX_CLASS(BlankState)
public:
    BlankState() = default;
    void create() override;
};
