// Anchors: references and flushes per axis, offsets, flipping and cloning.
#include "Anchor.h"
#include "PixMake.h"
#include "PixObject.h"
#include "PixSprite.h"
#include "PixTypedSpriteGroup.h"
#include "UiKitTestSupport.h"

namespace {

// Places one object against another and compares the resulting coordinates. A side word picks a
// reference line on the destination, a flush word picks which edge of the moved object meets it,
// and the offset is added on top, separately for each axis. The group case shows that measured
// bounds are used and that members move along. The flip cases cover mirroring, copies, writing
// into a reused anchor and teardown.
TEST(AnchorPlacement, SidesFlushesAndOffsets) {
    auto dest = make<PixObject>(100, 50, 40, 20);
    // In the second row the left edge meets the destination's right edge at 100 + 40, plus 4,
    // giving 144; the bottoms meet at 70, so y is 70 - 6 = 64. In the fifth row "top" is no x
    // word, so x starts from 100 and the right flush takes off 10.
    struct Case {
        Anchor::Word xSide, ySide, xFlush, yFlush;
        double xOff, yOff, wantX, wantY;
    } cases[] = {
        {"center", "center", "center", "center", 0, 0, 100 + (40 - 10) / 2.0, 50 + (20 - 6) / 2.0},
        {"right", "bottom", "left", "bottom", 4, 0, 144, 64},
        {"Right", "unknown", "Right", "Bottom", 0, 0, 100, 50},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, -3, 2, 97, 52},
        {"top", "left", "right", "top", 0, 0, 90, 50},  // words of the other axis fall back
        {"left", "top", "right", "bottom", 0, 0, 90, 44},
    };
    for (const auto& c : cases) {
        auto thing = make<PixObject>(0, 0, 10, 6);
        Anchor(c.xOff, c.yOff, c.xSide, c.ySide, c.xFlush, c.yFlush).anchorThing(*thing, *dest);
        EXPECT_DOUBLE_EQ(thing->x, c.wantX) << c.xSide.value_or("-") << " " << c.xFlush.value_or("-");
        EXPECT_DOUBLE_EQ(thing->y, c.wantY) << c.ySide.value_or("-") << " " << c.yFlush.value_or("-");
    }
}

TEST(AnchorPlacement, GroupsAreMeasuredAndMovedThroughTheirAccessors) {
    auto group = make<PixTypedSpriteGroup<PixSprite>>(0, 0);
    auto a = make<PixSprite>(0, 0), b = make<PixSprite>(0, 0);
    a->makeGraphic(10, 10);
    b->makeGraphic(10, 10);
    // Members covering 0 to 10 and 30 to 40 give the group a measured width of 40.
    b->set_x(30);
    group->add(a);
    group->add(b);
    auto dest = make<PixObject>(0, 0, 100, 10);
    Anchor(0, 0, "center", "top", "center", "top").anchorThing(*group, *dest);
    EXPECT_DOUBLE_EQ(group->x, 30);  // (100 - 40) / 2
    EXPECT_DOUBLE_EQ(a->x, 30);      // the members move along
    EXPECT_DOUBLE_EQ(b->x, 60);
}

TEST(AnchorFlip, FlipMirrorsTheChosenAxesOnly) {
    Anchor a(10, 5, "right", "top", "left", "bottom");
    auto f = a.getFlipped(true, false);
    EXPECT_EQ(f->x->offset, -10);
    EXPECT_EQ(*f->x->side, "left");
    EXPECT_EQ(*f->x->flush, "right");
    EXPECT_EQ(f->y->offset, 5);
    EXPECT_EQ(*f->y->side, "top");
    EXPECT_EQ(*f->y->flush, "bottom");

    auto same = a.getFlipped(false, false), clone = a.clone();
    for (const auto& c : {same, clone}) {
        EXPECT_EQ(c->x->offset, 10);
        EXPECT_EQ(c->x->side, a.x->side);
        EXPECT_EQ(c->y->flush, a.y->flush);
        // Neither copy may share its axis objects with the source, or changing one would change
        // the other.
        EXPECT_NE(c->x, a.x);
    }

    auto reuse = std::make_shared<Anchor>(0, 0, "center", "center", "center", "center");
    auto back = a.getFlipped(true, true, reuse);
    EXPECT_EQ(back, reuse);
    EXPECT_EQ(*reuse->y->side, "bottom");
    EXPECT_EQ(*reuse->y->flush, "top");
    EXPECT_EQ(reuse->y->offset, -5);
    EXPECT_EQ(*a.x->side, "right");  // unchanged

    EXPECT_EQ(*a.flipAnchorSide("center"), "center");
    EXPECT_EQ(*a.flipAnchorSide("top"), "bottom");
    EXPECT_FALSE(a.flipAnchorSide(std::nullopt));
    // Teardown comes last because the checks above still read through both axis pointers.
    a.destroy();
    EXPECT_EQ(a.x, nullptr);
    EXPECT_EQ(a.y, nullptr);
}

}  // namespace
