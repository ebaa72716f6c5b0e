// Debugger tooltips: sizing, following the owner's hover, staying on the
// stage, and the container's add and remove.
#include <gtest/gtest.h>

#include <cmath>

#include "PixError.h"
#include "PixMake.h"
#include "Tooltip.h"
#include "TooltipOverlay.h"
#include "displaykit/bitmap/Bitmap.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/display/Lib.h"
#include "displaykit/events/MouseEvent.h"
#include "displaykit/display/Stage.h"
#include "displaykit/text/TextField.h"

using displaykit::MouseEvent;

namespace {
// Each test gets its own container and button, while Tooltip keeps its list and container in
// static members, so SetUp hands the container over and TearDown clears both. The boxes are driven
// only through mouse events dispatched on the button, the owner of most overlays here.
class TooltipTest : public ::testing::Test {
protected:
    std::shared_ptr<displaykit::Sprite> container = std::make_shared<displaykit::Sprite>();
    std::shared_ptr<displaykit::Sprite> button = std::make_shared<displaykit::Sprite>();

    void SetUp() override { Tooltip::init(container); }
    void TearDown() override {
        // Statics outlive the fixture: a leftover entry would break the exact list sizes that
        // later tests expect.
        Tooltip::_tooltips.clear();
        Tooltip::_container = nullptr;
    }
    void hover(double x, double y) {
        MouseEvent e("mouseOver");
        e.stageX = x;
        e.stageY = y;
        button->dispatchEvent(e);
    }
    void leave() {
        MouseEvent e("mouseOut");
        button->dispatchEvent(e);
    }
    // Truncates like the box does: text 37.6 wide counts as 37 and gives a box of 45.
    static int textW(const TooltipOverlay& t) { return int(std::trunc(t.textField->get_textWidth())); }
    static int textH(const TooltipOverlay& t) { return int(std::trunc(t.textField->get_textHeight())); }
};
}  // namespace

TEST_F(TooltipTest, BoxFollowsTheTextUnlessItsSizeIsFixed) {
    auto t = make<TooltipOverlay>(button, "Pointer tool");
    EXPECT_FALSE(t->get_visible());
    ASSERT_EQ(t->get_numChildren(), 3);
    EXPECT_EQ(t->getChildAt(0), t->_shadow);
    EXPECT_EQ(t->getChildAt(1), t->_background);
    EXPECT_EQ(t->getChildAt(2), t->textField);
    EXPECT_TRUE(t->textField->get_wordWrap());
    EXPECT_NEAR(t->textField->get_alpha(), 0.8, 1e-9);
    EXPECT_EQ(t->_background->get_bitmapData()->getPixel32(0, 0), TooltipOverlay::BG_COLOR);
    ASSERT_GT(t->textField->get_textWidth(), 0);
    EXPECT_EQ(t->_width, textW(*t) + 8);
    EXPECT_EQ(t->_height, textH(*t) + 8);
    // The background is sized by its scale, so scaleX carries the box width; the shadow starts at
    // y = height, directly under the box.
    EXPECT_EQ(t->_background->get_scaleX(), t->_width);
    EXPECT_EQ(t->_shadow->get_y(), t->_height);

    // The sign of a size is dropped before the 8 is added: 120 gives 128 and -40 gives 48.
    t->resize(120, -40);
    EXPECT_EQ(t->_width, 128);
    EXPECT_EQ(t->_height, 48);
    EXPECT_EQ(t->textField->get_width(), 128);

    // Zero leaves an axis to the text while the other stays fixed: 30 + 8 = 38.
    auto fixedHeight = make<TooltipOverlay>(button, "x", 0, 30);
    EXPECT_EQ(fixedHeight->_width, textW(*fixedHeight) + 8);
    EXPECT_EQ(fixedHeight->_height, 38);

    // New text is measured at once; the wrapped field keeps the box's width.
    t->resize(0, 0);
    int before = t->_height;
    t->setText("A much longer line of tooltip text\nand a second line");
    EXPECT_EQ(t->_height, textH(*t) + 8);
    EXPECT_GT(t->_height, before);
}

