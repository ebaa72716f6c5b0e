/*
 * Measures, places and draws what the editable text box adds to its base text. set_text is the
 * centre: it appends the characters to the text field one by one, records a boundary for each and
 * then has onSetTextCheck scroll the field. Those boundaries serve both directions, from a click
 * to an index in getCharIndexAtPoint and from an index to the caret sprite in set_caretIndex.
 * calcFrame repaints the border, background and caret and ends by placing the caret again, so
 * setters that change the frame store their value and call it. After init, focus goes through
 * set_hasFocus, which starts and stops the blink timer.
 */
#include "PixInputText.h"

#include <algorithm>
#include <cmath>

#include "PixClass.h"
#include "PixDestroyUtil.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixMouse.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixTextAlign.h"
#include "PixTimer.h"
#include "PixUnicodeUtil.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/events/KeyboardEvent.h"
#include "displaykit/geom/Rectangle.h"
#include "displaykit/display/Stage.h"
#include "displaykit/text/TextField.h"
#include "displaykit/text/TextFormat.h"

namespace {
// Reflection carries a colour as a signed int, so opaque black, 0xFF000000, is read as -16777216.
Dynamic colorValue(PixColor c) { return Dynamic(static_cast<int>(static_cast<uint32_t>(c))); }
// Going through 64 bits accepts both spellings of a colour: -16777216 and 4278190080 each reduce
// to 0xFF000000 in the cast to 32 bits.
PixColor colorFrom(const Dynamic& d) {
    return PixColor(static_cast<uint32_t>(PixDynamicConvert<int64_t>::from(d)));
}
}  // namespace

// Members listed with a setter run it on a reflective write, side effects included. Those listed
// without one, such as background, are plain stores, so a new value shows only after the next
// calcFrame.
const PixClass& PixInputText::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixInputText>("pix.text.PixInputText")
            .extends<PixText>()
            .field("customFilterPattern", &PixInputText::customFilterPattern,
                   &PixInputText::set_customFilterPattern)
            .field("background", &PixInputText::background)
            .custom(
                "caretColor", [](const PixInputText& t) { return colorValue(t.caretColor); },
                [](PixInputText& t, const Dynamic& d) { t.set_caretColor(colorFrom(d)); })
            .field("caretWidth", &PixInputText::caretWidth, &PixInputText::set_caretWidth)
            .field("params", &PixInputText::params, &PixInputText::set_params)
            .property("passwordMode", &PixInputText::get_passwordMode, &PixInputText::set_passwordMode)
            .field("hasFocus", &PixInputText::hasFocus, &PixInputText::set_hasFocus)
            .field("caretIndex", &PixInputText::caretIndex, &PixInputText::set_caretIndex)
            .field("forceCase", &PixInputText::forceCase, &PixInputText::set_forceCase)
            .field("maxLength", &PixInputText::maxLength, &PixInputText::set_maxLength)
            .field("lines", &PixInputText::lines, &PixInputText::set_lines)
            .field("filterMode", &PixInputText::filterMode, &PixInputText::set_filterMode)
            .custom(
                "fieldBorderColor", [](const PixInputText& t) { return colorValue(t.fieldBorderColor); },
                [](PixInputText& t, const Dynamic& d) { t.set_fieldBorderColor(colorFrom(d)); })
            .field("fieldBorderThickness", &PixInputText::fieldBorderThickness,
                   &PixInputText::set_fieldBorderThickness)
            .custom(
                "backgroundColor", [](const PixInputText& t) { return colorValue(t.backgroundColor); },
                [](PixInputText& t, const Dynamic& d) { t.set_backgroundColor(colorFrom(d)); })
            .field("backgroundSprite", &PixInputText::backgroundSprite)
            .field("_caretTimer", &PixInputText::_caretTimer)
            .field("caret", &PixInputText::caret)
            .field("fieldBorderSprite", &PixInputText::fieldBorderSprite)
            .field("lastScroll", &PixInputText::lastScroll)
            .method("onChange", &PixInputText::onChange)
            .method("getCaretIndex", &PixInputText::getCaretIndex)
            .method("getCharIndexAtPoint", &PixInputText::getCharIndexAtPoint)
            .method("prepareCharBoundaries", &PixInputText::prepareCharBoundaries)
            .method("onSetTextCheck", &PixInputText::onSetTextCheck)
            .method("getAlignStr", &PixInputText::getAlignStr)
            .method("filter", &PixInputText::filter)
            .staticMethod("insertSubstring", &PixInputText::insertSubstring)
            .staticConstant("NO_FILTER", &PixInputText::NO_FILTER)
            .staticConstant("ONLY_ALPHA", &PixInputText::ONLY_ALPHA)
            .staticConstant("ONLY_NUMERIC", &PixInputText::ONLY_NUMERIC)
            .staticConstant("ONLY_ALPHANUMERIC", &PixInputText::ONLY_ALPHANUMERIC)
            .staticConstant("CUSTOM_FILTER", &PixInputText::CUSTOM_FILTER)
            .staticConstant("ALL_CASES", &PixInputText::ALL_CASES)
            .staticConstant("UPPER_CASE", &PixInputText::UPPER_CASE)
            .staticConstant("LOWER_CASE", &PixInputText::LOWER_CASE)
            .staticConstant("BACKSPACE_ACTION", &PixInputText::BACKSPACE_ACTION)
            .staticConstant("DELETE_ACTION", &PixInputText::DELETE_ACTION)
            .staticConstant("ENTER_ACTION", &PixInputText::ENTER_ACTION)
            .staticConstant("INPUT_ACTION", &PixInputText::INPUT_ACTION)
            .constructor([](const PixFunction::Args& a) -> std::shared_ptr<PixInputText> {
                // An index past the end reads as null, so a missing argument and an explicit null
                // both take the default. The defaults here repeat those of init and must be
                // changed together with them.
                auto arg = [&](size_t i) { return i < a.size() ? a[i] : Dynamic(); };
                auto num = [&](size_t i, double d) { return arg(i).isNull() ? d : arg(i).asFloat(); };
                auto integer = [&](size_t i, int d) { return arg(i).isNull() ? d : arg(i).asInt(); };
                std::optional<std::string> text;
                // A value that is not a string leaves the text unset, which init turns into an
                // empty text.
                if (arg(3).isString()) text = arg(3).str();
                return make<PixInputText>(num(0, 0), num(1, 0), integer(2, 150), text, integer(4, 8),
                                          PixColor::fromInt(integer(5, int(0xFF000000))),
                                          PixColor::fromInt(integer(6, int(0xFFFFFFFF))),
                                          arg(7).isNull() ? true : arg(7).asBool());
            })
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixInputText)

