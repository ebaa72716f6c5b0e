// One character of a sprite-letter row, cut from the "letters" atlas: it knows
// which animation shows a character and where that glyph sits on its line.
#pragma once
#include <string>

#include "PixSprite.h"

class LetterSprite : public PixSprite {
    PIX_CLASS(LetterSprite)
public:
    // The characters that have glyphs; letters are looked up lower-cased.
    static const std::string letters;
    static const std::string numbers;
    static const std::string symbols;

    // The line of the glyph within a typed text; read by createLetter.
    int row = 0;

    LetterSprite() = default;
    void init(double x = 0, double y = 0);

    // Each gives the sprite the animation named after the character, from the
    // atlas frames of its prefix at 24 frames per second, plays it and
    // recomputes the hitbox.
    // "<L> bold"; y stays.
    void createBold(const std::string& letter);
    // "<l> capital" or "<l> lowercase"; the bottom edge goes to y 110, 60 lower per row.
    void createLetter(const std::string& letter);
    // The digit itself.
    void createNumber(const std::string& letter);
    // "!", "'", "." (50 lower) and "?" have glyphs; any other symbol gets no animation.
    void createSymbol(const std::string& letter);

private:
    void show(const std::string& name, const std::string& prefix);
};
