// The editable text box: keys, filters, maximum length, password masking,
// clicks and focus, caret placement, blinking and its caret bitmap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PixGraphic.h"
#include "PixInputText.h"
#include "PixReflect.h"
#include "PixRegex.h"
#include "PixTimer.h"
#include "PixUnicodeUtil.h"
#include "TextFieldTestSupport.h"
#include "displaykit/bitmap/BitmapData.h"

using namespace textfieldtest;
using displaykit::MouseEvent;

namespace {

// One callback call: the text as it stood after the edit, and the name of the action.
struct Edit {
    std::string text, action;
};

// A focused box with a callback that records every edit.
struct Box {
    PixInputText::Ptr box;
    std::vector<Edit> edits;
    explicit Box(const std::string& text) {
        box = make<PixInputText>(0, 0, 150, text);
        // The callback holds the address of this Box, so a Box must stay where it was created and
        // not be copied or moved.
        box->callback = [this](const std::string& t, const std::string& a) { edits.push_back({t, a}); };
        // Comes last, so the callback is in place before any key can arrive. Gaining focus also
        // puts the caret at the end of the text, which is why tests set the caret themselves
        // afterwards.
        box->set_hasFocus(true);
    }
    // Destroying the box stops its caret timer, so nothing is left blinking when the next case
    // creates its own box.
    ~Box() { box->destroy(); }
};

class InputText : public FieldGameTest {};

}  // namespace

TEST_F(InputText, EditingKeysChangeTextAndCaretAndReportTheirAction) {
    struct Case {
        int key, caretBefore;
        std::string text;
        int caretAfter;
        std::vector<std::string> actions;
    };
    // Backspace at 2 removes the b before the caret and moves it to 1; Delete at 2 removes the c
    // after it and leaves it there. Enter reports an action without changing the text. Caret
    // moves, and deletions at an end with nothing to remove, report nothing.
    const Case cases[] = {
        {BACKSPACE, 2, "acd", 1, {"backspace"}},
        {DELETE, 2, "abd", 2, {"delete"}},
        {ENTER, 2, "abcd", 2, {"enter"}},
        {BACKSPACE, 0, "abcd", 0, {}},
        {DELETE, 4, "abcd", 4, {}},
        {LEFT, 0, "abcd", 0, {}},
        {RIGHT, 4, "abcd", 4, {}},
        {LEFT, 2, "abcd", 1, {}},
        {RIGHT, 2, "abcd", 3, {}},
        {HOME, 3, "abcd", 0, {}},
        {END, 1, "abcd", 4, {}},
    };
    for (const Case& c : cases) {
        Box b("abcd");
        b.box->set_caretIndex(c.caretBefore);
        press(c.key);
        EXPECT_EQ(b.box->text, c.text) << c.key << " at " << c.caretBefore;
        EXPECT_EQ(b.box->caretIndex, c.caretAfter) << c.key << " at " << c.caretBefore;
        std::vector<std::string> actions;
        for (auto& e : b.edits) {
            actions.push_back(e.action);
            // The callback must receive the text after the edit, not the one before it.
            EXPECT_EQ(e.text, c.text);
        }
        EXPECT_EQ(actions, c.actions) << c.key << " at " << c.caretBefore;
    }
}

TEST_F(InputText, TypingInsertsAtTheCaretAndSkipsKeysWithoutCharacters) {
    Box b("ad");
    b.box->set_caretIndex(1);
    // Starting between a and d, the b gives "abd" and the c gives "abcd", with the caret moving
    // along to 3. Each typed character is reported by its own callback call.
    type("bc");
    EXPECT_EQ(b.box->text, "abcd");
    EXPECT_EQ(b.box->caretIndex, 3);
    ASSERT_EQ(b.edits.size(), 2u);
    EXPECT_EQ(b.edits[0].text, "abd");
    EXPECT_EQ(b.edits[1].action, "input");

    press(220, '\\');  // the backslash key never types, shifted or not
    press(220, '|');
    press(16);   // Shift
    press(112);  // F1 carries no character
    // Escape does come with a character code, 27, and still must not be inserted.
    press(27, 27);
    EXPECT_EQ(b.box->text, "abcd");
    EXPECT_EQ(b.edits.size(), 2u);

    press(0, 0xE9);  // é from an input method: one code point, counted as one character
    EXPECT_EQ(b.box->text,
              "abc\xC3\xA9"
              "d");
    EXPECT_EQ(b.box->caretIndex, 4);
    // The caret counts characters, not bytes, so one step passes the d and reaches 5. The two
    // Backspaces then remove the d and the whole é; stepping by bytes would leave half of it in
    // the text.
    press(RIGHT);
    EXPECT_EQ(b.box->caretIndex, 5);
    press(BACKSPACE);
    press(BACKSPACE);
    EXPECT_EQ(b.box->text, "abc");
}