PixInputText::PixInputText() = default;
// Covers a box that is released without destroy. After destroy the flag is false, so the listener
// is not removed twice, and the weak stage pointer covers a stage that went first.
PixInputText::~PixInputText() {
    if (auto stage = _stage.lock(); stage && _keyListening) stage->removeEventListener("keyDown", _keyToken);
}

namespace {
int signed32(PixColor c) { return static_cast<int>(static_cast<uint32_t>(c)); }
}  // namespace

// Builds the box in a fixed order: plain defaults, the base text, the caret, the optional sprites,
// the key listener and last the text, whose measuring and caret placement rely on what came
// before.
void PixInputText::init(double X, double Y, int Width, const std::optional<std::string>& Text, int TextSize,
                        PixColor TextColor, PixColor BackgroundColor, bool EmbeddedFont) {
    _scrollBoundIndeces = {0, 0};
    // These values are set before PixText::init so that an override reached from there, such as
    // calcFrame, works with defined settings. The caret and both sprites are still null then,
    // which is why those overrides test for them.
    backgroundColor = 0xFFFFFFFF;
    hasFocus = false;
    caretWidth = 1;
    background = false;
    fieldBorderThickness = 1;
    fieldBorderColor = 0xFF000000;
    filterMode = NO_FILTER;
    forceCase = ALL_CASES;
    maxLength = 0;
    caretIndex = 0;

    PixText::init(X, Y, Width, Text, TextSize, EmbeddedFont);

    // The caller's colour replaces the white default only now. A value of 0 means no background:
    // the flag stays false, and neither the background nor the border sprite is created below.
    backgroundColor = BackgroundColor;
    calcFrame();
    if (static_cast<uint32_t>(BackgroundColor) != 0) background = true;

    set_color(TextColor);
    caretColor = TextColor;
    dirty = true;

    caret = make<PixSprite>(0, 0);
    caret->makeGraphic(caretWidth, PixNumber::toInt(double(TextSize) + 2));

    _caretTimer = make<PixTimer>();
    set_caretIndex(0);

    // The box starts without focus, so the caret stays hidden and no blinking runs until
    // set_hasFocus(true).
    caret->set_visible(false);
    cancelCaretTimer();
    if (hasFocus) calcFrame();
    hasFocus = false;

    if (background) {
        fieldBorderSprite = make<PixSprite>(X, Y);
        backgroundSprite = make<PixSprite>(X, Y);
    }

    // Wrapping is switched off on the field before the text is measured below, because a wrapped
    // line would make the text width stop growing from one character to the next.
    textField->set_wordWrap(false);
    textField->set_multiline(false);
    lines = 1;
    calcFrame();

    // Without a stage the box still shows its text but hears no keys.
    if (auto stage = PixG::get_stage()) {
        // The listener holds the box weakly, since a strong pointer stored in the stage would keep
        // the box alive for as long as the stage listens.
        std::weak_ptr<PixInputText> weak = sharedAs<PixInputText>();
        _stage = stage;
        _keyToken = stage->addEventListener("keyDown", [weak](displaykit::Event& e) {
            auto* key = dynamic_cast<displaykit::KeyboardEvent*>(&e);
            // Held for the whole call: a callback may let the box go.
            if (auto box = weak.lock(); box && key) box->onKeyDown(*key);
        });
        _keyListening = true;
    }

    // Sets the text again although the base init received it, so that the boundaries are measured
    // with wrapping off and the caret already in place.
    set_text(Text.value_or(""));
    calcFrame();
}

