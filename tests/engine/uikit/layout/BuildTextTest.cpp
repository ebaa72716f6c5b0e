// Text and input-text elements: defaults, size rounding, the input field's
// case, filter, background and password words, and the retired spellings.
#include "LayoutTestSupport.h"
#include "PixInputText.h"
#include "PixTrace.h"
#include "PixUIButton.h"
#include "PixUIInputText.h"
#include "PixUILoadError.h"
#include "PixUIText.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/text/TextField.h"

using namespace layouttest;

namespace {

class BuildTextTest : public LoadTest {
protected:
    // Gives null when the widget is of another class, so callers assert the result before they use
    // it.
    std::shared_ptr<PixUIText> text(const PixUI::Ptr& ui, const std::string& key = "t") {
        return std::dynamic_pointer_cast<PixUIText>(ui->getAsset(key));
    }
    std::shared_ptr<PixUIInputText> input(const PixUI::Ptr& ui, const std::string& key = "t") {
        return std::dynamic_pointer_cast<PixUIInputText>(ui->getAsset(key));
    }
    // The load error's text, or "" when the document loads.
    std::string loadError(const std::string& xml) {
        // Only a load error is turned into text. Any other exception passes through and fails the
        // test that called this.
        try {
            load(xml);
        } catch (const PixUILoadError& e) {
            return e.what();
        }
        return "";
    }
};

}  // namespace

TEST_F(BuildTextTest, ABareTextIsAHundredWideWhiteSizeEightInTheDefaultFont) {
    auto ui = load("<data><text name='t' text='Hello'/></data>");
    auto t = text(ui);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->get_fieldWidth(), 100);
    EXPECT_EQ(t->get_size(), 8);
    // The mask drops the alpha byte; only red, green and blue are compared.
    EXPECT_EQ(static_cast<uint32_t>(t->color) & 0xFFFFFF, 0xFFFFFFu);
    // The font is compared with that of a freshly made text, not with a name, so the test holds
    // whatever the default font is.
    EXPECT_EQ(t->get_font(), make<PixUIText>()->get_font());
    EXPECT_EQ(t->borderStyle, PixTextBorderStyle::NONE);
    EXPECT_EQ(t->text, "Hello");
    EXPECT_TRUE(t->params.isNull());
    EXPECT_EQ(ui->getAsset("t")->name, "t");
}

TEST_F(BuildTextTest, SizesAreTruncatedAfterTheNodesRounding) {
    struct Case {
        const char* kind;
        const char* round;
        int size;
    };
    // The size is 10.9 in each row. Without rounding the fraction is cut off and gives 10; with
    // 'ceil' the value is 11 before the cut, which then changes nothing.
    const Case cases[] = {
        {"text", "", 10}, {"text", "ceil", 11}, {"input_text", "", 10}, {"input_text", "ceil", 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " round=" + c.round);
        std::string round = *c.round ? std::string(" round='") + c.round + "'" : "";
        auto ui = load(std::string("<data><") + c.kind + " name='t' size='10.9'" + round + "/></data>");
        auto built = std::dynamic_pointer_cast<PixText>(ui->getAsset("t"));
        ASSERT_TRUE(built);
        EXPECT_EQ(built->get_size(), c.size);
    }
}

TEST_F(BuildTextTest, HeightParamsAndAlignmentAreApplied) {
    auto ui = load(
        "<data><text name='t' text='A' height='40' align='center'><param type='int' value='3'/></text>"
        "<text name='u' text='B' height='0.5'/></data>");
    auto t = text(ui);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->get_height(), 40);
    EXPECT_EQ(t->get_alignment(), "center");
    ASSERT_TRUE(t->params.isArray());
    // A single param child still gives an array of one; a text without such children has null
    // params, as the bare text above shows.
    ASSERT_EQ(t->params.size(), 1u);
    EXPECT_EQ(t->params[0].asInt(), 3);
    // A height below 1 leaves the text its own height.
    auto plain = make<PixUIText>(0, 0, 100, std::string("B"), 8);
    EXPECT_EQ(text(ui, "u")->get_height(), plain->get_height());
}

