// A row of sprite-letter text: one LetterSprite per drawable character, laid
// out at once or typed one character at a time on a timer with random sound
// blips. As a menu item the row glides every update step toward the slot of
// its list index relative to the selected row.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "LetterSprite.h"
#include "PixMake.h"
#include "PixTypedSpriteGroup.h"

class LetterText : public PixTypedSpriteGroup<LetterSprite> {
    PIX_CLASS(LetterText)
public:
    // The row's list index relative to the selected row (0 = selected).
    double targetY = 0;
    // When set, update glides the row toward the slot of targetY.
    bool isMenuItem = false;
    // The text the row was made with; changing it later rebuilds nothing.
    std::string text;
    // The text being laid out.
    std::string _finalText;
    // Typed layout: the line multiplier, raised by 1 at every line feed.
    double yMulti = 1.0;
    // The most recently added letter.
    std::shared_ptr<LetterSprite> lastSprite;
    // Typed layout: a line feed has just reset the x advance.
    bool xPosResetted = false;
    // A space (or, laid out at once, a hyphen) was seen since the last letter.
    bool lastWasSpace = false;
    // _finalText split into single characters (code points).
    std::vector<std::string> splitWords;
    bool isBold = false;

    LetterText() = default;
    // An empty text makes a row without letters.
    void init(double x = 0, double y = 0, const std::string& text = "", bool bold = false,
              bool typed = false);

    // Every letter at once; digits and symbols are left out, a run of spaces
    // or hyphens leaves one gap of 40.
    void addText();
    // One character per tick of a timer: the first after 0.05 s, the next
    // 0.04 to 0.09 s apart; letters, digits and symbols get glyphs.
    void startTypedText();
    void doSplitWords();

    void update(double elapsed) override;
};
