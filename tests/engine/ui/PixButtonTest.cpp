// The typed button's status machine driven by stage mouse events, and the text
// and sprite buttons' labels.
#include <gtest/gtest.h>

#include "../input/InputTestSupport.h"
#include "PixAnimationController.h"
#include "PixButton.h"
#include "PixButtonGraphic.h"
#include "PixGraphic.h"
#include "PixMouse.h"
#include "PixMouseButton.h"
#include "PixSpriteButton.h"
#include "PixText.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/display/Sprite.h"

namespace {
using displaykit::MouseEvent;

class PixButtonTest : public MouseButtonTest {};

struct Counts {
    int down = 0, up = 0, over = 0, out = 0;
};

// The callbacks keep a reference to the counters, so c must live as long as the button can still
// send events. A callback set before is replaced, including one for onUp.
template <class B>
void count(B& b, Counts& c) {
    b.onDown->callback = [&c] { ++c.down; };
    b.onUp->callback = [&c] { ++c.up; };
    b.onOver->callback = [&c] { ++c.over; };
    b.onOut->callback = [&c] { ++c.out; };
}

}  // namespace

TEST_F(PixButtonTest, ClickRunsDownUpThenOver) {
    int clicks = 0;
    auto b = make<PixButton>(100, 100, std::string("Go"), [&] { ++clicks; });
    b->set_cameras(cams);
    Counts c;
    // Releases are counted by the callback given to the constructor, so onUp is left alone here
    // instead of using count().
    b->onDown->callback = [&c] { ++c.down; };
    b->onOver->callback = [&c] { ++c.over; };
    b->onOut->callback = [&c] { ++c.out; };
    stage->setMousePosition(110, 105);
    // A press is noticed at the next step, but a release acts inside sendMouse. That is why the
    // clicks are checked before the step below, which then finds the pointer still over the button
    // and highlights it.
    sendMouse(MouseEvent::MOUSE_DOWN);
    step(*b);
    EXPECT_EQ(c.down, 1);
    EXPECT_EQ(b->status, PixButton::PRESSED);
    EXPECT_TRUE(b->get_justPressed());
    sendMouse(MouseEvent::MOUSE_UP);  // the stage listener ends the press at once
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b->status, PixButton::NORMAL);
    step(*b);
    EXPECT_EQ(c.over, 1);
    EXPECT_EQ(b->status, PixButton::HIGHLIGHT);
    EXPECT_EQ(clicks, 1);
    // Moving away turns it back to normal.
    stage->setMousePosition(500, 500);
    step(*b);
    EXPECT_EQ(c.out, 1);
    EXPECT_EQ(b->status, PixButton::NORMAL);
    // After destroy, "mouseUp" no longer reaches it.
    b->set_status(PixButton::PRESSED);
    b->destroy();
    sendMouse(MouseEvent::MOUSE_UP);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PixButtonTest, TwoCamerasPressTwiceAndDisabledMouseGivesNoOver) {
    auto second = make<PixCamera>(0, 0, 1280, 720, 1);
    auto both = std::make_shared<PixBasic::CameraList>(PixBasic::CameraList{camera, second});
    auto b = make<PixSpriteButton>(100, 100);
    b->set_cameras(both);
    Counts c;
    count(*b, c);
    stage->setMousePosition(110, 105);
    sendMouse(MouseEvent::MOUSE_DOWN);
    step(*b);
    // The step handles the press once per camera in the list. The second pass turns just-pressed
    // into pressed, and the release is still counted once.
    EXPECT_EQ(c.down, 2);
    EXPECT_FALSE(b->get_justPressed());
    EXPECT_TRUE(b->get_pressed());
    sendMouse(MouseEvent::MOUSE_UP);
    EXPECT_EQ(c.up, 1);

    auto d = make<PixSpriteButton>(100, 100);
    d->set_cameras(cams);
    Counts e;
    count(*d, e);
    // The pointer still lies over this button, so the missing over event comes from the disabled
    // mouse and not from the position.
    mouse->enabled = false;
    step(*d);
    mouse->enabled = true;
    EXPECT_EQ(e.over, 0);
    EXPECT_EQ(d->status, PixButton::NORMAL);
    // Invisible: no events, the input record still settles.
    d->set_visible(false);
    step(*d);
    EXPECT_EQ(e.over, 0);
}

