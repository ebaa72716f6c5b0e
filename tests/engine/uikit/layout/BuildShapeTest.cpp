// Shape elements: hollow boxes and their shared bitmaps, lines and their axis
// and thickness rules, and progress bars with their range, style and sizes.
#include "BitmapFrontEnd.h"
#include "LayoutTestSupport.h"
#include "PixUIBar.h"
#include "PixUILine.h"
#include "PixUILoadError.h"
#include "displaykit/bitmap/BitmapData.h"

using namespace layouttest;

namespace {

using BuildShapeTest = BuildTest;

}  // namespace

TEST_F(BuildShapeTest, BoxesOfOneLookShareOneHollowBitmap) {
    auto ui = load(
        "<data><box name='a'/><box name='b'/><box name='c' thickness='2'/>"
        "<box name='wide' width='20'><min_size width='50'/></box><box name='clear' color=''/>"
        "<box name='none' width='0' height='-3'/></data>");
    auto a = get<PixUISprite>(ui, "a");
    auto b = get<PixUISprite>(ui, "b");
    auto c = get<PixUISprite>(ui, "c");
    ASSERT_TRUE(a && b && c);
    // The key is made of the size, the colour and the thickness. The colour is written as a signed
    // 32-bit number: opaque black, 0xFF000000, reads as -16777216.
    EXPECT_EQ(a->graphic->key, "10x10:-16777216:1");
    // The two pointers are equal, not just the pixels, so drawing into one box's bitmap would
    // change the other box too.
    EXPECT_EQ(a->graphic, b->graphic);
    EXPECT_EQ(c->graphic->key, "10x10:-16777216:2");
    // Only the thickness differs, and that is enough for a bitmap of its own. Whatever changes a
    // box's look has to be part of the key, or two different boxes would share one bitmap.
    EXPECT_NE(c->graphic, a->graphic);

    const auto& pixels = *a->graphic->bitmap;
    EXPECT_EQ(pixels.get_width(), 10);
    // With thickness 1, (0, 0) and (9, 5) lie on the rim, while (1, 1) and (8, 8) are the first
    // and last pixels of the transparent inside. With thickness 2 the rim also covers (1, 1) and
    // the inside starts at (2, 2).
    EXPECT_EQ(pixels.getPixel32(0, 0), 0xFF000000u);
    EXPECT_EQ(pixels.getPixel32(9, 5), 0xFF000000u);
    EXPECT_EQ(pixels.getPixel32(1, 1), 0u);
    EXPECT_EQ(pixels.getPixel32(8, 8), 0u);
    EXPECT_EQ(c->graphic->bitmap->getPixel32(1, 1), 0xFF000000u);
    EXPECT_EQ(c->graphic->bitmap->getPixel32(2, 2), 0u);

    // The lower bound of 50 wins over the width of 20 that the element asks for.
    EXPECT_EQ(get<PixUISprite>(ui, "wide")->get_width(), 50);
    EXPECT_EQ(get<PixUISprite>(ui, "clear")->graphic->bitmap->getPixel32(0, 0), 0u);
    // Nothing asks for less than one pixel.
    EXPECT_EQ(get<PixUISprite>(ui, "none")->get_width(), 1);
    EXPECT_EQ(get<PixUISprite>(ui, "none")->get_height(), 1);
}