// --- Life.

void PixInputText::destroy() {
    // Raised before anything is torn down, so code that resumes after a callback can see that the
    // box is gone.
    _destroyed = true;
    if (auto stage = _stage.lock(); stage && _keyListening) stage->removeEventListener("keyDown", _keyToken);
    // Cleared so that the destructor does not remove the same listener a second time.
    _keyListening = false;
    _stage.reset();
    backgroundSprite = PixDestroyUtil::destroy(backgroundSprite);
    fieldBorderSprite = PixDestroyUtil::destroy(fieldBorderSprite);
    callback = nullptr;
    focusGained = nullptr;
    focusLost = nullptr;
    if (_charBoundaries) _charBoundaries->clear();
    _charBoundaries = std::nullopt;
    // The blink timer would otherwise run on for good against a destroyed box.
    cancelCaretTimer();
    _caretTimer = nullptr;
    caret = PixDestroyUtil::destroy(caret);
    // The base teardown is skipped when there is no text field.
    if (textField) PixText::destroy();
}

void PixInputText::cancelCaretTimer() {
    if (_caretTimer) _caretTimer->cancel();
}

void PixInputText::onChange(const std::string& action) {
    // The callback may destroy the box: it runs held, with the box and a copy
    // of the text it is given.
    auto self = sharedAs<PixInputText>();
    const std::string typed = text;
    callback.callHeld(typed, action);
}

// --- Per frame.

void PixInputText::update(double elapsed) {
    PixText::update(elapsed);
    // Focus changes only in the frame in which the button goes down; holding, releasing or moving
    // the pointer leaves it alone.
    if (!PixG::mouse || !PixG::mouse->get_justPressed()) return;
    // Read before set_hasFocus overwrites it, so each callback fires on a real change and not on
    // every click. The callbacks are called here and not in set_hasFocus, so code that sets the
    // focus directly triggers neither.
    const bool had = hasFocus;
    // The focus callbacks may destroy the box: they run held, with the box.
    auto self = sharedAs<PixInputText>();
    if (PixG::mouse->overlaps(self)) {
        set_caretIndex(getCaretIndex());
        set_hasFocus(true);
        if (!had) focusGained.callHeld();
    } else {
        set_hasFocus(false);
        if (had) focusLost.callHeld();
    }
}

// Back to front: the border rectangle, the background that covers its middle, the text, then the
// caret on top.
void PixInputText::draw() {
    drawSprite(fieldBorderSprite);
    drawSprite(backgroundSprite);
    PixText::draw();
    if (caret && caret->color != caretColor) caret->set_color(caretColor);
    drawSprite(caret);
}

