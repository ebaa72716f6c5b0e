// The tooltip sprite: its members, the background and outline bitmaps with
// their cache keys (checked in pixels), hiding, and the height rule.
#include <gtest/gtest.h>

#include "PixAnimationController.h"
#include "PixUIAssets.h"
#include "PixUITooltip.h"
#include "PixUIText.h"
#include "TooltipTestSupport.h"

namespace {

using tooltiptest::pixel;
using tooltiptest::TooltipTest;

// Tooltips are built directly, without a manager, and checked through the cache keys and pixels of
// their bitmaps. The member list is read as plain pointers, so that draw order and identity can be
// compared at once. arrowRight() describes the expected triangle: 15 rows in column 0, two fewer
// in each further column, one row in column 7. The outline test stamps that shape eight times to
// predict its pixels, and the last test holds it against the built-in arrow image itself.
class PixUITooltipTest : public TooltipTest {};

// The result holds bare pointers and keeps nothing alive, so it is valid only as long as the
// tooltip and its members are.
std::vector<PixBasic*> members(PixUITooltip& t) {
    std::vector<PixBasic*> list;
    for (const auto& m : t.get_members()) list.push_back(m.get());
    return list;
}

// The built-in arrow's frame pointing right: a triangle 15 across its base
// on the left edge and 8 deep.
bool arrowRight(int x, int y) { return x >= 0 && x < 8 && y >= 0 && y < 15 && std::abs(y - 7) <= 7 - x; }

TEST_F(PixUITooltipTest, ANewTooltipHasItsMembersInDrawOrderAndTheBuiltInLook) {
    auto t = make<PixUITooltip>(100, 50);
    // The order is the drawing order: the outline lies under the box and the arrow over it, so the
    // box covers the part of the outline that reaches into it.
    EXPECT_EQ(members(*t), (std::vector<PixBasic*>{t->_arrowBkg.get(), t->_bkg.get(), t->_arrow.get(),
                                                   t->_titleText.get(), t->_bodyText.get()}));
    ASSERT_TRUE(t->_arrowBkg);
    // The key is made of width, height, fill colour, border size and border colour, which is
    // everything that decides how the box looks.
    EXPECT_EQ(t->_bkg->graphic->key, "100,50,0x00FFFFCA,1,0xFF000000");
    EXPECT_EQ(t->_bkg->get_width(), 100);
    EXPECT_EQ(t->_bkg->get_height(), 50);

    ASSERT_TRUE(t->anchor);
    EXPECT_EQ(t->anchor->x->side, "left");
    EXPECT_EQ(t->anchor->y->side, "top");
    EXPECT_EQ(t->anchor->x->flush, "right");
    EXPECT_EQ(t->anchor->y->flush, "top");
    // The tooltip stands left of its widget by default, so the arrow points right.
    EXPECT_EQ(t->_arrow->animation->get_name(), "right");
    EXPECT_EQ(t->_arrow->frameWidth, 15);
    EXPECT_EQ(t->_arrow->numFrames, 4);
    // The box stays put when a camera scrolls.
    EXPECT_EQ(t->_bkg->scrollFactor->x, 0);
    EXPECT_EQ(t->_bodyText->scrollFactor->y, 0);
}

TEST_F(PixUITooltipTest, TheOutlineHoldsEightStampsOfTheArrowInTheBorderColour) {
    auto t = make<PixUITooltip>(100, 50);
    PixSprite& outline = *t->_arrowBkg;
    // This key writes its colours as signed decimals: 16777162 is 0x00FFFFCA, and -16777216 is
    // 0xFF000000 read as a signed 32-bit number.
    EXPECT_EQ(outline.graphic->key, "arrowBkg:16777162,1,-16777216,right");
    // The 15 pixel frame gains the border of 1 on both sides, 15 + 2 = 17.
    ASSERT_EQ(outline.graphic->bitmap->get_width(), 17);
    ASSERT_EQ(outline.graphic->bitmap->get_height(), 17);
    // These are the eight neighbours of the cell (1, 1), where the arrow itself will lie; the
    // centre is left out.
    const int offsets[8][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
    int inked = 0;
    for (int y = 0; y < 17; y++)
        for (int x = 0; x < 17; x++) {
            bool expected = false;
            // A pixel must be inked if at least one of the shifted arrows covers it.
            for (const auto& o : offsets) expected = expected || arrowRight(x - o[0], y - o[1]);
            const uint32_t p = pixel(outline, x, y);
            if (expected) {
                EXPECT_EQ(p, 0xFF000000u) << x << "," << y;
                inked++;
            } else {
                EXPECT_EQ(p >> 24, 0u) << x << "," << y;
            }
        }
    // The tip reaches column 7 + 2 and the base spans rows 0 to 16: nothing is cut off.
    EXPECT_GT(pixel(outline, 9, 8) >> 24, 0u);
    EXPECT_GT(pixel(outline, 0, 16) >> 24, 0u);
    // One arrow covers 64 pixels, so a larger count rules out an outline that is only a single
    // copy.
    EXPECT_GT(inked, 64);
}

TEST_F(PixUITooltipTest, TheBackgroundHasItsBorderOutsideAndTheFillInside) {
    auto style = PixUITooltip::styleFix(nullptr);
    style->borderSize = 2;
    // The alpha of 0x80 must turn up in the key but not in the pixels.
    style->borderColor = PixColor(0x800000FF);
    auto t = make<PixUITooltip>(100, 50, nullptr, style);
    t->refreshBkg(10, 6, style);
    EXPECT_EQ(t->_bkg->graphic->key, "10,6,0x00FFFFCA,2,0x800000FF");
    for (int y = 0; y < 6; y++)
        for (int x = 0; x < 10; x++) {
            // The given size includes the border: with 10 by 6 and a border of 2 the fill is left
            // with columns 2 to 7 and rows 2 to 3.
            const bool inside = x >= 2 && x < 8 && y >= 2 && y < 4;
            // Opaque: neither alpha byte shows.
            EXPECT_EQ(pixel(*t->_bkg, x, y), inside ? 0xFFFFFFCAu : 0xFF0000FFu) << x << "," << y;
        }
}

TEST_F(PixUITooltipTest, WithoutABorderThereIsNoOutlineAndOneFill) {
    auto style = PixUITooltip::styleFix(nullptr);
    style->borderSize = 0;
    auto t = make<PixUITooltip>(20, 10, nullptr, style);
    // The outline is not created at all, so the pointer is null and there are four members instead
    // of five.
    EXPECT_EQ(t->_arrowBkg, nullptr);
    EXPECT_EQ(members(*t).size(), 4u);
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 20; x++) ASSERT_EQ(pixel(*t->_bkg, x, y), 0xFFFFFFCAu) << x << "," << y;
}

TEST_F(PixUITooltipTest, AnEmptyBoxAndAnOversizedBorderStillGiveAWholeBitmap) {
    auto t = make<PixUITooltip>(100, 50);
    t->refreshBkg(0, 0, t->style);
    // The size is raised to 1 before the key is built, so the key agrees with the bitmap really
    // drawn.
    EXPECT_EQ(t->_bkg->graphic->key, "1,1,0x00FFFFCA,1,0xFF000000");
    EXPECT_EQ(t->_bkg->graphic->bitmap->get_width(), 1);
    EXPECT_EQ(t->_bkg->graphic->bitmap->get_height(), 1);

    // A border wider than half the box: all border, no inside.
    auto wide = PixUITooltip::cloneStyle(t->style);
    // Two borders of 5 need 10 pixels, more than either side of the 6 by 8 box, so no room for a
    // fill remains.
    wide->borderSize = 5;
    t->refreshBkg(6, 8, wide);
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 6; x++) EXPECT_EQ(pixel(*t->_bkg, x, y), 0xFF000000u) << x << "," << y;
}

