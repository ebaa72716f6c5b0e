// The size language, rounding, size bounds, resize ratios and scaled image
// sources.
#include <cmath>

#include "BitmapFrontEnd.h"
#include "LayoutTestSupport.h"

using namespace layouttest;

namespace {

class PixUISizeTest : public LoadTest {
protected:
    // "back" at (100, 50), 200 x 80; "low" below it at y 300; "edge" at x -1 and 0 wide.
    PixUI::Ptr layout() {
        // The -1 and the 0 of "edge" are real values that a lookup could mistake for "not found";
        // the last cases of SizeValues rely on them.
        return load(
            "<data><point_size x='2'/><thing name='back' x='100' y='50' width='200' height='80'/>"
            "<thing name='low' y='300'/><thing name='edge' x='-1' width='0'/></data>");
    }
};

}  // namespace

TEST_F(PixUISizeTest, SizeValues) {
    auto ui = layout();
    EXPECT_EQ(ui->_pointX, 2);
    // Only x is given in point_size, so y keeps 1: a "pt" value can differ between width and
    // height.
    EXPECT_EQ(ui->_pointY, 1);
    struct Case {
        const char* target;
        const char* value;
        // Returned when the value cannot be resolved. Cases that expect it use a number no correct
        // result would give, such as 5 or 7.
        double default_;
        double expected;
    };
    // Points scale by axis: 12pt is 24 across but 12 down, and back.right-4pt is 300 - 8 = 292. A
    // stretch measures the gap between two things: from back's bottom at 130 to low's top at 300
    // is 170. It needs both ends, so a single or unknown name gives the default. A bare asset name
    // stands for its position, here x = 100.
    const Case cases[] = {
        {"w", "42", 0, 42},
        {"w", "100%", 0, 1280},
        {"h", "50%", 0, 360},
        {"w", "-5%", 7, 7},
        {"w", "12pt", 0, 24},
        {"h", "12pt", 0, 12},
        {"w", "back.width*0.25", 0, 50},
        {"w", "back.right-10", 0, 290},
        {"w", "back.left+5", 0, 105},
        {"w", "back.right-4pt", 0, 292},
        {"w", "asset:back", 0, 100},
        {"w", "asset:back.width", 0, 200},
        {"h", "stretch:back,low", 0, 170},
        {"h", "stretch:top,bottom", 0, 720},
        {"h", "stretch:back", 5, 5},
        {"h", "stretch:back,nothing", 5, 5},
        {"w", "nothing.width", 5, 5},
        {"w", "plain words", 5, 5},
        // Every number and resolved reference counts, 0 and -1 included.
        {"w", "back.x+0.0", 0, 100},
        {"w", "back.x+edge.width", 0, 100},
        {"w", "stretch:left,edge", 5, -1},
        {"w", "asset:edge", 5, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui->_getDataSize(c.target, c.value, c.default_), c.expected) << c.target << " " << c.value;
}

TEST_F(PixUISizeTest, RoundingAndAttributeReaders) {
    auto ui = layout();
    struct Case {
        const char* round;
        double value, expected;
    };
    // "true" rounds halves upwards, so -2.5 becomes -2; "-1" rounds down, so -0.5 becomes -1. An
    // unknown word leaves the value alone.
    for (const Case& c : {Case{"ceil", 10.2, 11}, Case{"true", -2.5, -2}, Case{"floor", 10.7, 10},
                          Case{"-1", -0.5, -1}, Case{"", 1.5, 1.5}, Case{"what", 1.5, 1.5}})
        EXPECT_EQ(PixUI::doRound(c.value, PixUI::getRound(doc(std::string("<n round='") + c.round + "'/>"))),
                  c.expected)
            << c.round;
    // A whole size keeps the low 32 bits of its 64-bit truncation; a value
    // without one (NaN, infinite, beyond +-2^63) is 0 in every rounding.
    struct Whole {
        double value;
        double expected;
    };
    // 4294967297 is 2^32 + 1, whose low 32 bits are 1. -2147483649 is one below the smallest int
    // and wraps round to the largest.
    const Whole wholes[] = {{NAN, 0},       {INFINITY, 0},          {-INFINITY, 0},
                            {0x1p64, 0},    {-0x1p64, 0},           {0x1p63, 0},
                            {4294967297.0, 1}, {-2147483649.0, 2147483647}, {2147483647.0, 2147483647}};
    for (const Whole& w : wholes)
        for (Rounding r : {Rounding::Floor, Rounding::Ceil, Rounding::Round})
            EXPECT_EQ(PixUI::doRound(w.value, r), w.expected) << w.value << " rounding " << int(r);
    // Without rounding the value skips the conversion to a whole number, so NaN comes through.
    EXPECT_TRUE(std::isnan(PixUI::doRound(NAN, Rounding::None)));
    EXPECT_EQ(ui->_loadWidth(doc("<n width='10.2' round='ceil'/>")), 11);
    EXPECT_EQ(ui->_loadWidth(doc("<n/>"), 10, "width", "floor"), 10);
    // References are matched without regard to case.
    EXPECT_EQ(ui->_loadWidth(doc("<n width='BACK.WIDTH'/>")), 200);
    EXPECT_EQ(ui->_loadScale(doc("<n scale='1.5'/>")), 1.5);
}

TEST_F(PixUISizeTest, BoundsAndResizeRatios) {
    auto ui = layout();
    auto exact = ui->calcMaxMinSize(doc("<n><min_size width='5'/><exact_size width='30' height='20'/></n>"));
    ASSERT_TRUE(exact);
    // An exact size sets both bounds of its side and wins over the min_size of 5 standing before
    // it.
    EXPECT_EQ(exact->min_width, 30);
    EXPECT_EQ(exact->max_width, 30);
    EXPECT_EQ(exact->max_height, 20);
    auto mins =
        ui->calcMaxMinSize(doc("<n><min_size width='5' height='9'/><min_size width='8' height='2'/></n>"));
    // Each side takes the largest minimum on its own: 8 from the second node, 9 from the first.
    EXPECT_EQ(mins->min_width, 8);
    EXPECT_EQ(mins->min_height, 9);
    auto onlyWidth = ui->calcMaxMinSize(doc("<n><exact_size width='30'/></n>"));
    // A side that no node mentions stays open, from 0 to infinity.
    EXPECT_EQ(onlyWidth->min_height, 0);
    EXPECT_EQ(onlyWidth->max_height, INFINITY);
    EXPECT_FALSE(ui->calcMaxMinSize(doc("<n/>")));

    auto small = sized(0, 0, 50, 50);
    SizeBounds bounds{100, 0, INFINITY, 40};
    PixUI::_resizeThing(*small, bounds);
    ASSERT_EQ(small->resizes.size(), 1u);
    // One resize handles both sides: the width is raised from 50 to the minimum 100, the height
    // cut from 50 to the maximum 40.
    EXPECT_EQ(small->resizes[0], std::make_pair(100.0, 40.0));
    auto inside = sized(0, 0, 120, 30);
    PixUI::_resizeThing(*inside, bounds);
    // Already within bounds, so resize is not called at all, not even with the same size.
    EXPECT_TRUE(inside->resizes.empty());

    auto ratioX = ui->getResizeRatio(doc("<n resize_ratio_x='1.5'/>"));
    EXPECT_EQ(ratioX->x, 1.5);
    // Giving one ratio sets the other to 0; with neither given, the pair is -1 and 1.
    EXPECT_EQ(ratioX->y, 0);
    auto none = ui->getResizeRatio(doc("<n/>"));
    EXPECT_EQ(none->x, -1);
    EXPECT_EQ(none->y, 1);
    EXPECT_TRUE(PixUI::loadSmooth(doc("<n antialias='false'/>"), true));
    EXPECT_FALSE(PixUI::loadSmooth(doc("<n smooth='' antialias='false'/>"), true));
}

TEST_F(PixUISizeTest, ScaledSourcesFollowTheScreenRatioAndRescaleSlices) {
    addImage("assets/gfx/btn.png", 16, 16, 0xFF112233);
    auto ui = layout();
    auto node = doc("<sprite src='btn'><scale screen_ratio='1.7' scale='2'/></sprite>");
    std::string wide = ui->loadScaledSrc(node);
    // At 1280 x 720 the ratio is about 1.78, which reaches 1.7, so a scaled bitmap is made under a
    // key of its own.
    EXPECT_NE(wide, U::gfx("btn"));
    ASSERT_TRUE(PixG::bitmap->get(wide));
    EXPECT_EQ(PixG::bitmap->get(wide)->bitmap->get_width(), 32);
    // The layout keeps a list of the keys it has made.
    EXPECT_EQ(ui->_scaledAssets, std::vector<std::string>{wide});
    PixG::width = 1024;
    PixG::height = 768;
    // 1024 / 768 is about 1.33, below 1.7, so the same node now gives the plain source: the screen
    // is read at each call.
    EXPECT_EQ(ui->loadScaledSrc(node), U::gfx("btn"));
    EXPECT_EQ(ui->loadScaledSrc(doc("<sprite/>")), "");

    std::vector<int> slice{6, 6, 11, 11};
    ui->load9SliceSprite_scaleSub(slice, doc("<n src='btn'/>"), wide);
    // The slice is changed in place by the scaled width over the original, 32 / 16 = 2; with the
    // plain source the factor is 1.
    EXPECT_EQ(slice, (std::vector<int>{12, 12, 22, 22}));
    std::vector<int> same{6, 6, 11, 11};
    ui->load9SliceSprite_scaleSub(same, doc("<n src='btn'/>"), U::gfx("btn"));
    EXPECT_EQ(same, (std::vector<int>{6, 6, 11, 11}));
}