void PixInputText::drawSprite(const std::shared_ptr<PixSprite>& sprite) {
    if (!sprite || !sprite->visible) return;
    // Scroll factor and cameras are taken from the box just before each draw, so a change to the
    // box reaches its helper sprites without any setter having to pass it on.
    sprite->scrollFactor = scrollFactor;
    sprite->set_cameras(_cameras);
    sprite->draw();
}

// Moves the helper sprites by the same offsets as calcFrame, without repainting them: with a
// border of 1, x = 20 puts the border at 19 and the background at 20.
double PixInputText::set_x(double value) {
    if (fieldBorderSprite && fieldBorderThickness > 0) fieldBorderSprite->set_x(value - fieldBorderThickness);
    if (backgroundSprite && background) backgroundSprite->set_x(value);
    return PixText::set_x(value);
}

double PixInputText::set_y(double value) {
    if (fieldBorderSprite && fieldBorderThickness > 0) fieldBorderSprite->set_y(value - fieldBorderThickness);
    if (backgroundSprite && background) backgroundSprite->set_y(value);
    return PixText::set_y(value);
}

// --- Frame.

void PixInputText::calcFrame(bool runOnCpu) {
    PixText::calcFrame(runOnCpu);

    if (fieldBorderSprite) {
        const int t = fieldBorderThickness;
        if (t > 0) {
            // The border is one filled rectangle that sticks out by t on each side and shows only
            // as a rim behind the background. A box 150 wide with t = 1 gets a rectangle 152 wide,
            // starting at x - 1.
            fieldBorderSprite->makeGraphic(PixNumber::toInt(width + 2 * t), PixNumber::toInt(height + 2 * t),
                                           fieldBorderColor);
            fieldBorderSprite->set_x(x - t);
            fieldBorderSprite->set_y(y - t);
        } else if (t == 0) {
            fieldBorderSprite->set_visible(false);
        }
    }

    if (backgroundSprite) {
        if (background) {
            backgroundSprite->makeGraphic(PixNumber::toInt(width), PixNumber::toInt(height), backgroundColor);
            backgroundSprite->set_x(x);
            backgroundSprite->set_y(y);
        } else {
            backgroundSprite->set_visible(false);
        }
    }

    if (!caret) return;
    // A format without a size counts as 0, which still leaves a caret 2 high.
    const int size = _defaultFormat && _defaultFormat->size ? PixNumber::toInt(*_defaultFormat->size) : 0;
    int cw = caretWidth;
    int ch = size + 2;
    // Full alpha is forced on both colours, since one given as 0x00FF0000 would otherwise paint an
    // invisible caret.
    const PixColor cc = PixColor(static_cast<uint32_t>(caretColor) | 0xFF000000u);
    const PixColor bc = PixColor(static_cast<uint32_t>(borderColor) | 0xFF000000u);
    const double bs = borderSize;
    // The key names the caret graphic by all that shapes it: size, colour, border style, border
    // size and border colour. Anything new that alters the painting must join it, or two different
    // carets would share a key. Width 1, text size 8 and black begin it with
    // "caret1x10c:-16777216b:".
    const std::string key = "caret" + std::to_string(cw) + "x" + std::to_string(ch) +
                            "c:" + std::to_string(signed32(cc)) + "b:" + pixTextBorderStyleName(borderStyle) + "," +
                            PixNumber::toString(bs) + "," + std::to_string(signed32(bc));
    // Fills one bar of the plain caret size into the graphic just made, at the given inset.
    auto paint = [&](double px, double py, PixColor c) {
        if (!caret->graphic || !caret->graphic->bitmap) return;
        caret->graphic->bitmap->fillRect(displaykit::Rectangle(px, py, caretWidth, size + 2),
                                         static_cast<uint32_t>(c));
        caret->dirty = true;
    };
    switch (borderStyle) {
        case PixTextBorderStyle::NONE:
            caret->makeGraphic(cw, ch, cc, false, key);
            caret->offset->set(0, 0);
            break;
        case PixTextBorderStyle::SHADOW:
            // The graphic grows to the right and downwards to hold the shadow: a 1 by 10 caret
            // with border size 1 becomes 2 by 11. The shadow is painted first so that the caret
            // bar covers it where they overlap.
            cw += PixNumber::toInt(bs);
            ch += PixNumber::toInt(bs);
            caret->makeGraphic(cw, ch, PixColor(0x00000000), false, key);
            paint(bs, bs, bc);
            paint(0, 0, cc);
            caret->offset->set(0, 0);
            break;
        case PixTextBorderStyle::OUTLINE:
        case PixTextBorderStyle::OUTLINE_FAST:
            // Room is added on both sides, so a 1 by 10 caret with border size 1 becomes 3 by 12.
            // The whole graphic starts in the border colour and the bar is painted into its
            // middle; the offset equals that inset.
            cw += PixNumber::toInt(bs * 2);
            ch += PixNumber::toInt(bs * 2);
            caret->makeGraphic(cw, ch, bc, false, key);
            paint(bs, bs, cc);
            caret->offset->set(bs, bs);
            break;
    }
    caret->set_width(cw);
    caret->set_height(ch);
    // Places the caret again, since its size, the box or the scroll may have changed.
    // set_caretIndex does not call calcFrame, so this cannot recurse.
    set_caretIndex(caretIndex);
}

