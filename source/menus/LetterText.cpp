/*
 * Lays a string out as letter sprites in one of two ways and, for menus, moves the row. init hands
 * the text to addText or startTypedText; both cut it with doSplitWords and place a glyph after the
 * previous one, using lastSprite and lastWasSpace. The typed way spreads this over timer ticks, so
 * the row is still growing after init returns.
 */
#include "LetterText.h"

#include "Paths.h"
#include "PixClass.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixMath.h"
#include "PixRandom.h"
#include "PixTimer.h"
#include "SoundFrontEnd.h"
#include "TextUtil.h"

const PixClass& LetterText::staticClass() {
    static const PixClass& cls = PixClass::define<LetterText>("LetterText")
                                     .extends<PixSpriteGroup>()
                                     .field("targetY", &LetterText::targetY)
                                     .field("isMenuItem", &LetterText::isMenuItem)
                                     .field("text", &LetterText::text)
                                     .field("_finalText", &LetterText::_finalText)
                                     .field("yMulti", &LetterText::yMulti)
                                     .field("xPosResetted", &LetterText::xPosResetted)
                                     .field("lastWasSpace", &LetterText::lastWasSpace)
                                     .field("isBold", &LetterText::isBold)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(LetterText)

namespace {
// Searches for c as a substring, so it tests membership only when c is a single character. An
// empty c would match, but doSplitWords yields no empty entries.
bool contains(const std::string& set, const std::string& c) { return set.find(c) != std::string::npos; }
}  // namespace

void LetterText::init(double x, double y, const std::string& Text, bool bold, bool typed) {
    PixTypedSpriteGroup<LetterSprite>::init(x, y);
    _finalText = Text;
    text = Text;
    isBold = bold;
    if (text.empty()) return;
    if (typed)
        startTypedText();
    else
        addText();
}

void LetterText::doSplitWords() {
    splitWords.clear();
    // One entry per code point: a lead byte and its continuation bytes.
    for (size_t i = 0; i < _finalText.size();) {
        // Keeps a character outside ASCII in one piece: the bytes 41 C3 A9 give two entries, of
        // one and two bytes.
        size_t end = i + 1;
        while (end < _finalText.size() && (static_cast<unsigned char>(_finalText[end]) & 0xC0) == 0x80) end++;
        splitWords.push_back(_finalText.substr(i, end - i));
        i = end;
    }
}

void LetterText::addText() {
    doSplitWords();
    double xPos = 0;
    for (const std::string& character : splitWords) {
        if (character == " " || character == "-") lastWasSpace = true;
        if (!contains(LetterSprite::letters, TextUtil::lowerCase(character))) continue;
        // Subtracting the row's own x makes the advance relative to the row. After a letter at
        // offset 100 that is 45 wide, the next goes to 145, or to 185 when a space came between.
        if (lastSprite) xPos = (lastSprite->x - x) + lastSprite->get_width();
        if (lastWasSpace) {
            xPos += 40;
            lastWasSpace = false;
        }
        auto letter = make<LetterSprite>(xPos, 0);
        if (isBold)
            letter->createBold(character);
        else
            letter->createLetter(character);
        add(letter);
        lastSprite = letter;
    }
}

void LetterText::startTypedText() {
    _finalText = text;
    doSplitWords();
    // Nothing to type: a timer of zero loops would never end.
    if (splitWords.empty()) return;

    struct Progress {
        size_t loopNum = 0;
        double xPos = 0;
        int curRow = 0;
    };
    // The callback runs after this method has returned, so it holds the row and its counters by
    // shared pointer instead of referring to locals.
    auto self = sharedAs<LetterText>();
    auto progress = std::make_shared<Progress>();
    make<PixTimer>()->start(
        0.05,
        [self, progress](std::shared_ptr<PixTimer> timer) {
            LetterText& row = *self;
            Progress& p = *progress;
            if (p.loopNum >= row.splitWords.size()) return;
            const std::string& character = row.splitWords[p.loopNum];
            if (character == "\n") {
                row.yMulti += 1;
                // Without this flag the width of the last glyph on the line above would be added
                // to the zeroed advance.
                row.xPosResetted = true;
                p.xPos = 0;
                p.curRow += 1;
            }
            if (character == " ") row.lastWasSpace = true;

            const bool isNumber = contains(LetterSprite::numbers, character);
            const bool isSymbol = contains(LetterSprite::symbols, character);
            if (contains(LetterSprite::letters, TextUtil::lowerCase(character)) || isNumber || isSymbol) {
                if (row.lastSprite && !row.xPosResetted) {
                    row.lastSprite->updateHitbox();
                    p.xPos += row.lastSprite->get_width() + 3;
                } else {
                    row.xPosResetted = false;
                }
                if (row.lastWasSpace) {
                    p.xPos += 20;
                    row.lastWasSpace = false;
                }
                // This y, 55 on the first line and 110 on the second, holds for digits, symbols
                // and bold glyphs. createLetter replaces it with one computed from row, so row has
                // to be set before that call.
                auto letter = make<LetterSprite>(p.xPos, 55 * row.yMulti);
                letter->row = p.curRow;
                if (row.isBold) {
                    letter->createBold(character);
                } else {
                    if (isNumber)
                        letter->createNumber(character);
                    else if (isSymbol)
                        letter->createSymbol(character);
                    else
                        letter->createLetter(character);
                    // Added to the sprite and not to p.xPos, so the line shifts as a whole and the
                    // 90 does not pile up from glyph to glyph.
                    letter->set_x(letter->x + 90);
                }
                if (PixG::random->float_(0, 100) < 40) PixG::sound->play(Paths::soundRandom("PAL_", 1, 4));
                row.add(letter);
                row.lastSprite = letter;
            }
            p.loopNum += 1;
            timer->time = PixG::random->float_(0.04, 0.09);
        },
        static_cast<int>(splitWords.size()));
}

void LetterText::update(double elapsed) {
    if (isMenuItem) {
        // With a screen height of 720 the selected row heads for y 345.6 and x 90, the next one
        // for 501.6 and 110. An update covers 16 percent of the remaining way: from y 30 toward
        // 345.6 the row first moves to about 80.5.
        const double scaledY = PixMath::remapToRange(targetY, 0, 1, 0, 1.3);
        set_y(y + 0.16 * ((scaledY * 120 + PixG::height * 0.48) - y));
        set_x(x + 0.16 * ((targetY * 20 + 90) - x));
    }
    PixTypedSpriteGroup<LetterSprite>::update(elapsed);
}
