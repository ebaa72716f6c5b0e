// The UI text: the font fitted to a box, the minimum height, params and the
// formatted clone.
#include <gtest/gtest.h>

#include "PixGraphic.h"
#include "PixReflect.h"
#include "PixUIText.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/text/TextField.h"

namespace {

// Compares the height of the rendered text with the box it was fitted to. Returns the height of
// the bitmap the text was drawn into, which can differ from get_height(), since that reports the
// box after a resize. The cases around it resize a text to boxes that are too tall, too low,
// impossible or exact, then check the font size that the fit settled on. The remaining cases cover
// the lower limit on the height, which feeds into the fit, and what a clone carries over.
int drawnHeight(const PixUIText& t) { return t.graphic->bitmap->get_height(); }

TEST(PixUIText, MinimumHeightAndParams) {
    auto t = make<PixUIText>(0, 0, 0, std::string("Hi"));
    EXPECT_EQ(t->minimumHeight, 1);
    EXPECT_TRUE(t->broadcastToPixUI);
    EXPECT_TRUE(t->params.isNull());
    struct Case {
        // Anything below 1 is raised to 1, and larger values are stored as given.
        double in, stored;
    } cases[] = {{0.5, 1}, {30, 30}, {-4, 1}, {1, 1}};
    for (const Case& c : cases) EXPECT_EQ(t->set_minimumHeight(c.in), c.stored) << c.in;
    // Writing the field by name goes through the same lower limit: 0.25 ends up as 1.
    PixReflect::setField(Dynamic(t), "minimumHeight", Dynamic(0.25));
    EXPECT_EQ(t->minimumHeight, 1);
    Dynamic list = Dynamic::array({Dynamic(1)});
    EXPECT_EQ(t->set_params(list).toJson(), "[1]");
    EXPECT_EQ(PixReflect::getField(Dynamic(t), "params").toJson(), "[1]");
}

TEST(PixUIText, ResizeGivesTheBoxAtLeastTheMinimumHeight) {
    auto u = make<PixUIText>(0, 0, 0, std::string("Hi"));
    // Has to come before the resize, which reads it: the requested height of 0 is then raised to
    // 20, and the font is fitted to that.
    u->set_minimumHeight(20);
    u->resize(50, 0);
    EXPECT_EQ(u->get_height(), 20);
    EXPECT_EQ(u->get_width(), 50);
    EXPECT_GT(u->get_size(), 8);
}

TEST(PixUIText, AFitThatCannotEndRestoresTheStartingSize) {
    // No drawn text is 1 pixel high: the fit gives up after its step limit.
    auto t = make<PixUIText>(0, 0, 0, std::string("Hi"), 8);
    // The height of 0 is raised to the default minimum of 1, a target the shrinking font never
    // reaches.
    t->resize(50, 0);
    EXPECT_EQ(t->get_size(), 8);
    EXPECT_GT(drawnHeight(*t), 1);
}

TEST(PixUIText, ATallBoxGrowsTheFontUntilTheTextFillsIt) {
    auto t = make<PixUIText>(0, 0, 0, std::string("Hi"), 8);
    t->resize(300, 60);
    EXPECT_GT(t->get_size(), 8);
    EXPECT_GE(drawnHeight(*t), 60);
    int fitted = t->get_size();
    // One point less would not have reached the box.
    auto smaller = make<PixUIText>(0, 0, 0, std::string("Hi"), fitted - 1);
    smaller->set_width(300);
    // The field's width is set along with the sprite's, then a redraw is forced, so that this text
    // is drawn in a field as wide as the fitted one and the two heights can be compared.
    smaller->textField->set_width(300);
    smaller->_regen = true;
    smaller->calcFrame(true);
    EXPECT_LT(drawnHeight(*smaller), 60);
    EXPECT_EQ(t->get_width(), 300);
    EXPECT_EQ(t->get_height(), 60);
}

TEST(PixUIText, ALowBoxShrinksTheFontUntilTheTextFits) {
    auto t = make<PixUIText>(0, 0, 0, std::string("Hi"), 40);
    // Makes sure the text starts out taller than the box. Otherwise the fit would have nothing to
    // shrink.
    ASSERT_GT(drawnHeight(*t), 20);
    t->resize(300, 20);
    EXPECT_LT(t->get_size(), 40);
    EXPECT_LE(drawnHeight(*t), 20);
    EXPECT_EQ(t->get_height(), 20);
}

TEST(PixUIText, GrowingStopsBeforeTheTextWrapsOntoAnotherLine) {
    auto t = make<PixUIText>(0, 0, 120, std::string("wrap me here"), 8);
    // Wrapping is turned on and the text redrawn before the lines are counted, so the count
    // belongs to the wrapped layout at the starting size.
    t->textField->set_wordWrap(true);
    t->_regen = true;
    t->calcFrame(true);
    int lines = t->textField->get_numLines();
    // A box 400 high leaves plenty of room, so it is the line count that ends the growth here, not
    // the height.
    t->resize(120, 400);
    EXPECT_EQ(t->textField->get_numLines(), lines);
    // One point more would add a line.
    auto bigger = make<PixUIText>(0, 0, 120, std::string("wrap me here"), t->get_size() + 1);
    bigger->textField->set_wordWrap(true);
    bigger->textField->set_width(120);
    EXPECT_GT(bigger->textField->get_numLines(), lines);
}

TEST(PixUIText, AnExactFitLeavesTheSizeAlone) {
    auto t = make<PixUIText>(0, 0, 0, std::string("Hi"), 12);
    // Measures the real height at size 12 rather than assuming one, so the box matches whatever
    // font is in use and the fit has no reason to step either way.
    int h = drawnHeight(*t);
    t->resize(100, h);
    EXPECT_EQ(t->get_size(), 12);
}

TEST(PixUIText, CloneCopiesTheFormatButNotThePlaceOrName) {
    auto t = make<PixUIText>(50, 60, 0, std::string("Copy me"), 14);
    // Name, params and minimum height get values unlike those of a new text, so the checks below
    // would notice if clone carried them over.
    t->name = "title";
    t->set_params(Dynamic::array({Dynamic(1)}));
    t->set_minimumHeight(9);
    t->set_color(0xFF336699);
    t->set_alignment(std::string("center"));
    t->setBorderStyle(PixTextBorderStyle::OUTLINE, 0xFF112233, 2, 0.5);
    // clone hands back a base pointer. The cast and the assertion after it prove that the copy is
    // itself a PixUIText.
    auto c = std::dynamic_pointer_cast<PixUIText>(t->clone());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->x, 0);
    EXPECT_EQ(c->y, 0);
    EXPECT_FALSE(c->name);
    EXPECT_TRUE(c->params.isNull());
    EXPECT_EQ(c->minimumHeight, 1);
    EXPECT_TRUE(c->broadcastToPixUI);
    EXPECT_EQ(c->text, "Copy me");
    EXPECT_EQ(c->get_size(), 14);
    EXPECT_EQ(c->color, t->color);
    EXPECT_EQ(c->get_alignment(), "center");
    EXPECT_EQ(c->borderStyle, PixTextBorderStyle::OUTLINE);
    EXPECT_EQ(c->borderColor, t->borderColor);
    EXPECT_EQ(c->borderSize, 2);
    EXPECT_EQ(c->borderQuality, 0.5);
    EXPECT_EQ(c->get_font(), t->get_font());
}

}  // namespace