// A text with a height is fitted to its box as one-point steps fit it: the
// sizes are those the fit has always given, in a few drawings of the text
// rather than one per point (a 1280 × 720 box took a thousand).
TEST_F(BuildTextTest, ATextsBoxIsFittedWithTheSizeOfAFitOnePointAtATime) {
    struct Case {
        const char* attributes;
        int size;
        double height;
    };
    // The fit starts from the text's own size, 8 unless given, so the empty text ends at 8 + 607 =
    // 615. Doubling the width to 2560 leaves that size alone, because the height stops it, but
    // takes 'Fill the screen' from 201 to 404, because there the width does. The height is the
    // box's, except in the row where shrinking gives up.
    const Case cases[] = {
        // No text: the field's space is drawn, and grows 607 points.
        {"width='1280' height='720'", 615, 720},
        {"width='1280' height='720' text='Fill the screen'", 201, 720},
        {"width='300' height='60' text='Hello world'", 47, 60},
        // Growing stops where one more point would wrap the text onto another line.
        {"width='120' height='400' text='wrap me here'", 18, 400},
        {"width='640' height='480' text='Two lines&#10;of text'", 150, 480},
        {"width='0' height='90' text='Sized to its content'", 73, 90},
        {"width='200' height='12' size='40' text='Shrink me'", 6, 12},
        // No size draws the text this low: shrinking gives up, keeping size 12 and the text's own height.
        {"width='200' height='2' size='12' text='Too low'", 12, 19},
        // Boxes as wide as a screen, and wider.
        {"width='2560' height='720'", 615, 720},
        {"width='2560' height='720' text='Fill the screen'", 404, 720},
        {"width='4000' height='720' text='A wider screen still'", 468, 720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        auto ui = load(std::string("<data><text name='t' ") + c.attributes + "/></data>");
        auto t = text(ui);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->get_size(), c.size);
        EXPECT_EQ(t->get_height(), c.height);
    }
}

namespace {

// The height of the bitmap last drawn, or 0 before there is one. get_height() can't stand in for
// it during a fit, because set_height() has made that the height of the box.
int drawnHeight(const PixText& t) {
    return t.graphic && t.graphic->bitmap ? t.graphic->bitmap->get_height() : 0;
}

// A box's fit as it was first made, drawing the text at every point until one
// more wraps it or it fills the box, then drawn at the size found.
int fitPointByPoint(PixUIText& t, double w, double h) {
    // The box is never taken as lower than the text's own minimum height.
    const double H = std::max(t.minimumHeight, h);
    // -1 shrinks and 1 grows. Multiplying a difference by d lets one comparison serve both
    // directions.
    const int d = t.get_height() > H ? -1 : 1;
    t.set_width(w);
    t.set_height(H);
    // The field takes the box's width before the lines are counted, so the count is that of the
    // starting size wrapped in this box. Growing must not go past it.
    t.textField->set_width(t.get_width());
    const int s0 = t.get_size();
    const int lines = t.textField->get_numLines();
    int size = s0;
    // Steps are taken only if there is a gap to close: room left under the drawing when growing,
    // or a drawing higher than the box when shrinking. Otherwise the starting size stands.
    if (d * (t.get_height() - drawnHeight(t)) > 0) {
        // If no step ends the loop, size is still s0, so a fit that can't succeed gives back the
        // starting size.
        for (int k = 1; k < PixUIText::MAX_FIT_STEPS; ++k) {
            t.set_size(s0 + d * k);
            // Checked while growing only, and before anything is drawn. The step that wraps the
            // text onto another line is one too far, so the result is the size before it.
            if (d == 1 && t.textField->get_numLines() > lines) {
                size = s0 + d * (k - 1);
                break;
            }
            // The flag makes calcFrame() draw again at the new size. Without it, drawnHeight()
            // could still measure the bitmap of the step before.
            t._regen = true;
            t.calcFrame(true);
            // Growing ends with the first size whose drawing reaches H, and keeps it even if it is
            // a little over. Shrinking ends with the first size that is no higher than H.
            if (d * (H - drawnHeight(t)) <= 0) {
                size = s0 + d * k;
                break;
            }
        }
    }
    // The loop leaves the text at the last size tried, which after a wrap or a failed fit is not
    // the one found. The size is set again, then the box, and the text is drawn once more.
    t.set_size(size);
    t.set_width(w);
    t.set_height(H);
    t._regen = true;
    t.calcFrame(true);
    return size;
}

}  // namespace