TEST_F(PixUITooltipTest, TooltipsOfOneSizeAndStyleShareTheirBitmaps) {
    auto a = make<PixUITooltip>(100, 50);
    auto b = make<PixUITooltip>(100, 50);
    // Equal inputs give equal keys, and the cache then hands out the same graphic. One pixel more
    // in height is enough for a separate one.
    EXPECT_EQ(a->_bkg->graphic, b->_bkg->graphic);
    EXPECT_EQ(a->_arrowBkg->graphic, b->_arrowBkg->graphic);
    auto c = make<PixUITooltip>(100, 51);
    EXPECT_NE(a->_bkg->graphic, c->_bkg->graphic);
}

TEST_F(PixUITooltipTest, TextsDoNotCountTowardsTheHeight) {
    auto t = make<PixUITooltip>(100, 50);
    t->_bodyText->set_text("one\ntwo\nthree\nfour");
    t->_bodyText->set_y(40);
    // The qualified call asks the plain group, which does count the four lines of text starting at
    // y 40; the tooltip's own answer stays at the height of its box.
    EXPECT_GT(t->PixUIGroup::get_height(), 50);
    EXPECT_EQ(t->get_height(), 50);
}

TEST_F(PixUITooltipTest, HideAndShowAgainKeepTheMembers) {
    auto t = make<PixUITooltip>(100, 50);
    const auto before = members(*t);
    t->hide();
    EXPECT_FALSE(t->visible);
    EXPECT_FALSE(t->active);
    // Showing works without an object to place the tooltip against.
    t->show(nullptr, std::string("Title"), std::string("Body"));
    EXPECT_TRUE(t->visible);
    EXPECT_TRUE(t->active);
    EXPECT_TRUE(t->_bkg->visible);
    // The same pointers in the same order mean that hiding and showing neither rebuilt nor
    // reordered the members.
    EXPECT_EQ(members(*t), before);
}

TEST(TooltipArrowImage, FourFramesPointRightDownLeftAndUp) {
    auto b = PixUIAssets::drawImage(PixUIAssets::IMG_TOOLTIP_ARROW);
    ASSERT_TRUE(b);
    // The frames lie side by side, 15 pixels apart, and only the alpha decides whether a pixel is
    // set.
    auto set = [&](int frame, int x, int y) { return (b->getPixel32(frame * 15 + x, y) >> 24) != 0; };
    int count = 0;
    for (int y = 0; y < 15; y++)
        for (int x = 0; x < 15; x++) {
            const bool right = arrowRight(x, y);
            EXPECT_EQ(set(0, x, y), right) << x << "," << y;
            // The other frames are the first one turned: swapping x and y moves the base from the
            // left column to the top row, and 14 - x mirrors it to the opposite edge. For example,
            // base pixel (0, 3) becomes (3, 0) for down, (14, 3) for left and (3, 14) for up.
            EXPECT_EQ(set(1, y, x), right) << "down " << x << "," << y;
            EXPECT_EQ(set(2, 14 - x, y), right) << "left " << x << "," << y;
            EXPECT_EQ(set(3, y, 14 - x), right) << "up " << x << "," << y;
            if (right) count++;
        }
    // The total of 64 is worked out column by column and so checks arrowRight() itself, on which
    // the comparisons above depend.
    EXPECT_EQ(count, 15 + 13 + 11 + 9 + 7 + 5 + 3 + 1);
    EXPECT_EQ(b->getPixel32(3, 7), 0xFFFFFFFFu);
}

}  // namespace