TEST_F(PixButtonTest, TextButtonLabel) {
    auto b = make<PixButton>(0, 0, std::string("Play"));
    ASSERT_NE(b->label, nullptr);
    EXPECT_EQ(b->label->x, -1);
    EXPECT_EQ(b->label->y, 3);
    EXPECT_EQ(b->label->get_fieldWidth(), 80);
    EXPECT_EQ(b->label->get_size(), 8);
    EXPECT_EQ(*b->label->_defaultFormat->color, 0x333333u);
    EXPECT_EQ(b->label->get_alignment(), "center");
    EXPECT_DOUBLE_EQ(b->label->alpha, 0.8);
    EXPECT_EQ(b->get_text(), "Play");
    // This compares pointers: the label shares the button's object, so a change to it is seen by
    // both.
    EXPECT_EQ(b->label->scrollFactor, b->scrollFactor);
    EXPECT_EQ(b->numFrames, 3);
    EXPECT_EQ(b->frameWidth, 80);
    EXPECT_EQ(b->frameHeight, 20);

    b->set_alpha(0.5);
    b->onDownHandler();
    // The label's alpha is the button's times a factor for the status: 0.8 when normal, as above,
    // and 0.5 when pressed, so 0.5 * 0.5 = 0.25.
    EXPECT_DOUBLE_EQ(b->label->alpha, 0.25);
    b->set_cameras(cams);
    b->set_moves(true);
    b->update(0);  // the motion step places the label for the pressed status
    EXPECT_EQ(b->label->y, 4);

    // A 120-wide sheet re-lays the label to 120.
    auto sheet = std::make_shared<displaykit::BitmapData>(120, 60, true, 0xFF808080);
    b->loadGraphic(sheet, true, 120, 20);
    EXPECT_EQ(b->label->get_fieldWidth(), 120);
    EXPECT_EQ(b->label->get_width(), 120);

    auto late = make<PixButton>(10, 10);
    EXPECT_EQ(late->get_text(), std::nullopt);
    late->set_text(std::nullopt);
    EXPECT_EQ(late->label, nullptr);
    late->set_text(std::string("Later"));
    ASSERT_NE(late->label, nullptr);
    // The same offsets as for the first button, now from (10, 10): 10 - 1 and 10 + 3.
    EXPECT_EQ(late->label->x, 9);
    EXPECT_EQ(late->label->y, 13);
}

TEST_F(PixButtonTest, DefaultSheetAndSpriteLabels) {
    auto sheet = PixButtonGraphic::draw();
    EXPECT_EQ(sheet->get_width(), 80);
    EXPECT_EQ(sheet->get_height(), 60);
    // Three frames of different faces.
    EXPECT_NE(sheet->getPixel32(40, 10), sheet->getPixel32(40, 30));
    EXPECT_NE(sheet->getPixel32(40, 30), sheet->getPixel32(40, 50));

    auto b = make<PixSpriteButton>(20, 30);
    EXPECT_EQ(b->label, nullptr);
    // Index 2 is the pressed status, one pixel lower than the normal offset of 4 that puts the
    // label at 34 below.
    EXPECT_EQ(b->labelOffsets[2]->y, 5);
    b->createTextLabel(std::string("Hi"));
    ASSERT_NE(b->label, nullptr);
    EXPECT_EQ(b->label->x, 19);
    EXPECT_EQ(b->label->y, 34);
    EXPECT_EQ(b->label->frameWidth, 80);
    auto same = b->label;
    // A second call keeps the label object rather than replacing it, so pointers held to it still
    // refer to the button's label.
    b->createTextLabel(std::string("Again"));
    EXPECT_EQ(b->label, same);
    b->destroy();
    EXPECT_TRUE(b->labelOffsets.empty());
    EXPECT_EQ(b->onUp, nullptr);
}

TEST_F(PixButtonTest, SwipingMovementLimitAndMouseButtonList) {
    auto b = make<PixSpriteButton>(100, 100);
    b->set_cameras(cams);
    Counts c;
    count(*b, c);
    // Held down outside, moved onto the button: pressed without currentInput.
    stage->setMousePosition(10, 10);
    sendMouse(MouseEvent::MOUSE_DOWN);
    step(*b);
    stage->setMousePosition(110, 105);
    step(*b);
    EXPECT_EQ(c.down, 1);
    EXPECT_EQ(b->currentInput, nullptr);
    sendMouse(MouseEvent::MOUSE_UP);
    EXPECT_EQ(c.up, 1);
    step(*b);

    // A press that moves farther than the limit is cancelled and goes out.
    b->maxInputMovement = 5;
    // Without swiping, the mouse button still held over it cannot press it again after the cancel.
    b->allowSwiping = false;
    sendMouse(MouseEvent::MOUSE_DOWN);
    step(*b);
    EXPECT_EQ(c.down, 2);
    EXPECT_NE(b->currentInput, nullptr);
    // The move of 20 pixels exceeds the limit of 5, but x = 130 is still inside the button, so the
    // out event comes from the limit.
    stage->setMousePosition(130, 105);
    step(*b);
    EXPECT_EQ(b->currentInput, nullptr);
    EXPECT_EQ(c.out, 1);
    EXPECT_EQ(b->status, PixButton::NORMAL);
    sendMouse(MouseEvent::MOUSE_UP);
    EXPECT_EQ(c.up, 1);
    step(*b);

    // Only the listed mouse buttons press it.
    b->maxInputMovement = std::numeric_limits<double>::infinity();
    // The pointer is over the button, so the ignored left press is down to the list; -3 lets the
    // right button through.
    b->mouseButtons = {-3};
    sendMouse(MouseEvent::MOUSE_DOWN);
    step(*b);
    EXPECT_EQ(c.down, 2);
    sendMouse(MouseEvent::MOUSE_UP);
    sendMouse(MouseEvent::RIGHT_MOUSE_DOWN);
    step(*b);
    EXPECT_EQ(c.down, 3);
    sendMouse(MouseEvent::RIGHT_MOUSE_UP);
}
