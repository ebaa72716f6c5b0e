// A key list with one property per key name: PixG::keys->justPressed->get_ENTER().
#pragma once

#include "PixBaseKeyList.h"
#include "PixKey.h"

// Gives each key a typed getter that calls the base class's check with a fixed PixKey code, so the
// same getter means pressed on one list and just released on another. A getter is false when the
// manager is gone or has no record for the code. A new key needs a constant in PixKey, a row in
// its name table, which yields the reflected property, and a getter here; the compiler does not
// tie the three together. get_ANY and get_NONE come from the base class.
class PixKeyList : public PixBaseKeyList {
    PIX_CLASS(PixKeyList)
public:
    using PixBaseKeyList::PixBaseKeyList;

    // The letter codes run without a gap from 65 for A to 90 for Z, like the ASCII upper-case
    // letters. On a PRESSED list get_A is also true while the key is JUST_PRESSED, because
    // hasState counts a fresh press as down.
    bool get_A() const { return check(PixKey::A); }
    bool get_B() const { return check(PixKey::B); }
    bool get_C() const { return check(PixKey::C); }
    bool get_D() const { return check(PixKey::D); }
    bool get_E() const { return check(PixKey::E); }
    bool get_F() const { return check(PixKey::F); }
    bool get_G() const { return check(PixKey::G); }
    bool get_H() const { return check(PixKey::H); }
    bool get_I() const { return check(PixKey::I); }
    bool get_J() const { return check(PixKey::J); }
    bool get_K() const { return check(PixKey::K); }
    bool get_L() const { return check(PixKey::L); }
    bool get_M() const { return check(PixKey::M); }
    bool get_N() const { return check(PixKey::N); }
    bool get_O() const { return check(PixKey::O); }
    bool get_P() const { return check(PixKey::P); }
    bool get_Q() const { return check(PixKey::Q); }
    bool get_R() const { return check(PixKey::R); }
    bool get_S() const { return check(PixKey::S); }
    bool get_T() const { return check(PixKey::T); }
    bool get_U() const { return check(PixKey::U); }
    bool get_V() const { return check(PixKey::V); }
    bool get_W() const { return check(PixKey::W); }
    bool get_X() const { return check(PixKey::X); }
    bool get_Y() const { return check(PixKey::Y); }
    bool get_Z() const { return check(PixKey::Z); }
    // These read codes 48 to 57, and the NUMPAD digits have codes of their own. On a PRESSED list
    // with only code 49 down, get_ONE is true and get_NUMPADONE false, so callers that accept
    // either must ask both.
    bool get_ZERO() const { return check(PixKey::ZERO); }
    bool get_ONE() const { return check(PixKey::ONE); }
    bool get_TWO() const { return check(PixKey::TWO); }
    bool get_THREE() const { return check(PixKey::THREE); }
    bool get_FOUR() const { return check(PixKey::FOUR); }
    bool get_FIVE() const { return check(PixKey::FIVE); }
    bool get_SIX() const { return check(PixKey::SIX); }
    bool get_SEVEN() const { return check(PixKey::SEVEN); }
    bool get_EIGHT() const { return check(PixKey::EIGHT); }
    bool get_NINE() const { return check(PixKey::NINE); }
    bool get_PAGEUP() const { return check(PixKey::PAGEUP); }
    bool get_PAGEDOWN() const { return check(PixKey::PAGEDOWN); }
    bool get_HOME() const { return check(PixKey::HOME); }
    // END is 35 and HOME 36, so the codes do not follow the order of these getters.
    bool get_END() const { return check(PixKey::END); }
    bool get_INSERT() const { return check(PixKey::INSERT); }
    bool get_ESCAPE() const { return check(PixKey::ESCAPE); }
    // MINUS is 189 and PLUS 187; NUMPADMINUS and NUMPADPLUS are 109 and 107, with getters further
    // down.
    bool get_MINUS() const { return check(PixKey::MINUS); }
    bool get_PLUS() const { return check(PixKey::PLUS); }
    bool get_DELETE() const { return check(PixKey::DELETE); }
    bool get_BACKSPACE() const { return check(PixKey::BACKSPACE); }
    bool get_LBRACKET() const { return check(PixKey::LBRACKET); }
    bool get_RBRACKET() const { return check(PixKey::RBRACKET); }
    bool get_BACKSLASH() const { return check(PixKey::BACKSLASH); }
    bool get_CAPSLOCK() const { return check(PixKey::CAPSLOCK); }
    bool get_SEMICOLON() const { return check(PixKey::SEMICOLON); }
    bool get_QUOTE() const { return check(PixKey::QUOTE); }
    bool get_ENTER() const { return check(PixKey::ENTER); }
    // SHIFT, CONTROL and ALT have one code each, so these getters cannot tell a left key from a
    // right one.
    bool get_SHIFT() const { return check(PixKey::SHIFT); }
    bool get_COMMA() const { return check(PixKey::COMMA); }
    bool get_PERIOD() const { return check(PixKey::PERIOD); }
    bool get_SLASH() const { return check(PixKey::SLASH); }
    bool get_GRAVEACCENT() const { return check(PixKey::GRAVEACCENT); }
    bool get_CONTROL() const { return check(PixKey::CONTROL); }
    bool get_ALT() const { return check(PixKey::ALT); }
    bool get_SPACE() const { return check(PixKey::SPACE); }
    bool get_UP() const { return check(PixKey::UP); }
    bool get_DOWN() const { return check(PixKey::DOWN); }
    bool get_LEFT() const { return check(PixKey::LEFT); }
    bool get_RIGHT() const { return check(PixKey::RIGHT); }
    bool get_TAB() const { return check(PixKey::TAB); }
    // The code 301 lies above 255, unlike the other key codes used here.
    bool get_PRINTSCREEN() const { return check(PixKey::PRINTSCREEN); }
    // F1 to F12 are 112 to 123 in a row; get_F above is the letter, code 70.
    bool get_F1() const { return check(PixKey::F1); }
    bool get_F2() const { return check(PixKey::F2); }
    bool get_F3() const { return check(PixKey::F3); }
    bool get_F4() const { return check(PixKey::F4); }
    bool get_F5() const { return check(PixKey::F5); }
    bool get_F6() const { return check(PixKey::F6); }
    bool get_F7() const { return check(PixKey::F7); }
    bool get_F8() const { return check(PixKey::F8); }
    bool get_F9() const { return check(PixKey::F9); }
    bool get_F10() const { return check(PixKey::F10); }
    bool get_F11() const { return check(PixKey::F11); }
    bool get_F12() const { return check(PixKey::F12); }
    // The codes are 96 plus the digit, so NUMPADSEVEN is 103.
    bool get_NUMPADZERO() const { return check(PixKey::NUMPADZERO); }
    bool get_NUMPADONE() const { return check(PixKey::NUMPADONE); }
    bool get_NUMPADTWO() const { return check(PixKey::NUMPADTWO); }
    bool get_NUMPADTHREE() const { return check(PixKey::NUMPADTHREE); }
    bool get_NUMPADFOUR() const { return check(PixKey::NUMPADFOUR); }
    bool get_NUMPADFIVE() const { return check(PixKey::NUMPADFIVE); }
    bool get_NUMPADSIX() const { return check(PixKey::NUMPADSIX); }
    bool get_NUMPADSEVEN() const { return check(PixKey::NUMPADSEVEN); }
    bool get_NUMPADEIGHT() const { return check(PixKey::NUMPADEIGHT); }
    bool get_NUMPADNINE() const { return check(PixKey::NUMPADNINE); }
    // The codes of these four are not in getter order: minus 109, plus 107, period 110, multiply
    // 106.
    bool get_NUMPADMINUS() const { return check(PixKey::NUMPADMINUS); }
    bool get_NUMPADPLUS() const { return check(PixKey::NUMPADPLUS); }
    bool get_NUMPADPERIOD() const { return check(PixKey::NUMPADPERIOD); }
    bool get_NUMPADMULTIPLY() const { return check(PixKey::NUMPADMULTIPLY); }
};
