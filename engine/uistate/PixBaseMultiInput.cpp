/*
 * Joins a binding's separate checks into the answers a cursor command asks for. justPressed and
 * pressed ask the main control first and then passCombosAndForbiddens, while justReleased tests
 * the forbidden controls but not the combinations. The check methods are virtual and answer false
 * here, so a kind of control takes part by overriding them.
 */
#include "PixBaseMultiInput.h"

#include <algorithm>

#include "PixClass.h"

const PixClass& PixBaseMultiInput::staticClass() {
    static const PixClass& cls = PixClass::define<PixBaseMultiInput>("pix.addons.ui.input.PixBaseMultiInput")
                                     .implements<IPixDestroyable>()
                                     .field("input", &PixBaseMultiInput::input)
                                     .field("combos", &PixBaseMultiInput::combos)
                                     .field("forbiddens", &PixBaseMultiInput::forbiddens)
                                     .method("justPressed", &PixBaseMultiInput::justPressed)
                                     .method("pressed", &PixBaseMultiInput::pressed)
                                     .method("justReleased", &PixBaseMultiInput::justReleased)
                                     .method("destroy", &PixBaseMultiInput::destroy)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixBaseMultiInput)

bool PixBaseMultiInput::justPressed() { return checkJustPressed() && passCombosAndForbiddens(); }

bool PixBaseMultiInput::pressed() { return checkPressed() && passCombosAndForbiddens(); }

bool PixBaseMultiInput::justReleased() {
    if (!checkJustReleased()) return false;
    return !forbiddens || checkForbiddens(false);
}

// A list that is absent passes by itself; one that exists has to give the wanted answer. With the
// defaults on a keyboard binding, combos {17} and forbiddens {16} pass while 17 is held and 16 is
// not.
bool PixBaseMultiInput::passCombosAndForbiddens(bool combosDesired, bool forbiddensDesired) {
    const bool combo = combos ? checkCombos(combosDesired) : true;
    const bool forbidden = forbiddens ? checkForbiddens(forbiddensDesired) : true;
    return combo && forbidden;
}

bool PixBaseMultiInput::equals(const std::shared_ptr<PixBaseMultiInput>& other) const {
    if (!other) return false;
    // Class descriptions are compared by address, so a key and a gamepad button with the same
    // number do not count as equal.
    if (&other->pixClass() != &pixClass()) return false;
    if (other->input != input) return false;
    // Both sides must agree on having each list, which is what lets contained read theirs whenever
    // mine exists.
    if (combos.has_value() != other->combos.has_value()) return false;
    if (forbiddens.has_value() != other->forbiddens.has_value()) return false;
    auto contained = [](const Controls& mine, const Controls& theirs) {
        if (!mine) return true;
        for (int c : *mine)
            if (std::find(theirs->begin(), theirs->end(), c) == theirs->end()) return false;
        return true;
    };
    // The test runs one way: {1} against {1, 2} is equal, {1, 2} against {1} is not.
    return contained(combos, other->combos) && contained(forbiddens, other->forbiddens);
}

// A list that is reset counts as no condition from then on; input keeps its value.
void PixBaseMultiInput::destroy() {
    combos.reset();
    forbiddens.reset();
}

bool PixBaseMultiInput::checkJustPressed() { return false; }
bool PixBaseMultiInput::checkJustReleased() { return false; }
bool PixBaseMultiInput::checkPressed() { return false; }
bool PixBaseMultiInput::checkCombos(bool) { return false; }
bool PixBaseMultiInput::checkForbiddens(bool) { return false; }
