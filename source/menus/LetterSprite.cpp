/*
 * Chooses the atlas animation for a single character and corrects the sprite's height on the line.
 * A caller runs init for the atlas frames, sets row if the glyph is a typed letter, then calls one
 * create method; each of these recomputes the hitbox once the animation is chosen.
 */
#include "LetterSprite.h"

#include "Paths.h"
#include "PixAnimationController.h"
#include "PixAtlasFrames.h"
#include "PixClass.h"
#include "TextUtil.h"

const PixClass& LetterSprite::staticClass() {
    static const PixClass& cls = PixClass::define<LetterSprite>("LetterSprite")
                                     .extends<PixSprite>()
                                     .field("row", &LetterSprite::row)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(LetterSprite)

const std::string LetterSprite::letters = "abcdefghijklmnopqrstuvwxyz";
const std::string LetterSprite::numbers = "1234567890";
const std::string LetterSprite::symbols = "|~#$%()*+-:;<=>@[]^_.,'!?";

namespace {
std::string upperCase(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}
}  // namespace

void LetterSprite::init(double x, double y) {
    PixSprite::init(x, y);
    row = 0;
    set_frames(Paths::getSparrowAtlas("letters"));
    set_antialiasing(true);
}

void LetterSprite::show(const std::string& name, const std::string& prefix) {
    animation->addByPrefix(name, prefix, 24);
    animation->play(name);
}

void LetterSprite::createBold(const std::string& letter) {
    show(letter, upperCase(letter) + " bold");
    updateHitbox();
}

void LetterSprite::createLetter(const std::string& letter) {
    const char* letterCase = letter != TextUtil::lowerCase(letter) ? "capital" : "lowercase";
    show(letter, letter + " " + letterCase);
    updateHitbox();
    // Needs the hitbox from the line above, because the bottoms of glyphs of different heights
    // must line up. A glyph 70 high on row 2 goes to 40, then to 160; the y given to init is lost.
    set_y(110 - height);
    set_y(y + row * 60);
}

void LetterSprite::createNumber(const std::string& letter) {
    show(letter, letter);
    updateHitbox();
}

void LetterSprite::createSymbol(const std::string& letter) {
    if (letter == "!") {
        show(letter, "exclamation point");
    } else if (letter == "'") {
        show(letter, "apostraphie");
    } else if (letter == ".") {
        show(letter, "period");
        // Unlike createLetter, this shifts the y the sprite already has.
        set_y(y + 50);
    } else if (letter == "?") {
        show(letter, "question mark");
    }
    updateHitbox();
}