TEST_F(InputText, AnUnfocusedBoxIgnoresEveryKey) {
    Box b("abcd");
    // Undoes the focus that Box gave, so each key below reaches a box that should not react.
    b.box->set_hasFocus(false);
    for (int key : {BACKSPACE, DELETE, ENTER, LEFT, HOME}) press(key);
    type("x");
    EXPECT_EQ(b.box->text, "abcd");
    EXPECT_TRUE(b.edits.empty());
}

TEST_F(InputText, FiltersCaseAndMaximumLength) {
    {
        Box b("");
        b.box->set_filterMode(PixInputText::ONLY_ALPHA);
        type("a1");
        EXPECT_EQ(b.box->text, "a");
        EXPECT_EQ(b.edits.size(), 1u);  // a refused character reports nothing
        // Setting the case rewrites the text already in the box and also applies to what is typed
        // later.
        b.box->set_forceCase(PixInputText::UPPER_CASE);
        EXPECT_EQ(b.box->text, "A");
        type("b");
        EXPECT_EQ(b.box->text, "AB");
    }
    {
        Box b("ab");
        // The c fills the box up to three characters and the d is dropped without a callback,
        // hence the single edit.
        b.box->set_maxLength(3);
        type("cd");
        EXPECT_EQ(b.box->text, "abc");
        EXPECT_EQ(b.edits.size(), 1u);
        // Zero means no limit. A lower limit set later cuts the text already there, as the 2 below
        // does.
        b.box->set_maxLength(0);
        type("d");
        EXPECT_EQ(b.box->text, "abcd");
        b.box->set_maxLength(2);
        EXPECT_EQ(b.box->text, "ab");
    }
    {
        Box b("a1b2");
        // A new filter is applied at once to the existing text, so "a1b2" becomes "12".
        b.box->set_filterMode(PixInputText::ONLY_NUMERIC);
        EXPECT_EQ(b.box->text, "12");
        b.box->set_text("abc");  // text set by code is not filtered
        EXPECT_EQ(b.box->text, "abc");
        b.box->set_filterMode(PixInputText::ONLY_ALPHANUMERIC);
        type("-x");
        EXPECT_EQ(b.box->text, "abcx");
    }
    {
        Box b("banana");
        // Setting a pattern also switches the filter mode. The pattern names what is removed, not
        // what is allowed.
        b.box->set_customFilterPattern(std::make_shared<PixRegex>("a"));
        EXPECT_EQ(b.box->filterMode, PixInputText::CUSTOM_FILTER);
        EXPECT_EQ(b.box->text, "bnana");  // without "g" only the first match goes
        b.box->set_customFilterPattern(std::make_shared<PixRegex>("[an]", "g"));
        EXPECT_EQ(b.box->text, "b");
    }
}

TEST_F(InputText, AnUnknownFilterModeIsRefusedAndNeverThrowsOutOfAKey) {
    Box b("a1");
    b.box->set_filterMode(PixInputText::ONLY_ALPHA);
    try {
        // The mode is refused before it is stored, so the earlier filter stays in force and still
        // turns away the 2 typed below.
        b.box->set_filterMode(7);
        ADD_FAILURE() << "no error";
    } catch (const PixError& e) {
        EXPECT_EQ(e.message(), "PixInputText: Unknown filterMode (7)");
    }
    EXPECT_EQ(b.box->filterMode, PixInputText::ONLY_ALPHA);
    type("b2");
    EXPECT_EQ(b.box->text, "ab");

    // A mode written past the setter fails in the key handler, which drops the key.
    b.box->filterMode = 9;
    EXPECT_NO_THROW(type("c"));
    EXPECT_EQ(b.box->text, "ab");
}

