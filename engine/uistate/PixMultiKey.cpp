/*
 * Answers a binding's questions from the shared keyboard, looked up anew in PixG::keys at each
 * check. The main key goes through keyStatus and both lists go through anyHeld, so combinations
 * and forbidden keys differ just in the answer wanted.
 */
#include "PixMultiKey.h"

#include "PixClass.h"
#include "PixG.h"
#include "PixKeyboard.h"

const PixClass& PixMultiKey::staticClass() {
    static const PixClass& cls = PixClass::define<PixMultiKey>("pix.addons.ui.input.PixMultiKey")
                                     .extends<PixBaseMultiInput>()
                                     .constructor<int, Controls, Controls>()
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixMultiKey)

namespace {
using S = PixInputStatus;

bool keyStatus(int code, S status) { return PixG::keys && PixG::keys->checkStatus(code, status); }

// Whether any of the keys is held, compared with the wanted answer.
bool anyHeld(const PixBaseMultiInput::Controls& keys, bool value) {
    // With no keyboard, held is false: combinations wanted held fail and forbidden keys wanted
    // free pass. The main key still answers false through keyStatus, so the binding as a whole
    // does not fire.
    const bool held = PixG::keys && keys && PixG::keys->checkKeyArrayState(*keys, S::PRESSED);
    return held == value;
}
}  // namespace

void PixMultiKey::init(int Input, Controls Combos, Controls Forbiddens) {
    input = Input;
    combos = std::move(Combos);
    forbiddens = std::move(Forbiddens);
}

bool PixMultiKey::checkJustPressed() { return keyStatus(input, S::JUST_PRESSED); }
bool PixMultiKey::checkJustReleased() { return keyStatus(input, S::JUST_RELEASED); }
bool PixMultiKey::checkPressed() { return keyStatus(input, S::PRESSED); }
bool PixMultiKey::checkCombos(bool value) { return anyHeld(combos, value); }
bool PixMultiKey::checkForbiddens(bool value) { return anyHeld(forbiddens, value); }
