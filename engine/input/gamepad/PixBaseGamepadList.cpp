/*
 * Answers state queries by locking a weak pointer to the gamepad and testing its buttons against
 * the one status this list was made for. Nothing is cached, so each answer reflects the buttons as
 * they are at the call.
 */
#include "PixBaseGamepadList.h"

#include "PixClass.h"
#include "PixGamepad.h"
#include "PixGamepadButton.h"
#include "PixGamepadInputID.h"
#include "PixGamepadMapping.h"

const PixClass& PixBaseGamepadList::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixBaseGamepadList>("pix.input.gamepad.lists.PixBaseGamepadList")
            .field("status", &PixBaseGamepadList::status)
            .property("ANY", &PixBaseGamepadList::get_ANY)
            .property("ALL", &PixBaseGamepadList::get_ALL)
            .property("NONE", &PixBaseGamepadList::get_NONE)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixBaseGamepadList)

bool PixBaseGamepadList::check(int id) const {
    auto g = gamepad.lock();
    if (!g) return false;
    if (id == PixGamepadInputID::ANY) return g->anyButton(status);
    if (id == PixGamepadInputID::NONE) return !g->anyButton(status);
    // Without a mapping the raw id is -1, for which buttonAt finds no button, so the answer is
    // false.
    return checkRaw(g->mapping ? g->mapping->getRawID(id) : -1);
}

bool PixBaseGamepadList::checkRaw(int rawID) const {
    auto g = gamepad.lock();
    const PixGamepadButton* b = g ? g->buttonAt(rawID) : nullptr;
    return b && b->hasState(status);
}

bool PixBaseGamepadList::get_ANY() const {
    auto g = gamepad.lock();
    if (!g) return false;
    for (const auto& b : g->buttons)
        if (b && checkRaw(b->ID)) return true;
    return false;
}

// Null slots are skipped, so a pad with no buttons made yet, like one that is gone, counts as
// having all of them in this state.
bool PixBaseGamepadList::get_ALL() const {
    auto g = gamepad.lock();
    if (!g) return true;
    for (const auto& b : g->buttons)
        if (b && !checkRaw(b->ID)) return false;
    return true;
}

bool PixBaseGamepadList::get_NONE() const {
    auto g = gamepad.lock();
    if (!g) return true;
    for (const auto& b : g->buttons)
        if (b && checkRaw(b->ID)) return false;
    return true;
}