// --- Text and boundaries.

int PixInputText::textLength() const { return PixUnicodeUtil::uLength(text); }

// Reads as 0 when there is no text field, so callers need no test of their own.
int PixInputText::fieldScrollH() const { return textField ? textField->get_scrollH() : 0; }

// Stores the text, then measures it by growing the field one character at a time: each character's
// width is the increase in total text width. If "A" measures 7 and "AB" 13, the boundaries are x
// 2, width 7 and x 9, width 6. The work grows with the text length on every call.
std::string PixInputText::set_text(const std::string& value) {
    // Saved before the field is emptied and refilled, which can disturb its scroll; onSetTextCheck
    // starts from this value.
    if (textField) lastScroll = textField->get_scrollH();
    PixText::set_text(value);
    if (!textField) return value;

    const int n = PixUnicodeUtil::uLength(value);
    prepareCharBoundaries(n);
    textField->set_text("");
    double lastW = 0, h = 0;
    size_t at = 0;
    for (int i = 0; i < n; ++i) {
        const size_t start = at;
        // Moves `at` past one code point, so the slice appended next is a whole character even
        // when it takes several bytes: for "aé" the slices are 1 and 2 bytes long.
        PixUnicodeUtil::decode(value, at);
        textField->appendText(value.substr(start, at - start));
        const double w = textField->get_textWidth();
        // The height is measured on the first character and reused for the rest, so all boundaries
        // form one row.
        if (i == 0) h = textField->get_textHeight();
        PixRect& r = *(*_charBoundaries)[size_t(i)];
        r.x = lastW + 2;
        r.y = 2;
        r.width = w - lastW;
        r.height = h;
        lastW = w;
    }
    // Puts the complete text back in one call once the measuring is done.
    textField->set_text(value);
    onSetTextCheck();
    return value;
}

// Fits the list to the text while keeping the rectangles it already has. Kept ones still hold old
// values and new ones are zero, so the caller must fill in each entry, as set_text does.
void PixInputText::prepareCharBoundaries(int numChars) {
    if (!_charBoundaries) _charBoundaries.emplace();
    auto& list = *_charBoundaries;
    const size_t n = size_t(std::max(0, numChars));
    if (list.size() > n) list.resize(n);
    while (list.size() < n) list.push_back(PixRect::get(0, 0, 0, 0));
}

std::shared_ptr<displaykit::Rectangle> PixInputText::getCharBoundaries(int charIndex) {
    if (!_charBoundaries || charIndex < 0 || _charBoundaries->empty()) return nullptr;
    const auto& list = *_charBoundaries;
    const PixRect& r = *list[std::min(size_t(charIndex), list.size() - 1)];
    return std::make_shared<displaykit::Rectangle>(r.x, r.y, r.width, r.height);
}

void PixInputText::onSetTextCheck() {
    if (!textField) return;
    // With -1 the last character is the one kept in view. An empty text has no boundary, so the
    // method leaves before touching the scroll or the frame.
    auto r = getCharBoundaries(caretIndex == -1 ? textLength() - 1 : caretIndex);
    if (!r) return;
    const double fieldWidth = textField->get_width();
    int scroll;
    // Scrolls just far enough to bring the character to the edge it passed. In a field 150 wide at
    // scroll 0, a right edge of 160 exceeds 148 and gives scroll 12; at scroll 30, a left edge of
    // 20 gives 18. Otherwise the earlier scroll is restored.
    if (r->get_right() > fieldWidth + lastScroll - 2)
        scroll = -PixNumber::toInt((fieldWidth - 2) - r->get_right());
    else if (lastScroll > r->get_left())
        scroll = PixNumber::toInt(r->get_left()) - 2;
    else
        scroll = lastScroll;
    // The scroll is read back from the field after setting, because the field may limit the
    // requested value.
    const int before = textField->get_scrollH();
    textField->set_scrollH(scroll);
    // The drawn text shows the field at its old scroll until it is regenerated.
    if (textField->get_scrollH() != before) _regen = true;
    // Repositions the caret against the new scroll, through the set_caretIndex call that ends
    // calcFrame.
    calcFrame();
}