TEST_F(InputText, PasswordModeMasksOnlyTheDrawnGlyphs) {
    Box b("");
    b.box->set_passwordMode(true);
    EXPECT_TRUE(b.box->get_passwordMode());
    type("pw1");
    EXPECT_EQ(b.box->text, "pw1");
    // The callback receives the real text; the mask is never handed to it.
    ASSERT_EQ(b.edits.size(), 3u);
    EXPECT_EQ(b.edits[2].text, "pw1");

    // Two references to compare with: a box that really holds three asterisks and one that shows
    // the password openly. All three boxes share the same width and default style, so just the
    // glyphs can differ.
    auto stars = make<PixInputText>(0, 0, 150, std::string("***"));
    auto plain = make<PixInputText>(0, 0, 150, std::string("pw1"));
    for (auto* t : {b.box.get(), stars.get(), plain.get()}) t->get_width();  // brings the pixels up to date
    auto pixels = [](PixInputText& t) {
        auto& bmp = *t.graphic->bitmap;
        // Copies the pixels out row by row, so the vectors compare by content and not by address.
        // Widening before the multiplication keeps the count from being worked out as an int.
        return std::vector<uint32_t>(bmp.pixels(), bmp.pixels() + size_t(bmp.get_width()) * bmp.get_height());
    };
    EXPECT_EQ(pixels(*b.box), pixels(*stars));
    // Guards the check above, which would also pass if nothing were drawn at all.
    EXPECT_NE(pixels(*b.box), pixels(*plain));
}

TEST_F(InputText, CaretIndexBoundsAndTheSingleLineRightEdge) {
    auto box = make<PixInputText>(10, 20, 150, std::string("abcd"));
    // For four characters the setter accepts indexes up to 5, one more than the text length. The
    // next one, 6, is stored and returned as -1.
    EXPECT_EQ(box->set_caretIndex(5), 5);
    EXPECT_EQ(box->set_caretIndex(6), -1);
    EXPECT_EQ(box->caretIndex, -1);

    auto empty = make<PixInputText>(10, 20, 150);
    empty->set_caretIndex(0);
    // With no glyph to measure, the caret goes to the box's corner plus a margin of 2 pixels: 10 +
    // 2 and 20 + 2.
    EXPECT_EQ(empty->caret->x, 12);
    EXPECT_EQ(empty->caret->y, 22);

    auto narrow = make<PixInputText>(10, 20, 40, std::string("a long line of text that overflows"));
    // The text is wider than the box, so a caret placed from the plain glyph positions would leave
    // it. Every index, including the one after the last character, must stay 2 pixels inside the
    // right edge.
    for (int i = 0; i <= narrow->textLength(); ++i) {
        narrow->set_caretIndex(i);
        EXPECT_LE(narrow->caret->x, narrow->x + narrow->get_width() - 2) << i;
    }
    // The setter returns the value it was given, but the stored line count does not go below 1.
    EXPECT_EQ(narrow->set_lines(0), 0);
    EXPECT_EQ(narrow->lines, 1);
}

TEST_F(InputText, OutlinedCaretBitmapAndItsSharedKey) {
    auto box = make<PixInputText>(0, 0, 150, std::string("x"));
    box->set_borderStyle(PixTextBorderStyle::OUTLINE);
    box->set_borderSize(1);
    // Settings are gathered first and the caret bitmap is drawn here, so its graphic must not be
    // read before this call.
    box->calcFrame();
    ASSERT_TRUE(box->caret->graphic);
    // The key lists what shapes the picture: size, colour and border. -16777216 is 0xFF000000 as a
    // signed 32-bit number. The one-pixel outline on each side makes a 1 by 10 caret 3 by 12, and
    // the offset of 1 makes up for the added edge.
    EXPECT_EQ(box->caret->graphic->key, "caret1x10c:-16777216b:OUTLINE,1,-16777216");
    EXPECT_EQ(box->caret->graphic->bitmap->get_width(), 3);
    EXPECT_EQ(box->caret->graphic->bitmap->get_height(), 12);
    EXPECT_EQ(box->caret->offset->x, 1);
    EXPECT_EQ(box->caret->offset->y, 1);

    box->set_caretColor(0xFFFF0000);
    box->calcFrame();
    auto& bmp = *box->caret->graphic->bitmap;
    // The outline keeps its black while the core turns red. The core fills rows 1 to 10, and row
    // 11 is the lower edge of the outline.
    EXPECT_EQ(bmp.getPixel32(0, 0), 0xFF000000u);
    EXPECT_EQ(bmp.getPixel32(1, 1), 0xFFFF0000u);
    EXPECT_EQ(bmp.getPixel32(1, 10), 0xFFFF0000u);
    EXPECT_EQ(bmp.getPixel32(1, 11), 0xFF000000u);

    auto twin = make<PixInputText>(0, 30, 150, std::string("y"));
    twin->set_borderStyle(PixTextBorderStyle::OUTLINE);
    twin->set_caretColor(0xFFFF0000);
    twin->calcFrame();
    // Compares pointers: the same look gives the same key, so both boxes use one graphic, whatever
    // their text and position. A setting that changes the picture but not the key would make boxes
    // show each other's caret.
    EXPECT_EQ(twin->caret->graphic, box->caret->graphic);
}