// The fit draws the text of a fitted box as fitting it point by point does,
// whatever the fit measures on the way.
TEST_F(BuildTextTest, AFittedTextIsDrawnAsAFitPointByPointDrawsIt) {
    struct Case {
        // The width stands both in the attributes and in the number beside them, and the two have
        // to agree: the layout uses the first and fitPointByPoint() the second.
        const char* attributes;
        double width, height;
    };
    const Case cases[] = {
        {"width='300' text='Hello world'", 300, 60},
        {"width='120' text='wrap me here'", 120, 400},
        {"width='200' size='40' text='Shrink me'", 200, 12},
        {"width='200' size='30' text='Outlined in red' border='outline' border_size='2' "
         "border_color='0xFFFF0000'",
         200, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        // Only the first of the two texts gets a height. The other is loaded without one, so it
        // has not been fitted and still has its starting size when fitPointByPoint() takes it
        // over.
        const std::string box = " height='" + std::to_string(int(c.height)) + "'";
        auto fitted = text(load(std::string("<data><text name='t' ") + c.attributes + box + "/></data>"));
        auto stepped = text(load(std::string("<data><text name='t' ") + c.attributes + "/></data>"));
        ASSERT_TRUE(fitted && stepped);
        // This call also changes the stepped text, leaving it fitted and drawn, so it has to come
        // before the heights and bitmaps are compared.
        EXPECT_EQ(fitted->get_size(), fitPointByPoint(*stepped, c.width, c.height));
        EXPECT_EQ(fitted->get_height(), stepped->get_height());
        ASSERT_TRUE(fitted->graphic && stepped->graphic);
        const auto& a = *fitted->graphic->bitmap;
        const auto& b = *stepped->graphic->bitmap;
        // These two stop the test on a mismatch, because std::equal() below reads as many pixels
        // from b as a has and would run past the end of a smaller bitmap.
        ASSERT_EQ(a.get_width(), b.get_width());
        ASSERT_EQ(a.get_height(), b.get_height());
        EXPECT_TRUE(
            std::equal(a.pixels(), a.pixels() + size_t(a.get_width()) * size_t(a.get_height()), b.pixels()));
    }
}

TEST_F(BuildTextTest, InputFieldWordsMapToTheFieldsModes) {
    struct Case {
        const char* attributes;
        int forceCase;
        int filter;
    };
    // The words are read without regard to case, as 'UPPERCASE' and 'Only_Numeric' show. An
    // unknown word, such as 'sideways' or 'hex', leaves the field in its default mode and raises
    // no error.
    const Case cases[] = {
        {"", PixInputText::ALL_CASES, PixInputText::NO_FILTER},
        {"force_case='UPPERCASE'", PixInputText::UPPER_CASE, PixInputText::NO_FILTER},
        {"force_case='lower_case'", PixInputText::LOWER_CASE, PixInputText::NO_FILTER},
        {"force_case='sideways'", PixInputText::ALL_CASES, PixInputText::NO_FILTER},
        {"filter='Only_Numeric'", PixInputText::ALL_CASES, PixInputText::ONLY_NUMERIC},
        {"filter='only_alpha'", PixInputText::ALL_CASES, PixInputText::ONLY_ALPHA},
        {"filter='alpha_num'", PixInputText::ALL_CASES, PixInputText::ONLY_ALPHANUMERIC},
        {"filter='hex'", PixInputText::ALL_CASES, PixInputText::NO_FILTER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        auto ui = load(std::string("<data><input_text name='t' ") + c.attributes + "/></data>");
        auto field = input(ui);
        ASSERT_TRUE(field);
        EXPECT_EQ(field->forceCase, c.forceCase);
        EXPECT_EQ(field->filterMode, c.filter);
    }
    // A background that is no colour is transparent, without an error; "1" is true.
    auto ui = load("<data><input_text name='t' text='abc' background='nope' password_mode='1'/></data>");
    auto field = input(ui);
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->get_passwordMode());
    EXPECT_EQ(static_cast<uint32_t>(field->backgroundColor), 0u);
    EXPECT_EQ(field->get_fieldWidth(), 100);
}

TEST_F(BuildTextTest, RetiredSpellingsEndTheLoad) {
    const std::string inputText =
        "PixUI._loadText(): <text> with input has been deprecated. Use <input_text> instead.";
    const std::string oneLetter = "PixUI._loadInputText(): 1 letter values have been deprecated ";
    struct Case {
        const char* xml;
        std::string message;  // "" when the document loads
    };
    // input='false' loads, so it is a true value that ends the load and not the attribute as such;
    // '1' counts as true. The short words are refused in upper and lower case alike, and 'a_n' is
    // treated as one of them although it is longer than a letter.
    const Case cases[] = {
        {"<text input='true'/>", inputText},
        {"<text input='1'/>", inputText},
        {"<text input='false'/>", ""},
        {"<input_text force_case='u'/>", oneLetter + "(force_case attribute)."},
        {"<input_text force_case='L'/>", oneLetter + "(force_case attribute)."},
        {"<input_text filter='a_n'/>", oneLetter + "(filter attribute)."},
        {"<input_text filter='N'/>", oneLetter + "(filter attribute)."},
        // The case word is read before the filter word.
        {"<input_text force_case='u' filter='a'/>", oneLetter + "(force_case attribute)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        std::string error = loadError(std::string("<data>") + c.xml + "</data>");
        if (c.message.empty()) {
            EXPECT_EQ(error, "");
        } else {
            // The error is searched for its parts, because it names the layout file as well as the
            // reason.
            EXPECT_NE(error.find("test.xml"), std::string::npos) << error;
            EXPECT_NE(error.find(c.message), std::string::npos) << error;
        }
    }
}

TEST_F(BuildTextTest, ADamagedFontLeavesItsTextsInTheDefaultFontTracedOnceNamingTheFile) {
    // The file exists but its bytes are no font, so the failure comes from reading it and not from
    // a missing path.
    addText("assets/fonts/damaged.ttf", "not a font");
    std::vector<std::string> lines;
    // Tracing is switched on for this load so that its messages reach the handler, which keeps
    // them for the count at the end.
    PixTrace::setSilent(false);
    PixTrace::setHandler([&](const std::string& m, const PixTracePos&) { lines.push_back(m); });
    PixUI::Ptr ui;
    // EXPECT and not ASSERT: an ASSERT would leave the function here on an exception, with tracing
    // still on and the handler still referring to the local vector.
    EXPECT_NO_THROW(ui = load("<data><text name='t' text='A' font='damaged'/>"
                              "<input_text name='i' text='B' font='damaged'/>"
                              "<button name='b' label='C'><text font='damaged' size='10'/></button></data>"));
    // The handler holds a reference to lines, so it has to be removed before the function returns,
    // which any ASSERT below may do early.
    PixTrace::setHandler(nullptr);
    PixTrace::setSilent(true);
    ASSERT_TRUE(ui);
    const auto plain = make<PixUIText>()->get_font();
    ASSERT_TRUE(text(ui));
    EXPECT_EQ(text(ui)->get_font(), plain);
    ASSERT_TRUE(input(ui, "i"));
    EXPECT_EQ(input(ui, "i")->get_font(), plain);
    auto button = std::dynamic_pointer_cast<PixUIButton>(ui->getAsset("b"));
    ASSERT_TRUE(button && button->label);
    EXPECT_EQ(button->label->get_font(), plain);
    // The size comes from the same text child as the damaged font and is still applied; only the
    // font falls back.
    EXPECT_EQ(button->label->get_size(), 10);
    // Three elements ask for the damaged font and one line is expected, so the failure is reported
    // once per file and not once per use. The exact count also means that nothing else in this
    // load may trace.
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("assets/fonts/damaged.ttf"), std::string::npos) << lines[0];
}
