// Laying a tooltip out for its texts and placing it and its arrow against
// the object it explains.
#include <gtest/gtest.h>

#include "PixAnimationController.h"
#include "PixObject.h"
#include "PixUITooltip.h"
#include "PixUIText.h"
#include "TooltipTestSupport.h"
#include "displaykit/text/TextField.h"

namespace {

using tooltiptest::TooltipTest;

// Each test shows a tooltip against one fixed widget, whose edges lie at x 500 and 540 and at y
// 300 and 320, and then compares the positions of box, arrow, outline and texts. The tooltip's
// anchor decides the side it stands on. From it a second anchor is derived that places the arrow
// against the box, facing the widget. show() first lays out the texts and the box, and the
// placement follows from the resulting size, so showing the same thing twice must not change
// either.
class TooltipLayoutTest : public TooltipTest {
protected:
    std::shared_ptr<PixObject> widget = make<PixObject>(500, 300, 40, 20);
};

TEST_F(TooltipLayoutTest, TheDefaultPlacementPutsTheArrowOnTheRightOverTheBorder) {
    auto t = make<PixUITooltip>(100, 50);
    const Anchor& a = *t->_anchorArrow;
    // The arrow's anchor is the tooltip's own with side and flush swapped on x: left of the
    // widget, the arrow belongs on the box's right.
    EXPECT_EQ(a.x->side, "right");
    EXPECT_EQ(a.x->flush, "left");
    // The offset of -1 is the border size: it pulls the arrow back over the border, so that no
    // line is drawn between arrow and box.
    EXPECT_EQ(a.x->offset, -1);
    EXPECT_EQ(a.y->side, "top");
    EXPECT_EQ(a.y->flush, "top");
    EXPECT_EQ(a.y->offset, 1);
    EXPECT_EQ(t->_arrow->animation->get_name(), "right");
    // They must be separate objects, or turning the arrow would change where the tooltip stands.
    EXPECT_NE(t->_anchorArrow, t->anchor);

    t->show(widget, std::string("Title"), std::string("Some body text"));
    PixSprite& bkg = *t->_bkg;
    PixSprite& arrow = *t->_arrow;
    EXPECT_EQ(arrow.x, bkg.x + bkg.get_width() - 1);
    EXPECT_EQ(arrow.y, bkg.y + 1);
    // The outline is one pixel larger than the arrow on each side, so it starts one pixel earlier
    // in both directions.
    EXPECT_EQ(t->_arrowBkg->x, arrow.x - 1);
    EXPECT_EQ(t->_arrowBkg->y, arrow.y - 1);
    // Left of the widget, tops level: the arrow's frame ends at its left edge.
    EXPECT_EQ(arrow.x + arrow.get_width(), widget->x);
    EXPECT_EQ(t->y, widget->y);
    EXPECT_EQ(bkg.x, t->x);
    // The offsets the placement borrowed are back.
    EXPECT_EQ(a.x->offset, -1);
    EXPECT_EQ(a.y->offset, 1);
}

TEST_F(TooltipLayoutTest, TheArrowFacesTheWidgetFromEverySide) {
    struct Case {
        const char *xSide, *ySide, *xFlush, *yFlush;
        const char* direction;
        const char *arrowXSide, *arrowYSide, *arrowXFlush, *arrowYFlush;
        // These are the expected offsets for a border of 1. The sign leads into the box: 1 moves
        // an arrow on the top or left edge inwards, -1 one on the bottom edge. A centred axis
        // needs none, and with tops level the arrow also moves 1 down, below the top border.
        double arrowX, arrowY;
    } cases[] = {
        // Below, centred: flipped on y, pulled b over the border.
        {"center", "bottom", "center", "top", "up", "center", "top", "center", "bottom", 0, 1},
        // Above, centred.
        {"center", "top", "center", "bottom", "down", "center", "bottom", "center", "top", 0, -1},
        // Right of the widget, tops level.
        {"right", "top", "left", "top", "left", "left", "top", "right", "top", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        auto anchor = std::make_shared<Anchor>(0, 0, c.xSide, c.ySide, c.xFlush, c.yFlush);
        auto t = make<PixUITooltip>(100, 50, anchor);
        const Anchor& a = *t->_anchorArrow;
        EXPECT_EQ(t->_arrow->animation->get_name(), c.direction);
        // Only the axis on which the tooltip stands beside the widget is swapped; the other keeps
        // its side and flush.
        EXPECT_EQ(a.x->side, c.arrowXSide);
        EXPECT_EQ(a.y->side, c.arrowYSide);
        EXPECT_EQ(a.x->flush, c.arrowXFlush);
        EXPECT_EQ(a.y->flush, c.arrowYFlush);
        EXPECT_EQ(a.x->offset, c.arrowX);
        EXPECT_EQ(a.y->offset, c.arrowY);
        // The caller's anchor is never changed.
        EXPECT_EQ(anchor->x->side, c.xSide);
        EXPECT_EQ(anchor->y->flush, c.yFlush);
    }
}

TEST_F(TooltipLayoutTest, AnArrowStickingOutLeftOrUpShiftsTheBoxOver) {
    auto right = make<PixUITooltip>(100, 50, std::make_shared<Anchor>(0, 0, "right", "top", "left", "top"));
    right->show(widget, std::string("Title"), std::string("Body"));
    EXPECT_EQ(right->_arrow->animation->get_name(), "left");
    // Here the arrow is the leftmost part, so the tooltip's own x belongs to the arrow and the box
    // has to move over.
    EXPECT_EQ(right->_arrow->x, right->x);
    // The box starts 14 pixels after the arrow: the 15 pixel frame less the 1 pixel that overlaps
    // the border.
    EXPECT_EQ(right->_bkg->x - right->_arrow->x, 15 - 1);
    EXPECT_EQ(right->x, widget->x + widget->width);

    auto below = make<PixUITooltip>(100, 50, std::make_shared<Anchor>(0, 0, "center", "bottom", "center", "top"));
    below->show(widget, std::string("Title"), std::string("Body"));
    EXPECT_EQ(below->_arrow->y, below->y);
    EXPECT_EQ(below->_bkg->y - below->_arrow->y, 15 - 1);
    EXPECT_EQ(below->y, widget->y + widget->height);
    // Centred on the widget, the arrow on the box's middle.
    EXPECT_NEAR(below->x + below->get_width() / 2, widget->x + widget->width / 2, 1);
    // 7.5 is half of the arrow's 15 pixel frame.
    EXPECT_NEAR(below->_arrow->x + 7.5, below->_bkg->x + below->_bkg->get_width() / 2, 1);
}

TEST_F(TooltipLayoutTest, TheBoxFitsTheTextsPlusPaddings) {
    auto t = make<PixUITooltip>(100, 50);
    // The paddings are four different numbers, so that mixing up two sides would show in the
    // result. They are set before show(), which reads them from the tooltip's own style.
    t->style->leftPadding = 3;
    t->style->rightPadding = 5;
    t->style->topPadding = 2;
    t->style->bottomPadding = 4;
    t->show(widget, std::string("Title"), std::string("A body\nof two lines"));
    PixUIText& title = *t->_titleText;
    PixUIText& body = *t->_bodyText;
    PixSprite& bkg = *t->_bkg;
    // The texts keep the style's field width of 100.
    EXPECT_EQ(bkg.get_width(), 100 + 3 + 5);
    const int titleHeight = static_cast<int>(title.textField->get_textHeight() + 4);
    EXPECT_EQ(title.x, bkg.x + 3);
    EXPECT_EQ(title.y, bkg.y + 2);
    // The body starts right where the title's height ends, with no gap in between.
    EXPECT_EQ(body.y, title.y + titleHeight);
    // The height runs from the top of the box to the bottom of the body, so it already contains
    // the top padding; only the bottom padding of 4 is added.
    EXPECT_EQ(bkg.get_height(), static_cast<int>(body.y - bkg.y + body.get_height()) + 4);
}

TEST_F(TooltipLayoutTest, ATitleWithoutBodyIsCentredAndTheBodyTakesTheBox) {
    auto t = make<PixUITooltip>(100, 50);
    t->style->topPadding = 3;
    t->style->bottomPadding = 5;
    // Without vertical auto-size the box keeps its 50 pixels and adds the paddings.
    t->show(widget, std::string("Only a title"), std::string(), false, true);
    PixUIText& title = *t->_titleText;
    PixUIText& body = *t->_bodyText;
    PixSprite& bkg = *t->_bkg;
    // 50 + 3 + 5 = 58.
    ASSERT_EQ(bkg.get_height(), 58);
    const int titleHeight = static_cast<int>(title.textField->get_textHeight() + 4);
    // The title is centred in the 50 pixels without paddings and then moved down by the top
    // padding. A title 20 high would sit at 3 + 15 = 18.
    EXPECT_EQ(title.y - bkg.y, 3 + static_cast<int>((50 - titleHeight) * 0.5));
    // The empty body is laid over the whole box, paddings included, rather than below the title.
    EXPECT_EQ(body.x, bkg.x);
    EXPECT_EQ(body.y, bkg.y);
    EXPECT_EQ(body.width, bkg.get_width());

    // Shown again, the box keeps its size rather than taking the paddings twice.
    const double titleY = title.y - bkg.y;
    t->show(widget, std::string("Only a title"), std::string(), false, true);
    EXPECT_EQ(bkg.get_height(), 58);
    EXPECT_EQ(title.y - bkg.y, titleY);
}

TEST_F(TooltipLayoutTest, UnsetPaddingsAreWrittenBackAsZero) {
    auto t = make<PixUITooltip>(100, 50);
    t->style->leftPadding.reset();
    t->style->rightPadding.reset();
    t->style->topPadding.reset();
    t->style->bottomPadding.reset();
    t->show(widget, std::string("Title"), std::string("Body"));
    // An optional without a value is not equal to 0.0, so these checks fail if show() only treats
    // a missing padding as zero without storing it.
    EXPECT_EQ(t->style->leftPadding, 0.0);
    EXPECT_EQ(t->style->rightPadding, 0.0);
    EXPECT_EQ(t->style->topPadding, 0.0);
    EXPECT_EQ(t->style->bottomPadding, 0.0);
}

TEST_F(TooltipLayoutTest, ShowingTheSameTextsAgainDrawsNoNewBitmap) {
    auto t = make<PixUITooltip>(100, 50);
    t->show(widget, std::string("Title"), std::string("Body"));
    const auto bkg = t->_bkg->graphic;
    const auto outline = t->_arrowBkg->graphic;
    // All keys of the cache are compared, so a bitmap drawn under some other key would be noticed
    // too, even if the tooltip ended up with its old graphics.
    const auto keys = cacheKeys();
    const double x = t->x, y = t->y, w = t->get_width(), h = t->get_height();

    t->show(widget, std::string("Title"), std::string("Body"));
    EXPECT_EQ(t->_bkg->graphic, bkg);
    EXPECT_EQ(t->_arrowBkg->graphic, outline);
    EXPECT_EQ(cacheKeys(), keys);
    // Position and size are checked as well, because an offset that was changed while placing and
    // not restored would make the tooltip drift with each showing.
    EXPECT_EQ(t->x, x);
    EXPECT_EQ(t->y, y);
    EXPECT_EQ(t->get_width(), w);
    EXPECT_EQ(t->get_height(), h);
}

TEST_F(TooltipLayoutTest, EmptyTextsGiveASmallBoxNotAnEmptyOne) {
    auto t = make<PixUITooltip>(100, 50);
    t->show(widget, std::string(), std::string());
    // The outline sets the height; the width has nothing to measure.
    EXPECT_EQ(t->_bkg->get_width(), 1);
    // The arrow's 15 pixels and a border of 1 on both sides give 17, so the box is never lower
    // than the outline beside it.
    EXPECT_EQ(t->_bkg->get_height(), 17);
    EXPECT_TRUE(t->visible);
}

TEST_F(TooltipLayoutTest, AnArrowSwitchedOffHidesTheArrowAndItsOutline) {
    auto t = make<PixUITooltip>(100, 50);
    // The last argument switches the arrow for this one call. The next show() leaves it out and
    // gets the arrow back, so the tooltip does not remember the choice.
    t->show(widget, std::string("Title"), std::string("Body"), true, true, false);
    EXPECT_FALSE(t->_arrow->visible);
    EXPECT_FALSE(t->_arrowBkg->visible);
    EXPECT_TRUE(t->_bkg->visible);
    t->show(widget, std::string("Title"), std::string("Body"));
    EXPECT_TRUE(t->_arrow->visible);
    EXPECT_TRUE(t->_arrowBkg->visible);
}

TEST_F(TooltipLayoutTest, SettingTheAnchorTurnsTheArrowAndRedrawsTheOutline) {
    auto t = make<PixUITooltip>(100, 50);
    auto previous = t->_anchorArrow;
    t->set_anchor(std::make_shared<Anchor>(0, 0, "center", "top", "center", "bottom"));
    // The arrow's anchor is changed in place and not replaced, so a pointer taken earlier still
    // shows the current values.
    EXPECT_EQ(t->_anchorArrow, previous);
    EXPECT_EQ(t->_arrow->animation->get_name(), "down");
    // The direction is part of the outline's key, so turning the arrow leads to another bitmap.
    EXPECT_EQ(t->_arrowBkg->graphic->key, "arrowBkg:16777162,1,-16777216,down");

    // A corner placement keeps the arrow as it was.
    t->set_anchor(std::make_shared<Anchor>(4, 4, "left", "top", "right", "bottom"));
    EXPECT_EQ(t->_anchorArrow, previous);
    EXPECT_EQ(t->_arrow->animation->get_name(), "down");
    // The -1 comes from the placement above the widget; neither the corner nor its offsets of 4
    // have reached the arrow's anchor.
    EXPECT_EQ(t->_anchorArrow->y->offset, -1);
}

}  // namespace
