// A cursor binding on one button of one gamepad: a logical gamepad id with
// optional combination and forbidden buttons. It answers false while it has
// no gamepad; the gamepad may be changed at any time.
#pragma once
#include <memory>

#include "PixBaseMultiInput.h"

class PixGamepad;

class PixMultiGamepad : public PixBaseMultiInput {
    PIX_CLASS(PixMultiGamepad)
public:
    std::shared_ptr<PixGamepad> gamepad;

    void init(std::shared_ptr<PixGamepad> Gamepad, int Input, Controls Combos = std::nullopt,
              Controls Forbiddens = std::nullopt);

    void destroy() override;
    bool checkJustPressed() override;
    bool checkJustReleased() override;
    bool checkPressed() override;
    bool checkCombos(bool value) override;
    bool checkForbiddens(bool value) override;
};
