/*
 * Turns a keyboard event's SDL symbol, scancode and modifiers into a key code, a character code
 * and a location, keeping no state. The key code is sought by ASCII symbol first, then among the
 * named SDL keys, and last by the scancode's US position, so a Latin layout decides its own
 * letters while other scripts still give letter codes. The character code rests on the symbol and
 * modifiers alone. The location tells apart keys that share a key code, such as left and right
 * Shift.
 */
#include "windowkit/KeyMap.h"

#include <SDL.h>

namespace windowkit {

namespace {

// Kit codes of the keys with an ASCII key symbol on a US layout.
uint32_t asciiKeyCode(int32_t k) {
    // SDL gives letter symbols in lowercase whether or not Shift is held, so 'a' becomes 65 and
    // 'z' becomes 90.
    if (k >= 'a' && k <= 'z') return static_cast<uint32_t>(k - 'a' + 65);
    if (k >= '0' && k <= '9') return static_cast<uint32_t>(k);
    switch (k) {
        case ' ':
            return 32;
        case '\r':
            return 13;
        case 27:
            return 27;
        case '\b':
            return 8;
        case '\t':
            return 9;
        case 127:
            return 46;
        case '-':
            return 189;
        case '=':
            return 187;
        case '[':
            return 219;
        case ']':
            return 221;
        case '\\':
            return 220;
        case ';':
            return 186;
        case '\'':
            return 222;
        case '`':
            return 192;
        case ',':
            return 188;
        case '.':
            return 190;
        case '/':
            return 191;
        default:
            return 0;
    }
}

// The key at the US position of the scancode, for layouts whose symbol is not ASCII.
uint32_t scancodeKeyCode(int sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return static_cast<uint32_t>(sc - SDL_SCANCODE_A + 65);
    // SDL numbers the digit scancodes 1 to 9 and then 0, so 1 gives 49, 9 gives 57, and 0 needs
    // its own case below.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return static_cast<uint32_t>(sc - SDL_SCANCODE_1 + 49);
    switch (sc) {
        case SDL_SCANCODE_0:
            return 48;
        case SDL_SCANCODE_MINUS:
            return 189;
        case SDL_SCANCODE_EQUALS:
            return 187;
        case SDL_SCANCODE_LEFTBRACKET:
            return 219;
        case SDL_SCANCODE_RIGHTBRACKET:
            return 221;
        case SDL_SCANCODE_BACKSLASH:
        case SDL_SCANCODE_NONUSBACKSLASH:
            return 220;
        case SDL_SCANCODE_SEMICOLON:
            return 186;
        case SDL_SCANCODE_APOSTROPHE:
            return 222;
        case SDL_SCANCODE_GRAVE:
            return 192;
        case SDL_SCANCODE_COMMA:
            return 188;
        case SDL_SCANCODE_PERIOD:
            return 190;
        case SDL_SCANCODE_SLASH:
            return 191;
        default:
            return 0;
    }
}

// Shifts a character as a US keyboard does. A digit indexes the string, so '2' gives '@';
// characters without an entry, such as space, come back unchanged.
char shiftedAscii(char c) {
    static const char digits[] = ")!@#$%^&*(";
    if (c >= '0' && c <= '9') return digits[c - '0'];
    switch (c) {
        case '-':
            return '_';
        case '=':
            return '+';
        case '[':
            return '{';
        case ']':
            return '}';
        case '\\':
            return '|';
        case ';':
            return ':';
        case '\'':
            return '"';
        case '`':
            return '~';
        case ',':
            return '<';
        case '.':
            return '>';
        case '/':
            return '?';
        default:
            return c;
    }
}

}  // namespace

uint32_t KeyMap::keyCode(int32_t k, int sc, uint16_t mod) {
    // The symbol outranks the position: on a French layout the key at the US Q position reports
    // 'a' and gets 65, not 81.
    if (uint32_t a = asciiKeyCode(k)) return a;
    // Num Lock picks between a numpad key's digit code and the code of the navigation key it
    // doubles as: numpad 7 is 103 with it on and 36, the same as Home, with it off.
    bool num = (mod & KMOD_NUM) != 0;
    switch (k) {
        case SDLK_CAPSLOCK:
            return 20;
        case SDLK_PRINTSCREEN:
            return 301;
        case SDLK_SCROLLLOCK:
            return 145;
        case SDLK_PAUSE:
            return 19;
        case SDLK_INSERT:
            return 45;
        case SDLK_HOME:
            return 36;
        case SDLK_PAGEUP:
            return 33;
        case SDLK_END:
            return 35;
        case SDLK_PAGEDOWN:
            return 34;
        case SDLK_RIGHT:
            return 39;
        case SDLK_LEFT:
            return 37;
        case SDLK_DOWN:
            return 40;
        case SDLK_UP:
            return 38;
        case SDLK_NUMLOCKCLEAR:
            return 144;
        case SDLK_KP_DIVIDE:
            return 111;
        case SDLK_KP_MULTIPLY:
            return 106;
        case SDLK_KP_MINUS:
            return 109;
        case SDLK_KP_PLUS:
            return 107;
        case SDLK_KP_ENTER:
            return 13;
        case SDLK_KP_0:
            return num ? 96 : 45;
        case SDLK_KP_1:
            return num ? 97 : 35;
        case SDLK_KP_2:
            return num ? 98 : 40;
        case SDLK_KP_3:
            return num ? 99 : 34;
        case SDLK_KP_4:
            return num ? 100 : 37;
        case SDLK_KP_5:
            return num ? 101 : 12;
        case SDLK_KP_6:
            return num ? 102 : 39;
        case SDLK_KP_7:
            return num ? 103 : 36;
        case SDLK_KP_8:
            return num ? 104 : 38;
        case SDLK_KP_9:
            return num ? 105 : 33;
        case SDLK_KP_PERIOD:
            return num ? 110 : 46;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return 17;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return 16;
        case SDLK_LALT:
        case SDLK_RALT:
            return 18;
        case SDLK_LGUI:
        case SDLK_RGUI:
            return 15;
        case SDLK_APPLICATION:
            return 93;
        default:
            break;
    }
    // F1–F12 and F13–F24 are two separate runs in SDL, while the codes go on without a gap: F12 is
    // 123 and F13 is 124.
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<uint32_t>(112 + (k - SDLK_F1));
    if (k >= SDLK_F13 && k <= SDLK_F24) return static_cast<uint32_t>(124 + (k - SDLK_F13));
    return scancodeKeyCode(sc);
}

uint32_t KeyMap::charCode(int32_t k, int sc, uint16_t mod) {
    bool shift = (mod & KMOD_SHIFT) != 0;
    bool caps = (mod & KMOD_CAPS) != 0;
    bool num = (mod & KMOD_NUM) != 0;
    // Shift and Caps Lock cancel each other: either alone turns 'a' (97) into 'A' (65), both
    // together leave it lowercase.
    if (k >= 'a' && k <= 'z') return static_cast<uint32_t>((shift != caps) ? k - 32 : k);
    // Lowercase letters have already returned, and Caps Lock does not affect the rest: '1' becomes
    // '!' with Shift alone.
    if (k >= 32 && k < 127) return static_cast<uint32_t>(shift ? shiftedAscii(static_cast<char>(k)) : k);
    switch (k) {
        case '\r':
        case SDLK_KP_ENTER:
            return 13;
        case '\t':
            return 9;
        case '\b':
            return 8;
        case 27:
            return 27;
        case 127:
            return 127;
        case SDLK_KP_DIVIDE:
            return '/';
        case SDLK_KP_MULTIPLY:
            return '*';
        case SDLK_KP_MINUS:
            return '-';
        case SDLK_KP_PLUS:
            return '+';
        default:
            break;
    }
    // With Num Lock off the numpad digits and period act as navigation keys and type nothing,
    // falling through to 0. SDL places keypad 0 after 9, so it is tested apart from the 1–9 run.
    if (num) {
        if (k == SDLK_KP_0) return '0';
        if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return static_cast<uint32_t>('1' + (k - SDLK_KP_1));
        if (k == SDLK_KP_PERIOD) return '.';
    }
    // A layout's own character (é, ß, ...) is its key symbol.
    if (k >= 0xA0 && k < 0x110000 && !(k & SDLK_SCANCODE_MASK)) return static_cast<uint32_t>(k);
    (void)sc;
    // Arrows, function keys and modifiers end here, since their symbols carry SDL's scancode bit.
    return 0;
}

displaykit::KeyLocation KeyMap::location(int32_t k) {
    switch (k) {
        case SDLK_LSHIFT:
        case SDLK_LCTRL:
        case SDLK_LALT:
        case SDLK_LGUI:
            return displaykit::KeyLocation::LEFT;
        case SDLK_RSHIFT:
        case SDLK_RCTRL:
        case SDLK_RALT:
        case SDLK_RGUI:
            return displaykit::KeyLocation::RIGHT;
        default:
            break;
    }
    // SDL's symbols from keypad divide to keypad period form one run that takes in Enter and the
    // digits, so numpad Enter, whose key code is 13 like Return's, can still be told from it. Num
    // Lock lies outside the run and is tested by itself.
    if ((k >= SDLK_KP_DIVIDE && k <= SDLK_KP_PERIOD) || k == SDLK_NUMLOCKCLEAR)
        return displaykit::KeyLocation::NUM_PAD;
    return displaykit::KeyLocation::STANDARD;
}

}  // namespace windowkit
