// The system button: clicks, toggling, hover dimming and destroy.
#include <gtest/gtest.h>

#include "PixMake.h"
#include "PixSystemButton.h"
#include "displaykit/bitmap/Bitmap.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/events/MouseEvent.h"

namespace {
// Dispatches straight to the button, so no stage, pointer position or hit test is involved.
void send(PixSystemButton& b, const char* type) {
    displaykit::MouseEvent e(type);
    b.dispatchEvent(e);
}
}  // namespace

TEST(SystemButtonTest, ClickFlipsToggledAndCallsTheHandler) {
    int clicks = 0;
    auto b = make<PixSystemButton>(std::make_shared<displaykit::BitmapData>(11, 7), [&clicks] { clicks++; });
    EXPECT_EQ(b->get_numChildren(), 1);
    EXPECT_EQ(b->get_width(), 11);
    send(*b, "mouseUp");
    EXPECT_EQ(clicks, 0) << "a release without a press does nothing";
    send(*b, "mouseDown");
    send(*b, "mouseUp");
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(b->toggled) << "toggled flips also outside toggle mode";
    EXPECT_EQ(b->get_alpha(), 1);
}

TEST(SystemButtonTest, ToggleModeShowsTheStateAndHoverIsRelative) {
    // Neither a bitmap nor a handler is given: the button then has no child, and a click still
    // toggles it without calling anything.
    auto b = make<PixSystemButton>(nullptr, nullptr, true);
    EXPECT_EQ(b->get_numChildren(), 0);
    send(*b, "mouseOver");
    // Hovering takes 0.2 off, from 1 to 0.8. The click leaves 0.3, moving out adds 0.2 for 0.5,
    // and hovering again returns to 0.3. Toggling off gives 1, where moving out would make 1.2.
    EXPECT_NEAR(b->get_alpha(), 0.8, 1e-9);
    send(*b, "mouseDown");
    send(*b, "mouseUp");
    EXPECT_NEAR(b->get_alpha(), 0.3, 1e-9);
    send(*b, "mouseOut");
    EXPECT_NEAR(b->get_alpha(), 0.5, 1e-9);
    send(*b, "mouseOver");
    send(*b, "mouseDown");
    send(*b, "mouseUp");
    EXPECT_FALSE(b->toggled);
    EXPECT_EQ(b->get_alpha(), 1);
    send(*b, "mouseOut");
    EXPECT_EQ(b->get_alpha(), 1) << "the kit clamps alpha";
}

TEST(SystemButtonTest, DisabledButtonStillRemembersThePress) {
    int clicks = 0;
    auto b = make<PixSystemButton>(nullptr, [&clicks] { clicks++; });
    // Disabling stops the dimming and the handler but not the recording of the press.
    b->enabled = false;
    send(*b, "mouseOver");
    EXPECT_EQ(b->get_alpha(), 1);
    send(*b, "mouseDown");
    EXPECT_TRUE(b->_mouseDown);
    send(*b, "mouseUp");
    EXPECT_EQ(clicks, 0);
    b->enabled = true;
    // No new press is sent: the one made while disabled was not used up by the ignored release, so
    // this release completes the click.
    send(*b, "mouseUp");
    EXPECT_EQ(clicks, 1);

    b->destroy();
    send(*b, "mouseDown");
    EXPECT_FALSE(b->_mouseDown) << "no listeners after destroy";
    EXPECT_EQ(b->upHandler, nullptr);
}
