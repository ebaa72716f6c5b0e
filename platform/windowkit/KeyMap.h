// Key codes and character codes of keyboard events, from SDL's key symbols,
// scancodes and modifiers, in the kit's numbering.
#pragma once
#include <cstdint>

#include "displaykit/events/KeyboardEvent.h"

namespace windowkit {

class KeyMap {
public:
    // The kit's code of the key (letters 65–90, digits 48–57, numpad 96–105, ...); 0 for unknown keys.
    static uint32_t keyCode(int32_t sdlKeycode, int sdlScancode, uint16_t sdlMod);
    // The character the key types (shifted, caps lock for letters), 0 for none.
    static uint32_t charCode(int32_t sdlKeycode, int sdlScancode, uint16_t sdlMod);
    static displaykit::KeyLocation location(int32_t sdlKeycode);
};

}  // namespace windowkit
