// Helpers of the input tests: stage events built and dispatched as the
// platform delivers them.
#pragma once

#include "displaykit/KeyboardEvent.h"
#include "displaykit/Lib.h"
#include "displaykit/Stage.h"

// Dispatches "keyDown" (down) or "keyUp" on the stage and returns the event
// as the listeners left it.
inline displaykit::KeyboardEvent sendKey(bool down, int charCode, int keyCode) {
    displaykit::KeyboardEvent e(
        down ? displaykit::KeyboardEvent::KEY_DOWN : displaykit::KeyboardEvent::KEY_UP, true, false,
        static_cast<uint32_t>(charCode), static_cast<uint32_t>(keyCode));
    displaykit::Lib::stage()->dispatchEvent(e);
    return e;
}