TEST_F(BuildShapeTest, LinesTakeTheirAxisLengthAndThickness) {
    struct Case {
        const char* attributes;
        LineAxis axis;
        double length, thickness;
        int width, height;
    };
    // With no axis the line is horizontal, and 'diagonal' reads as vertical, so its height 40 is
    // the length and its width 30 the thickness. A thickness of 0 counts as not given and leaves
    // the 10 of the missing side. Sides of 0 are raised to 1.
    const Case cases[] = {
        {"axis='horizontal' width='200' thickness='2'", LineAxis::HORIZONTAL, 200, 2, 200, 2},
        {"axis='H' width='200' thickness='2'", LineAxis::HORIZONTAL, 200, 2, 200, 2},
        {"axis='diagonal' width='30' height='40'", LineAxis::VERTICAL, 40, 30, 30, 40},
        // Without a thickness the side across the line keeps its size.
        {"axis='v' height='80'", LineAxis::VERTICAL, 80, 10, 10, 80},
        {"width='50' height='3'", LineAxis::HORIZONTAL, 50, 3, 50, 3},
        {"axis='vert' height='80' thickness='0'", LineAxis::VERTICAL, 80, 10, 10, 80},
        {"axis='vert' height='0' width='0'", LineAxis::VERTICAL, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        auto line = get<PixUILine>(load(std::string("<data><line name='l' ") + c.attributes + "/></data>"), "l");
        ASSERT_TRUE(line);
        EXPECT_EQ(line->axis, c.axis);
        EXPECT_EQ(line->length, c.length);
        EXPECT_EQ(line->thickness, c.thickness);
        // A horizontal line is length by thickness and a vertical one thickness by length, so 80
        // long and 10 thick on the vertical axis is a sprite of 10 x 80.
        EXPECT_EQ(line->get_width(), c.width);
        EXPECT_EQ(line->get_height(), c.height);
    }
    // The colour parser's own words have to survive inside the load error. If nothing is thrown,
    // ADD_FAILURE reports it, since the catch block would then check nothing.
    try {
        load("<data><line color='red-ish'/></data>");
        ADD_FAILURE() << "a colour that is none loaded";
    } catch (const PixUILoadError& e) {
        EXPECT_NE(std::string(e.what()).find("U.parseHex() unable to parse hex String red-ish"), std::string::npos);
    }
}

TEST_F(BuildShapeTest, BarsTakeTheirSizeRangeAndStyle) {
    auto ui = load(
        "<data><bar name='bare'/><bar name='over' min='0' max='10' value='20'/>"
        "<bar name='wide' width='50'/><bar name='tall' height='30'/>"
        "<bar name='green' color='0xff00ff00' border_color='0xff0000ff' empty_color='0xff111111'/>"
        "<bar name='grad' colors='0xff000000,0xffffffff' rotation='45' chunk_size='2'/>"
        "<bar name='dir' fill_direction='RIGHT_TO_LEFT'/><bar name='hyphen' fill_direction='right-to-left'/>"
        "<sprite name='p'/><bar name='follow' parent_ref='P' variable='alpha'/></data>");
    auto bare = get<PixUIBar>(ui, "bare");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->get_width(), 100);
    EXPECT_EQ(bare->get_height(), 10);
    // With no range and no value in the layout the bar is full at 100.
    EXPECT_EQ(bare->value, 100);
    ASSERT_TRUE(bare->style);
    // Red is the fill of a bar whose layout names no colour or image, which makes it a sign
    // elsewhere that a style was not picked up.
    EXPECT_EQ(bare->style->filledColor, PixColor(0xffff0000));
    EXPECT_FALSE(bare->style->borderColor);
    EXPECT_EQ(bare->style->filledImgSrc, "");
    EXPECT_EQ(bare->style->chunkSize, 1);
    EXPECT_EQ(bare->style->gradRotation, 90);

    // 20 lies past the maximum of 10 and is brought down to it without an error.
    EXPECT_EQ(get<PixUIBar>(ui, "over")->value, 10);
    // A side not given takes the bar's default.
    EXPECT_EQ(get<PixUIBar>(ui, "wide")->get_width(), 50);
    EXPECT_EQ(get<PixUIBar>(ui, "wide")->get_height(), 10);
    EXPECT_EQ(get<PixUIBar>(ui, "tall")->get_width(), 100);
    EXPECT_EQ(get<PixUIBar>(ui, "tall")->get_height(), 30);

    auto green = get<PixUIBar>(ui, "green");
    EXPECT_EQ(green->style->filledColor, PixColor(0xff00ff00));
    EXPECT_EQ(green->style->borderColor, PixColor(0xff0000ff));
    EXPECT_EQ(green->style->emptyColor, PixColor(0xff111111));
    auto grad = get<PixUIBar>(ui, "grad");
    // A list of colours takes the place of the single fill colour, which stays empty, so the
    // default red does not apply to a gradient bar.
    EXPECT_FALSE(grad->style->filledColor);
    EXPECT_EQ(grad->style->filledColors, (std::vector<PixColor>{0xff000000, 0xffffffff}));
    EXPECT_EQ(grad->style->gradRotation, 45);
    EXPECT_EQ(grad->style->chunkSize, 2);

    EXPECT_EQ(get<PixUIBar>(ui, "dir")->fillDirection, PixBarFillDirection::RIGHT_TO_LEFT);
    // The word needs underscores. With hyphens it is unknown and gives left to right, also without
    // an error.
    EXPECT_EQ(get<PixUIBar>(ui, "hyphen")->fillDirection, PixBarFillDirection::LEFT_TO_RIGHT);
    auto follow = get<PixUIBar>(ui, "follow");
    // The layout writes parent_ref='P' for a sprite named p, so the reference is found whatever
    // its case. The bar holds its parent as a PixReflectable, hence the cast before the pointers
    // are compared.
    EXPECT_EQ(follow->get_parent().object(), std::dynamic_pointer_cast<PixReflectable>(ui->getAsset("p")));
    EXPECT_EQ(follow->parentVariable, "alpha");
    // A copy follows the same object.
    auto copy = std::dynamic_pointer_cast<PixUIBar>(follow->clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->get_parent().object(), std::dynamic_pointer_cast<PixReflectable>(ui->getAsset("p")));

    // Equal ends make an empty range, which the bar refuses. Its message has to come through
    // inside the load error.
    try {
        load("<data><bar min='5' max='5'/></data>");
        ADD_FAILURE() << "an empty range loaded";
    } catch (const PixUILoadError& e) {
        EXPECT_NE(std::string(e.what()).find("PixBar: max cannot be less than or equal to min"), std::string::npos);
    }
}