std::string PixInputText::insertSubstring(const std::string& base, const std::string& insert, int index) {
    // The index counts code points while the string is cut by bytes. Inserting "X" at 2 into "aéb"
    // cuts at byte 3 and gives "aéXb". A negative index inserts at the front, one past the end
    // appends.
    const int length = PixUnicodeUtil::uLength(base);
    index = std::clamp(index, 0, length);
    if (index == length) return base + insert;
    const size_t at = PixUnicodeUtil::byteOffset(base, index);
    return base.substr(0, at) + insert + base.substr(at);
}

// Falls back to "left" when the format or its alignment is unset, and the callers add no offset
// for that value.
std::string PixInputText::getAlignStr() {
    if (!_defaultFormat || !_defaultFormat->align) return "left";
    return PixTextAlign::fromDisplayKit(_defaultFormat->align);
}

// --- Caret, clicks and focus.

int PixInputText::getCaretIndex() {
    if (!PixG::mouse) return 0;
    return getCharIndexAtPoint(PixG::mouse->x - x, PixG::mouse->y - y);
}

// Turns the point into the coordinates of the boundaries, then looks for the character that
// contains it. With boundaries 2 to 9 and 9 to 15 and no scroll, X = 8 becomes 10 and gives index
// 1.
int PixInputText::getCharIndexAtPoint(double X, double) {
    if (!textField) return 0;
    X += textField->get_scrollH() + 2;
    const double textWidth = textField->get_textWidth(), fieldWidth = textField->get_width();
    // Aligned text is shifted only while it fits the field. For a field of 150 and a text of 48,
    // centring moves the point left by 51 and right alignment by 102.
    if (_charBoundaries && !_charBoundaries->empty() && textWidth <= fieldWidth) {
        const std::string align = getAlignStr();
        if (align == "center")
            X = X - fieldWidth * 0.5 + textWidth * 0.5;
        else if (align == "right")
            X = X - fieldWidth + textWidth;
    }
    if (!_charBoundaries) return 0;
    const auto& list = *_charBoundaries;
    // Both edges count as inside, so on a shared edge the left character wins.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->x <= X && X <= list[i]->x + list[i]->width) return int(i);
    // Right of the text means the position after the last character; a point that matches nothing
    // else falls back to 0.
    if (!list.empty() && X > textWidth) return int(list.size());
    return 0;
}

// Stores the index and moves the caret sprite to match. calcFrame also calls it with the current
// index purely to place the caret, so it must stay free of calls that rebuild the frame.
int PixInputText::set_caretIndex(int value) {
    const double fieldWidth = textField ? textField->get_width() : 0;
    const double textWidth = textField ? textField->get_textWidth() : 0;
    const double scrollH = fieldScrollH();
    double o = 0;
    const std::string align = getAlignStr();
    if (align == "center") {
        // The offset is the free space left of the aligned text: for a field of 150, a text of 48
        // and no scroll, 50 when centred and 98 when right-aligned. Text that fills the field gets
        // none.
        o = ((fieldWidth - 2) - textWidth) * 0.5 + scrollH * 0.5;
        if (o <= 1) o = 0;
    } else if (align == "right") {
        o = std::max(0.0, (fieldWidth - 2) - textWidth - 2);
    }

    caretIndex = value;
    const int length = textLength();
    // An index more than one past the text length is stored as -1, and the caret sprite stays
    // where it was.
    if (value > length + 1) {
        caretIndex = -1;
        return caretIndex;
    }
    if (value == -1 || !caret) return caretIndex;
    // Before a character the caret takes that character's left edge. At the end there is no such
    // character, so it takes the right edge of the last one, and an empty text uses the 2 pixel
    // inset at which a first character would start.
    if (value < length) {
        if (auto r = getCharBoundaries(value)) {
            caret->set_x(r->get_left() + o + x);
            caret->set_y(r->get_top() + y);
        }
    } else {
        if (auto r = getCharBoundaries(value - 1)) {
            caret->set_x(r->get_right() + o + x);
            caret->set_y(r->get_top() + y);
        } else if (text.empty()) {
            caret->set_x(x + o + 2);
            caret->set_y(y + 2);
        }
    }
    // Boundaries ignore scrolling, so the field's scroll is subtracted to get the position on
    // screen.
    caret->set_x(caret->x - scrollH);
    // A single-line box keeps its caret inside: never right of its right edge less 2.
    if (lines == 1 && (caret->x + caret->width > x + width || caret->x > x + width - 2))
        caret->set_x(x + width - 2);
    return caretIndex;
}

