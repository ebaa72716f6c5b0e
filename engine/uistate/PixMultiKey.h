// A cursor binding on the keyboard (PixG::keys): a key code with optional
// combination and forbidden keys.
#pragma once
#include "PixBaseMultiInput.h"

class PixMultiKey : public PixBaseMultiInput {
    PIX_CLASS(PixMultiKey)
public:
    void init(int Input, Controls Combos = std::nullopt, Controls Forbiddens = std::nullopt);

    bool checkJustPressed() override;
    bool checkJustReleased() override;
    bool checkPressed() override;
    bool checkCombos(bool value) override;
    bool checkForbiddens(bool value) override;
};