TEST_F(InputText, NoBackgroundColourMeansNoBackgroundOrBorderSprites) {
    auto bare = make<PixInputText>(0, 0, 150, std::string("a"), 8, 0xFF000000, 0);
    EXPECT_FALSE(bare->background);
    EXPECT_FALSE(bare->backgroundSprite);
    EXPECT_FALSE(bare->fieldBorderSprite);
    // The sprites are created in the constructor or not at all, so a colour set later does not
    // bring them in. Code that uses them must allow for null.
    bare->set_backgroundColor(0xFFFF0000);
    EXPECT_FALSE(bare->backgroundSprite);

    auto boxed = make<PixInputText>(5, 6, 150, std::string("a"));
    ASSERT_TRUE(boxed->backgroundSprite && boxed->fieldBorderSprite);
    // The border sprite sticks out one pixel on every side it is checked on: its left edge is 5 -
    // 1 and it is 2 wider than the box. Moving the box has to carry both sprites along.
    EXPECT_EQ(boxed->fieldBorderSprite->x, 4);
    EXPECT_EQ(boxed->fieldBorderSprite->get_width(), boxed->get_width() + 2);
    boxed->set_x(50);
    EXPECT_EQ(boxed->backgroundSprite->x, 50);
    EXPECT_EQ(boxed->fieldBorderSprite->x, 49);
}

TEST_F(InputText, ParamsCarryTheTextOfTheirMoment) {
    auto box = make<PixInputText>(0, 0, 150, std::string("now"));
    // Passing null still leaves one entry, holding the current text. That entry is a snapshot:
    // changing the text afterwards does not refresh it, so params must be set again.
    box->set_params(Dynamic());
    EXPECT_EQ(box->params.toJson(), "[{\"name\":\"value\",\"value\":\"now\"}]");
    box->set_text("later");
    EXPECT_EQ(box->params.at(0).get("value").str(), "now");
}

TEST_F(InputText, CaretShowsOnFocusBlinksEveryHalfSecondAndDestroyStopsIt) {
    auto box = make<PixInputText>(0, 0, 150, std::string("abc"));
    EXPECT_FALSE(box->caret->visible);
    box->set_hasFocus(true);
    EXPECT_TRUE(box->caret->visible);
    EXPECT_EQ(box->caretIndex, 3);
    // Runs frames until the caret changes visibility and returns how many it took. The limit of 60
    // turns a caret that never blinks into -1, which fails the checks, instead of an endless loop.
    auto flipAfter = [&] {
        const bool start = box->caret->visible;
        for (int steps = 1; steps <= 60; ++steps) {
            frame();
            if (box->caret->visible != start) return steps;
        }
        return -1;
    };
    // The two calls run in this order, so the second count starts right at the first change. Half
    // a second is about 30 frames here, with one frame of tolerance either way.
    const int first = flipAfter(), second = flipAfter();
    EXPECT_GE(first, 29);
    EXPECT_LE(first, 31);
    EXPECT_GE(second, 29);
    EXPECT_LE(second, 31);

    // Kept apart from the box so that the timer can still be examined after destroy().
    auto timer = box->_caretTimer;
    ASSERT_TRUE(timer && timer->active);
    box->destroy();
    EXPECT_FALSE(timer->active);
    EXPECT_FALSE(box->caret);
    // Runs past a whole blink period: a timer still running would reach for the caret that is
    // gone.
    for (int i = 0; i < 40; ++i) frame();
    box->destroy();  // a second destroy does nothing
}