bool PixInputText::set_hasFocus(bool value) {
    // Starts blinking only on a real gain of focus; repeating true while focused disturbs neither
    // the timer nor the caret.
    if (value && !hasFocus) {
        cancelCaretTimer();
        // The box owns the timer, so a strong pointer in the timer's callback would form a cycle
        // that keeps both alive.
        std::weak_ptr<PixInputText> weak = sharedAs<PixInputText>();
        _caretTimer = make<PixTimer>();
        _caretTimer->start(
            0.5,
            [weak](std::shared_ptr<PixTimer> timer) {
                if (auto box = weak.lock()) box->toggleCaret(timer);
            },
            0);
        if (caret) caret->set_visible(true);
        // Gaining focus puts the caret after the last character, whatever index was set before.
        // Later clicks in the focused box keep the index they hit.
        set_caretIndex(textLength());
    } else if (!value) {
        if (caret) caret->set_visible(false);
        cancelCaretTimer();
    }
    if (value != hasFocus) calcFrame();
    hasFocus = value;
    return hasFocus;
}

void PixInputText::toggleCaret(const std::shared_ptr<PixTimer>&) {
    if (caret) caret->set_visible(!caret->visible);
}

// --- Accessors.

int PixInputText::set_lines(int value) {
    // Zero is refused: the stored count stays as it was and 0 is returned.
    if (value == 0) return 0;
    if (textField) {
        // The field wraps and accepts line breaks only for counts above 1.
        textField->set_wordWrap(value > 1);
        textField->set_multiline(value > 1);
    }
    lines = value;
    calcFrame();
    return lines;
}

PixColor PixInputText::set_caretColor(PixColor value) {
    caretColor = value;
    // No repaint happens here; draw compares the caret's tint with this colour and updates it when
    // they differ.
    dirty = true;
    return caretColor;
}

int PixInputText::set_caretWidth(int value) {
    // The caret graphic takes the new width at the next calcFrame, which derives its size from
    // this field.
    caretWidth = value;
    dirty = true;
    return caretWidth;
}

PixColor PixInputText::set_backgroundColor(PixColor value) {
    backgroundColor = value;
    calcFrame();
    return backgroundColor;
}

PixColor PixInputText::set_fieldBorderColor(PixColor value) {
    fieldBorderColor = value;
    calcFrame();
    return fieldBorderColor;
}

int PixInputText::set_fieldBorderThickness(int value) {
    fieldBorderThickness = value;
    calcFrame();
    return fieldBorderThickness;
}

Dynamic PixInputText::set_params(const Dynamic& value) {
    // Anything but an array is replaced by an empty one, so the push below has a list to add to.
    // The added record holds the text as it is at this moment.
    params = value.isArray() ? value : Dynamic::array();
    params.push(Dynamic::record({{"name", Dynamic("value")}, {"value", Dynamic(text)}}));
    return value;
}

int PixInputText::set_size(int value) {
    PixText::set_size(value);
    // Follows the height rule of calcFrame, text size plus 2, so size 12 gives a caret 14 high.
    if (caret) caret->makeGraphic(1, PixNumber::toInt(double(PixNumber::toInt(double(value))) + 2));
    return value;
}

// The mode lives only in the text field, so a box without one reports false.
bool PixInputText::get_passwordMode() const { return textField && textField->get_displayAsPassword(); }

bool PixInputText::set_passwordMode(bool value) {
    if (textField) {
        textField->set_displayAsPassword(value);
        // The text already drawn still shows the previous mode until it is regenerated.
        _regen = true;
    }
    calcFrame();
    return value;
}
