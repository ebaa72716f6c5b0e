// Region, line, tile test and UI bar: sizes, resizes and the graphics their
// styles build.
#include <gtest/gtest.h>

#include "ButtonsTestSupport.h"
#include "BitmapFrontEnd.h"
#include "PixGraphic.h"
#include "PixReflect.h"
#include "PixUIBar.h"
#include "PixUILine.h"
#include "PixUIRegion.h"
#include "PixUITileTest.h"
#include "displaykit/bitmap/BitmapData.h"

namespace buttonstest {
namespace {

using SimpleWidgetsTest = ButtonsTest;

// Builds the plain widgets directly and checks the sizes and pixels they report. Each test creates
// a widget, changes it through a resize, a property write or a style, and reads the result back.
// No frame runs in between, so a change has to take effect within the call that makes it.
TEST_F(SimpleWidgetsTest, RegionSizes) {
    auto region = make<PixUIRegion>();
    EXPECT_EQ(region->get_width(), 16);
    EXPECT_EQ(region->get_height(), 16);
    EXPECT_EQ(region->get_pixels()->getPixel32(0, 0), 0x00000000u);
    EXPECT_TRUE(region->broadcastToPixUI);
    // The constructor raises a size of 0 or -5 to 1, whereas the later resize takes 0 as given.
    auto small = make<PixUIRegion>(3, 4, 0, -5);
    EXPECT_EQ(small->get_width(), 1);
    EXPECT_EQ(small->get_height(), 1);
    EXPECT_EQ(small->x, 3);
    small->resize(0, 0);
    EXPECT_EQ(small->get_width(), 0);
    EXPECT_EQ(small->get_height(), 0);
}

TEST_F(SimpleWidgetsTest, LineLengthAndThicknessFollowTheAxis) {
    auto h = make<PixUILine>(0, 0, LineAxis::HORIZONTAL, 100, 2, PixColor(0xFFFF0000));
    EXPECT_EQ(h->get_width(), 100);
    EXPECT_EQ(h->get_height(), 2);
    // The mask drops the alpha byte, so only red, green and blue are compared.
    EXPECT_EQ(static_cast<uint32_t>(h->color) & 0xFFFFFF, 0xFF0000u);
    auto v = make<PixUILine>(5, 6, LineAxis::VERTICAL, 100, 2, PixColor(0xFFFFFFFF));
    EXPECT_EQ(v->get_width(), 2);
    EXPECT_EQ(v->get_height(), 100);
    // resize takes width and height, which a vertical line maps to thickness and length: 40 wide
    // and 3 high means thickness 40, length 3.
    v->resize(40, 3);
    EXPECT_EQ(v->length, 3);
    EXPECT_EQ(v->thickness, 40);
    EXPECT_EQ(v->get_width(), 40);
    EXPECT_EQ(v->get_height(), 3);
    // Changing the axis keeps length 100 and thickness 2 and swaps which side each one sets.
    h->set_axis(LineAxis::VERTICAL);
    EXPECT_EQ(h->get_width(), 2);
    EXPECT_EQ(h->get_height(), 100);
    // A property write runs the refresh.
    EXPECT_TRUE(PixReflect::setProperty(Dynamic(h), "length", Dynamic(30)));
    EXPECT_EQ(h->get_height(), 30);
}

TEST_F(SimpleWidgetsTest, TileSizeIsSquareAndReduced) {
    struct Case {
        int tileW, tileH;
        bool even;
        int base, size;
    };
    // The tile side starts as the smaller of width and height, 10 for 10 by 14. With even set, 11
    // drops to 10. With a base of 4, 10 drops to 8, the nearest multiple below; a base of -1
    // leaves the size alone.
    const Case cases[] = {{10, 14, false, -1, 10}, {10, 14, true, -1, 10}, {11, 14, true, -1, 10},
                          {11, 14, false, -1, 11}, {10, 14, false, 4, 8}};
    for (const Case& c : cases) {
        auto t = make<PixUITileTest>(0, 0, c.tileW, c.tileH, 4, 3, 0x808080, 0xC4C4C4, c.even);
        t->baseTileSize = c.base;
        // baseTileSize is assigned after construction, so this resize is what applies it. Asking
        // for 500 by 500 does not enlarge the tiles: the first case still gives 40 by 30.
        t->resize(500, 500);
        EXPECT_EQ(t->get_width(), 4 * c.size) << c.tileW << " " << c.base;
        EXPECT_EQ(t->get_height(), 3 * c.size) << c.tileW << " " << c.base;
        ASSERT_TRUE(t->get_pixels());
        // The bitmap has one pixel per tile, so it is 4 wide even where the sprite reports 40.
        EXPECT_EQ(t->get_pixels()->get_width(), 4);
        EXPECT_EQ(t->get_widthInTiles(), 4);
    }
    auto t = make<PixUITileTest>(0, 0, 10, 14, 4, 3);
    // Colour 1 without alpha, colour 2 painted without touching alpha.
    EXPECT_EQ(t->get_pixels()->getPixel32(1, 0), 0x00808080u);
    // Making the same tiles a second time leaves both colours opaque: pixel (1, 0) goes from alpha
    // 00 to FF.
    t->makeTiles(10, 14, 4, 3);
    EXPECT_EQ(t->get_pixels()->getPixel32(1, 0), 0xFF808080u);
    EXPECT_EQ(t->get_pixels()->getPixel32(0, 0), 0xFFC4C4C4u);
}

TEST_F(SimpleWidgetsTest, BarDefaultsAndStyles) {
    auto bar = make<PixUIBar>();
    EXPECT_EQ(bar->get_width(), 100);
    EXPECT_EQ(bar->get_height(), 10);
    EXPECT_EQ(bar->min, 0);
    EXPECT_EQ(bar->max, 100);
    EXPECT_FALSE(bar->broadcastToPixUI);
    bar->set_value(50);

    auto coloured = std::make_shared<PixUIBarStyle>();
    coloured->filledColor = PixColor(0xFF00FF00);
    coloured->filledImgSrc = std::string();
    bar->set_style(coloured);
    EXPECT_EQ(bar->get_width(), 100);
    // A coloured bar: black empty part, green filled part, no border (the
    // bar composes its own two pictures in blit mode).
    ASSERT_TRUE(PixG::renderBlit);
    auto at = [](const std::shared_ptr<displaykit::BitmapData>& b, int x, int y) { return b->getPixel32(x, y); };
    EXPECT_EQ(at(bar->_emptyBar, 50, 5), 0xFF000000u);
    EXPECT_EQ(at(bar->_filledBar, 50, 5), 0xFF00FF00u);
    EXPECT_EQ(at(bar->_emptyBar, 0, 0), 0xFF000000u);
    coloured->borderColor = PixColor(0xFF0000FF);
    // The style was edited in place and is passed again, so set_style must rebuild the pictures
    // even though it receives the same pointer.
    bar->set_style(coloured);
    EXPECT_EQ(at(bar->_emptyBar, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(at(bar->_emptyBar, 50, 5), 0xFF000000u);
    // Without an empty filledImgSrc the image step runs last: plain borderless bars.
    auto noImageField = std::make_shared<PixUIBarStyle>(*coloured);
    // The reset is done on a copy, so coloured keeps its field for the wide bar below.
    noImageField->filledImgSrc.reset();
    auto plain = make<PixUIBar>();
    plain->set_style(noImageField);
    // The copied style still has a blue border colour, yet the corner is black because the image
    // step repaints without a border.
    EXPECT_EQ(at(plain->_emptyBar, 0, 0), 0xFF000000u);
    EXPECT_EQ(at(plain->_filledBar, 50, 5), 0xFF00FF00u);
    EXPECT_EQ(bar->value, 50);

    auto wide = make<PixUIBar>(0, 0, std::nullopt, 150, 10);
    wide->set_style(coloured);
    EXPECT_EQ(wide->get_width(), 150);
    wide->set_value(25);
    auto copy = std::dynamic_pointer_cast<PixUIBar>(wide->clone());
    ASSERT_TRUE(copy);
    // The clone of a bordered bar comes out 2 smaller each way: 150 by 10 becomes 148 by 8. Value
    // and style carry over unchanged.
    EXPECT_EQ(copy->get_width(), 148);
    EXPECT_EQ(copy->get_height(), 8);
    EXPECT_EQ(copy->value, 25);
    EXPECT_EQ(copy->style, wide->style);
}

}  // namespace
}  // namespace buttonstest