TEST_F(TooltipTest, HoveringShowsTheBoxBesideThePointerUntilThePointerLeaves) {
    auto t = Tooltip::add(button, "Mover");
    EXPECT_EQ(container->getChildAt(0), t);
    hover(100, 50);
    EXPECT_TRUE(t->get_visible());
    // The box opens 10 pixels right of and below the pointer: 100 + 10 and 50 + 10.
    EXPECT_EQ(t->get_x(), 110);
    EXPECT_EQ(t->get_y(), 60);
    hover(300, 300);
    EXPECT_EQ(t->get_x(), 110) << "a second hover leaves the box where it is";
    leave();
    EXPECT_FALSE(t->get_visible());
    hover(200, 20);
    EXPECT_EQ(t->get_x(), 210);
    EXPECT_EQ(t->get_y(), 30);

    // Shown boxes are raised above the other tooltips.
    auto other = Tooltip::add(std::make_shared<displaykit::Sprite>(), "Other");
    EXPECT_EQ(container->getChildAt(1), other);
    // The box is still shown from the hover at (200, 20), so it has to be hidden before the next
    // hover can show and raise it.
    leave();
    hover(10, 10);
    EXPECT_EQ(container->getChildAt(1), t);
}

TEST_F(TooltipTest, BoxesStayOnTheStage) {
    auto stage = displaykit::Lib::stage();
    ASSERT_NE(stage, nullptr);
    const double sw = stage->get_stageWidth(), sh = stage->get_stageHeight();
    auto t = Tooltip::add(button, "Near the corner");
    // Unclamped, the corner would land at sw + 5, so the box is pushed back until its right and
    // bottom edges meet the stage's.
    hover(sw - 5, sh - 5);
    EXPECT_DOUBLE_EQ(t->get_x() + t->get_width(), sw);
    EXPECT_DOUBLE_EQ(t->get_y() + t->get_height(), sh);
    // reposition takes the corner itself; with the hover's 10 pixels added, y would be 6 instead
    // of 0.
    t->reposition(-30, -4);
    EXPECT_EQ(t->get_x(), 0);
    EXPECT_EQ(t->get_y(), 0);
    // A box larger than the stage ends at a negative position.
    t->resize(sw + 100, 10);
    // The right edge wins over the left limit: a box of sw + 108 starting at 0 is pulled left by
    // about 108.
    t->reposition(0, 0);
    EXPECT_LT(t->get_x(), 0);
}

TEST_F(TooltipTest, RemoveDestroysTheFirstOverlayOfItsTarget) {
    EXPECT_FALSE(Tooltip::remove(button));
    auto first = Tooltip::add(button, "one");
    auto second = Tooltip::add(button, "two");
    EXPECT_EQ(Tooltip::_tooltips.size(), 2u);
    EXPECT_TRUE(Tooltip::remove(button));
    ASSERT_EQ(Tooltip::_tooltips.size(), 1u);
    EXPECT_EQ(Tooltip::_tooltips[0], second);
    EXPECT_EQ(first->owner, nullptr);
    EXPECT_EQ(first->get_numChildren(), 0);
    EXPECT_EQ(first->maxSize, nullptr);
    EXPECT_EQ(first->get_parent(), container.get()) << "the destroyed overlay stays in the container";
    EXPECT_TRUE(Tooltip::remove(button));
    EXPECT_FALSE(Tooltip::remove(button));
    // The owner's hover no longer shows anything, and the overlays are not reached.
    hover(10, 10);
    // The local pointers keep both overlays alive after removal, so their visibility can still be
    // read.
    EXPECT_FALSE(first->get_visible());
    EXPECT_FALSE(second->get_visible());
}

TEST_F(TooltipTest, AddWithoutAContainerIsAnError) {
    Tooltip::init(nullptr);
    // The throw comes before anything is listed, so a failed add leaves no entry behind.
    EXPECT_THROW(Tooltip::add(button, "x"), PixError);
    EXPECT_TRUE(Tooltip::_tooltips.empty());
}

TEST_F(TooltipTest, AnOverlayOutlivedByItsOwnerIsNotReached) {
    { auto t = make<TooltipOverlay>(button, "gone"); }
    // The overlay was made without Tooltip::add, so neither the list nor the container holds it.
    // No state is left to compare; the test passes if both events return normally.
    hover(5, 5);
    leave();
    SUCCEED();
}