TEST_F(InputText, EditsClampACaretLeftPastTheEnd) {
    Box b("abc");
    b.box->set_caretIndex(3);
    b.box->set_text("ab");  // a program rewrote the text shorter
    EXPECT_EQ(b.box->caretIndex, 3);
    // The caret at 3 is first brought back to the text's end at 2, then the b before it is
    // removed, leaving "a" and a caret of 1.
    press(BACKSPACE);
    EXPECT_EQ(b.box->text, "a");
    EXPECT_EQ(b.box->caretIndex, 1);
    b.box->set_text("xy");
    // Written straight to the field, because the setter would turn an index this far out into -1.
    // Typing brings it back to 2 and appends, and Delete further down finds nothing after the end.
    b.box->caretIndex = 5;
    type("z");
    EXPECT_EQ(b.box->text, "xyz");
    b.box->caretIndex = 5;
    press(DELETE);
    EXPECT_EQ(b.box->text, "xyz");
}

TEST_F(InputText, InsertSubstringAndBoundariesCountCodePoints) {
    EXPECT_EQ(PixInputText::insertSubstring("ab", "X", 2), "abX");
    // The é takes two bytes, so index 1 means after the first é. Counting bytes would split it and
    // break the text.
    EXPECT_EQ(PixInputText::insertSubstring("\xC3\xA9t\xC3\xA9", "X", 1), "\xC3\xA9Xt\xC3\xA9");
    auto box = make<PixInputText>(0, 0, 150, std::string("\xC3\xA9t\xC3\xA9"));
    ASSERT_TRUE(box->_charBoundaries);
    // Three characters in five bytes give three rectangles. They start at the 2-pixel margin, and
    // the second begins where the first ends.
    EXPECT_EQ(box->_charBoundaries->size(), 3u);
    EXPECT_EQ(box->getCharBoundaries(0)->x, 2);
    EXPECT_EQ(box->getCharBoundaries(1)->x, box->getCharBoundaries(0)->get_right());
    // An index past the end gives the last character's rectangle, while a negative one gives null,
    // which callers must check for.
    EXPECT_EQ(box->getCharBoundaries(9)->x, box->getCharBoundaries(2)->x);
    EXPECT_FALSE(box->getCharBoundaries(-1));
}

namespace {
class InputTextPointer : public MouseButtonTest {};
}  // namespace

TEST_F(InputTextPointer, ClicksGiveFocusThenPlaceTheCaretAndAClickOutsideTakesItAway) {
    auto box = make<PixInputText>(100, 100, 150, std::string("abcd"));
    box->set_cameras(cams);
    int gained = 0, lost = 0;
    box->focusGained = [&] { ++gained; };
    box->focusLost = [&] { ++lost; };
    // Press and release are each followed by a step, so the box sees them in separate updates, as
    // with a real click.
    auto click = [&](int x, int y) {
        stage->setMousePosition(x, y);
        sendMouse(MouseEvent::MOUSE_DOWN);
        step(*box);
        sendMouse(MouseEvent::MOUSE_UP);
        step(*box);
    };
    click(100, 104);
    EXPECT_TRUE(box->hasFocus);
    EXPECT_EQ(box->caretIndex, 4);  // the first click leaves the caret at the end
    EXPECT_EQ(gained, 1);
    // The same spot as before: now that the box has focus, the click places the caret before the
    // first character. The click at 240 lies beyond the text and goes to its end.
    click(100, 104);
    EXPECT_EQ(box->caretIndex, 0);
    click(240, 104);
    EXPECT_EQ(box->caretIndex, 4);
    auto second = box->getCharBoundaries(1);
    // Rectangles are measured from the box, hence the 100. The spot is 2 pixels left of the middle
    // of the second character, so the caret goes before it, at index 1.
    click(100 + int(second->x + second->width / 2) - 2, 104);
    EXPECT_EQ(box->caretIndex, 1);
    EXPECT_EQ(gained, 1);

    click(600, 400);
    EXPECT_FALSE(box->hasFocus);
    EXPECT_FALSE(box->caret->visible);
    EXPECT_EQ(lost, 1);
    // The box has already lost focus, so another click outside must not report the loss again.
    click(600, 400);
    EXPECT_EQ(lost, 1);
    box->destroy();
}
