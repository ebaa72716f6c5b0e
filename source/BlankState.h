// An empty screen on black: the first state of the program until the game's
// own start-up and title screen are in place.
#pragma once
#include "PixState.h"

class BlankState : public PixState {
    PIX_CLASS(BlankState)
public:
    BlankState() = default;
    void create() override;
};
