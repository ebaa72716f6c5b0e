/*
 * Answers a binding's questions from the button states of one gamepad. Each check hands input or a
 * list of ids to the gamepad together with a status, and the base class joins the results. Without
 * a gamepad the checks are false, so neither a press nor a release is reported.
 */
#include "PixMultiGamepad.h"

#include "PixClass.h"
#include "PixGamepad.h"

const PixClass& PixMultiGamepad::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixMultiGamepad>("pix.addons.ui.input.PixMultiGamepad")
            .extends<PixBaseMultiInput>()
            .field("gamepad", &PixMultiGamepad::gamepad)
            .constructor<std::shared_ptr<PixGamepad>, int, Controls, Controls>()
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixMultiGamepad)

using S = PixInputStatus;

void PixMultiGamepad::init(std::shared_ptr<PixGamepad> Gamepad, int Input, Controls Combos,
                           Controls Forbiddens) {
    gamepad = std::move(Gamepad);
    input = Input;
    combos = std::move(Combos);
    forbiddens = std::move(Forbiddens);
}

// The base drops the lists; letting go of the gamepad makes later checks answer false.
void PixMultiGamepad::destroy() {
    PixBaseMultiInput::destroy();
    gamepad = nullptr;
}

bool PixMultiGamepad::checkJustPressed() { return gamepad && gamepad->checkStatus(input, S::JUST_PRESSED); }
bool PixMultiGamepad::checkJustReleased() { return gamepad && gamepad->checkStatus(input, S::JUST_RELEASED); }
bool PixMultiGamepad::checkPressed() { return gamepad && gamepad->checkStatus(input, S::PRESSED); }

bool PixMultiGamepad::checkCombos(bool value) {
    if (!gamepad) return false;
    const bool held = combos && gamepad->checkButtonArrayState(&*combos, S::PRESSED);
    return held == value;
}

bool PixMultiGamepad::checkForbiddens(bool value) {
    // The base asks with value false, so true means that no forbidden button is held. This return
    // keeps a missing gamepad from passing as "none held".
    if (!gamepad) return false;
    const bool held = forbiddens && gamepad->checkButtonArrayState(&*forbiddens, S::PRESSED);
    return held == value;
}