TEST_F(BuildShapeTest, ABarWithAMatchingScaleChildShowsItsScaledImages) {
    // The scale child names the copies to scale by their suffix.
    for (const char* id : {"bar_fill", "bar_fill_x2"})
        addImage(std::string("assets/gfx/") + id + ".png", 10, 2, 0xFF00FF00);
    // Filled images are green and empty ones blue, so a pixel tells the two apart. The plain and
    // the _x2 image of a pair look the same; the keys checked below show which one was used.
    for (const char* id : {"bar_empty", "bar_empty_x2"})
        addImage(std::string("assets/gfx/") + id + ".png", 10, 2, 0xFF0000FF);
    auto ui = load(
        "<data><bar name='b' width='20' height='4' src_filled='bar_fill' src_empty='bar_empty' value='50'>"
        "<scale suffix='_x2' scale='2'/></bar></data>");
    auto bar = get<PixUIBar>(ui, "b");
    ASSERT_TRUE(bar);
    // Both images are the scaled copies; the bar does not fall back to red.
    EXPECT_EQ(bar->style->filledImgSrc, "assets/gfx/bar_fill_x2.png_20x4");
    // The key joins the path of the suffixed image and the size of the copy: 10 x 2 scaled by 2 is
    // 20 x 4, which is also the size of the bar.
    EXPECT_EQ(bar->style->emptyImgSrc, "assets/gfx/bar_empty_x2.png_20x4");
    ASSERT_TRUE(bar->_filledBar && bar->_emptyBar);
    // (3, 3) lies below the 2 rows of the source image, so it has a colour only once the image has
    // been scaled up.
    EXPECT_EQ(bar->_filledBar->getPixel32(3, 3), 0xFF00FF00u);
    EXPECT_EQ(bar->_emptyBar->getPixel32(3, 3), 0xFF0000FFu);
    // Half full: the filled image on the left, the empty one on the right.
    EXPECT_EQ(bar->graphic->bitmap->getPixel32(2, 1), 0xFF00FF00u);
    // 50 of 100 fills 10 of the 20 pixels from the left, so x = 2 shows the filled image and x =
    // 17 the empty one.
    EXPECT_EQ(bar->graphic->bitmap->getPixel32(17, 1), 0xFF0000FFu);
}

TEST_F(BuildShapeTest, AnElementAskingForABitmapPastTheBoundIsRefusedBeforeAnythingIsMade) {
    struct Case {
        const char* element;
        // The element as the message quotes it: its tag with the name, or with the id when the
        // layout gives that instead.
        const char* named;
    };
    // The bound is 4096 on a side, and 4097 is the first size past it. Some rows reach it
    // indirectly: six frames of 700 make a strip of 4200, 5000 tiles exceed 4096 even at one pixel
    // each, 100 / 0.001 asks for a height of 100000, and a min_size of 9000 overrides a width of
    // 10.
    const Case cases[] = {
        {"<box name='huge' width='100000' height='100000'/>", "<box name=\"huge\">"},
        {"<sprite id='tall' width='8' height='4097'/>", "<sprite id=\"tall\">"},
        {"<chrome name='panel' width='5000'/>", "<chrome name=\"panel\">"},
        {"<bar name='bar' width='10'><min_size width='9000'/></bar>", "<bar name=\"bar\">"},
        {"<text name='label' width='100000' text='x'/>", "<text name=\"label\">"},
        // A toggle button's skin is a strip of six frames.
        {"<button_toggle name='strip' height='700'/>", "<button_toggle name=\"strip\">"},
        {"<tile_test name='tiles' width='4' height='4' tiles_w='5000'/>", "<tile_test name=\"tiles\">"},
        {"<sprite name='ratio' width='100' resize_ratio='0.001'/>", "<sprite name=\"ratio\">"},
    };
    PixG::bitmap->reset();
    load("<data/>");
    // Loading even an empty layout may put graphics in the cache, so its count is the baseline.
    // The cache is emptied before each element, and a bitmap made before the refusal would show as
    // a count above this one.
    const size_t graphicsOfAnEmptyLayout = PixG::bitmap->_cache.size();
    for (const Case& c : cases) {
        PixG::bitmap->reset();
        try {
            load(std::string("<data>") + c.element + "</data>");
            ADD_FAILURE() << c.element << " loaded";
        } catch (const PixUILoadError& e) {
            const std::string message = e.what();
            // rfind() with position 0 can match only at the very start, so the message has to
            // begin with the file and the element.
            EXPECT_EQ(message.rfind(std::string("assets/xml/test.xml: ") + c.named + ": a bitmap of ", 0), 0u)
                << message;
            EXPECT_NE(message.find("past the bound of 4096 x 4096"), std::string::npos) << message;
        }
        EXPECT_EQ(PixG::bitmap->_cache.size(), graphicsOfAnEmptyLayout) << c.element;
    }
    // At the bound itself an element loads.
    EXPECT_NO_THROW(load("<data><box width='4096' height='16'/></data>"));
}
